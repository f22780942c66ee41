// Draws the program's icons, cursors and theme pictures and writes the style files into the
// resources folder given on the command line.

#include "icondrawing.h"
#include "icowriter.h"
#include "theme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Writes each icon with a 16 and a 32 pixel image and each cursor with a single 32 pixel image. A
// failure does not stop the loops; the result is false if any file failed.
bool writePictures(const QString& resources)
{
    bool written = true;
    for (const Picture& picture : iconPictures()) {
        const QString path = resources + '/' + picture.file;
        // Creates the folders named in the picture's path, such as icons/, before the file is
        // written into them.
        QDir().mkpath(QFileInfo(path).path());
        written &= writeIconFile(path, {renderPicture(picture.draw, 16), renderPicture(picture.draw, 32)});
    }
    for (const Picture& picture : cursorPictures()) {
        const QString path = resources + '/' + picture.file;
        QDir().mkpath(QFileInfo(path).path());
        written &= writeCursorFile(path, {renderPicture(picture.draw, 32)}, picture.hotSpot);
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: resourcegen <resources folder>\n");
        // The exit code is 2 for wrong usage, 1 when a file failed and 0 otherwise.
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    // Themes are written even after a picture failed, so one bad picture does not keep the style
    // folders from being made.
    bool written = writePictures(resources);
    for (const Theme& theme : themes()) {
        written &= writeTheme(theme, resources + "/styles");
    }
    if (!written) {
        std::fprintf(stderr, "resourcegen: a file could not be written below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
