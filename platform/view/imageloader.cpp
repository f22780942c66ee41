#include "platform/view/imageloader.h"

#include "platform/host/resourcefolder.h"
#include "platform/runtime/paths.h"
#include "platform/view/jpegdecoder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <map>

namespace {

struct Folder
{
    QMutex mutex;
    QString path;
    ImageLoader::Provider provider;
    // Where each name was found (or not), by working directory: windows ask again on every change
    // of a control, and the shipped files do not move during a run.
    std::map<std::pair<QString, QString>, QString> found;
};

Folder& folder()
{
    static Folder folder;
    return folder;
}

// The file a resource name stands for, relative to the resources folder: "STD:COPY" is one of the
// runtime's standard pictures, "LOCK3-T_ICO" the resource form of "lock3-t.ico"; icons lie in
// icons/, cursors in cursors/.
QString resourceRelative(QString name)
{
    if (name.startsWith(QLatin1String("STD:"), Qt::CaseInsensitive)) {
        return QStringLiteral("icons/std/") + name.mid(4).toLower() + QStringLiteral(".ico");
    }
    if (name.endsWith(QLatin1String("_ICO"), Qt::CaseInsensitive)) {
        name = name.left(name.size() - 4) + QStringLiteral(".ico");
    }
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("ico")) {
        return QStringLiteral("icons/") + name;
    }
    if (suffix == QLatin1String("cur")) {
        return QStringLiteral("cursors/") + name;
    }
    return name;
}

// The point of a cursor file that the pointer's place stands for. A cursor file is an icon file of
// type 2 whose first picture's entry carries the hot spot where an icon's entry has its planes and
// bit count: six bytes of header, then at offsets 4 and 6 of the entry two little-endian numbers.
QPoint cursorHotSpot(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray head = file.read(6 + 16);
    auto word = [&](int at) { return int(quint8(head[at])) | int(quint8(head[at + 1])) << 8; };
    if (head.size() < 6 + 16 || word(0) != 0 || word(2) != 2 || word(4) < 1) {
        return {};
    }
    const int width = quint8(head[6]) == 0 ? 256 : quint8(head[6]);
    const int height = quint8(head[7]) == 0 ? 256 : quint8(head[7]);
    return {std::min(word(6 + 4), width - 1), std::min(word(6 + 6), height - 1)};
}

// More than any picture of MaxPixels takes in any format the program reads.
constexpr qint64 MaxPictureFileSize = 4 * JpegDecoder::MaxPixels;

// What the picture's header claims, read before anything is decoded.
bool claimsTooManyPixels(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() && qint64(size.width()) * qint64(size.height()) > JpegDecoder::MaxPixels;
}

} // namespace

void ImageLoader::setResourceFolder(const QString& path)
{
    QMutexLocker lock(&folder().mutex);
    folder().path = path;
    folder().found.clear();
}

QString ImageLoader::resourceFolder()
{
    QMutexLocker lock(&folder().mutex);
    if (folder().path.isEmpty()) {
        folder().path = programResourceFolder();
    }
    return folder().path;
}

QString ImageLoader::findFile(const QString& name)
{
    const std::pair<QString, QString> key{name, QDir::currentPath()};
    {
        QMutexLocker lock(&folder().mutex);
        const auto it = folder().found.find(key);
        if (it != folder().found.end()) {
            return it->second;
        }
    }
    const QString path = lookUp(name);
    QMutexLocker lock(&folder().mutex);
    folder().found[key] = path;
    return path;
}

QString ImageLoader::lookUp(const QString& name)
{
    // A reference to a numbered icon resource (the styling engine's "FF 01 00 00" for a button
    // without an icon of its own) names no file.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; })) {
        return {};
    }
    QString wanted = name.trimmed();
    wanted.replace('\\', '/');
    const bool resource = wanted.startsWith('~');
    if (resource) {
        wanted.remove(0, 1);
    }
    if (wanted.isEmpty()) {
        return {};
    }
    if (!resource) {
        // A path of its own (a theme's wallpaper): absolute, or against the working directory.
        const QString found = ResolveShippedFile(wanted);
        if (QFileInfo(found).isFile()) {
            return found;
        }
    }
    const QString root = resourceFolder();
    if (root.isEmpty()) {
        return {};
    }
    for (const QString& relative : {resourceRelative(wanted), wanted, QStringLiteral("images/") + wanted}) {
        const QString found = ResolveShippedFile(relative, root);
        if (QFileInfo(found).isFile()) {
            return found;
        }
    }
    return {};
}

void ImageLoader::setProvider(Provider provider)
{
    QMutexLocker lock(&folder().mutex);
    folder().provider = std::move(provider);
}

QImage ImageLoader::image(const QString& name, int paletteColours)
{
    if (name.startsWith('*')) {
        Provider provider;
        {
            QMutexLocker lock(&folder().mutex);
            provider = folder().provider;
        }
        return provider ? provider(name) : QImage();
    }
    const QString path = findFile(name);
    if (path.isEmpty()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPictureFileSize) {
        return {};
    }
    const QByteArray data = file.readAll();
    if (claimsTooManyPixels(data)) {
        qWarning("The picture %s is too large to be shown", qUtf8Printable(path));
        return {};
    }
    if (JpegDecoder::looksLikeJpeg(data)) {
        const QImage decoded = JpegDecoder::decode(data, paletteColours);
        if (!decoded.isNull()) {
            return decoded;
        }
    }
    QImage other;
    other.loadFromData(data);
    return other;
}

QIcon ImageLoader::icon(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        return {};
    }
    const QString path = findFile(name);
    if (!path.isEmpty()) {
        QIcon icon(path);
        if (!icon.availableSizes().isEmpty() || !QPixmap(path).isNull()) {
            return icon;
        }
    }
    if (name.startsWith(QLatin1String("STD:"), Qt::CaseInsensitive)) {
        return standardIcon(name.mid(4).toLower());
    }
    return {};
}

std::optional<QCursor> ImageLoader::cursor(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QString path = findFile(trimmed);
    if (!path.isEmpty()) {
        const QPixmap pixmap(path);
        if (!pixmap.isNull()) {
            const QPoint hotSpot = cursorHotSpot(path);
            return QCursor(pixmap, hotSpot.x(), hotSpot.y());
        }
    }
    return QCursor(trimmed.contains(QLatin1String("hand"), Qt::CaseInsensitive) ? Qt::PointingHandCursor
                                                                                : Qt::ArrowCursor);
}

QIcon ImageLoader::standardIcon(const QString& name)
{
    struct Standard
    {
        const char* name;
        const char* theme;
        QStyle::StandardPixmap pixmap;
    };
    static const Standard standards[] = {
        {"copy", "edit-copy", QStyle::SP_FileDialogContentsView},
        {"paste", "edit-paste", QStyle::SP_DialogSaveButton},
        {"cut", "edit-cut", QStyle::SP_TrashIcon},
        {"help", "help-contents", QStyle::SP_DialogHelpButton},
        {"information", "dialog-information", QStyle::SP_MessageBoxInformation},
        {"question", "dialog-question", QStyle::SP_MessageBoxQuestion},
        {"warning", "dialog-warning", QStyle::SP_MessageBoxWarning},
        {"error", "dialog-error", QStyle::SP_MessageBoxCritical},
    };
    for (const Standard& standard : standards) {
        if (name == QLatin1String(standard.name)) {
            const QIcon themed = QIcon::fromTheme(QLatin1String(standard.theme));
            if (!themed.isNull()) {
                return themed;
            }
            return qApp ? QApplication::style()->standardIcon(standard.pixmap) : QIcon();
        }
    }
    return {};
}
