#include "platform/view/imageloader.h"

#include "platform/host/resourcefolder.h"
#include "platform/view/jpegdecoder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>
#include <QStyle>

namespace {

QMutex& folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& folderSetting()
{
    static QString folder;
    return folder;
}

// One path component of `dir`, exact first, then without case.
QString matchComponent(const QDir& dir, const QString& component)
{
    if (dir.exists(component)) {
        return dir.filePath(component);
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

QString resolveWithoutCase(const QString& base, const QString& relative)
{
    QString path = base;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        path = matchComponent(QDir(path), part);
        if (path.isEmpty()) {
            return {};
        }
    }
    return QFileInfo(path).isFile() ? path : QString();
}

// Where an icon or cursor of the old formats may also live as a picture Qt reads everywhere.
QStringList alternatives(const QString& relative)
{
    QStringList names{relative};
    const QFileInfo info(relative);
    const QString stem = info.path() == "." ? info.completeBaseName() : info.path() + '/' + info.completeBaseName();
    for (const char* suffix : {".png", ".svg"}) {
        names << stem + QLatin1String(suffix);
    }
    return names;
}

} // namespace

void ImageLoader::setResourceFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    folderSetting() = folder;
}

QString ImageLoader::resourceFolder()
{
    QMutexLocker lock(&folderMutex());
    if (folderSetting().isEmpty()) {
        folderSetting() = programResourceFolder();
    }
    return folderSetting();
}

QString ImageLoader::findFile(const QString& name)
{
    QString relative = name.trimmed();
    relative.replace('\\', '/');
    if (relative.startsWith('~')) {
        relative.remove(0, 1);
    }
    if (relative.isEmpty()) {
        return {};
    }
    const QFileInfo direct(relative);
    if (direct.isAbsolute()) {
        if (direct.isFile()) {
            return direct.filePath();
        }
        const QString found = resolveWithoutCase(QStringLiteral("/"), relative);
        return found;
    }
    const QString root = resourceFolder();
    QStringList bases{QDir::currentPath()};
    for (const char* sub : {"images", "icons", "cursors", ""}) {
        bases << (root.isEmpty() ? QString() : QDir(root).filePath(QLatin1String(sub)));
    }
    for (const QString& candidate : alternatives(relative)) {
        for (const QString& base : bases) {
            if (base.isEmpty()) {
                continue;
            }
            const QString found = resolveWithoutCase(base, candidate);
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

QImage ImageLoader::image(const QString& name, int paletteColours)
{
    const QString path = findFile(name);
    if (path.isEmpty()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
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
    if (name.startsWith(QLatin1String("STD:"), Qt::CaseInsensitive)) {
        return standardIcon(name.mid(4).toLower());
    }
    const QString path = findFile(name);
    if (!path.isEmpty()) {
        QIcon icon(path);
        if (!icon.availableSizes().isEmpty() || !QPixmap(path).isNull()) {
            return icon;
        }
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
            return QCursor(pixmap, 0, 0);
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
            const QString own = findFile(QStringLiteral("std-%1.png").arg(name));
            if (!own.isEmpty()) {
                return QIcon(own);
            }
            const QIcon themed = QIcon::fromTheme(QLatin1String(standard.theme));
            if (!themed.isNull()) {
                return themed;
            }
            return qApp ? QApplication::style()->standardIcon(standard.pixmap) : QIcon();
        }
    }
    return {};
}
