#pragma once
// Pictures, icons and cursors by the names the windows give ("lock3-t.ico", "~hand2.cur",
// "STD:COPY", a wallpaper path). Names are found in the resources folder without regard to case;
// what cannot be found falls back to the toolkit's own standard icons and cursors.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class ImageLoader
{
public:
    // The folder searched (images/, icons/, cursors/ and itself); the program's own by default.
    static void setResourceFolder(const QString& path);
    // Pictures made by the program itself (a print preview's pages), named with a leading '*'.
    using Provider = std::function<QImage(const QString& name)>;
    static void setProvider(Provider provider);
    static QString resourceFolder();

    // The file a name stands for, or empty. "~" marks a resource of the program; backslashes are
    // taken as separators; each path component is matched without case when the exact one is missing.
    static QString findFile(const QString& name);
    // paletteColours 256 quantises JPEG pictures to that many colours.
    static QImage image(const QString& name, int paletteColours = 0);
    static QIcon icon(const QString& name);
    // nullopt for an empty name (no cursor of the control's own).
    static std::optional<QCursor> cursor(const QString& name);

private:
    static QString lookUp(const QString& name);
    static QIcon standardIcon(const QString& name);
};
