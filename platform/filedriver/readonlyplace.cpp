#include "platform/filedriver/readonlyplace.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool mayNotWrite(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0) {
        return false;
    }
    struct statvfs system = {};
    return ::access(name.constData(), W_OK) != 0 || (status.st_mode & 0222) == 0 ||
           (::statvfs(name.constData(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0);
}

} // namespace

bool IsReadOnlyPlace(const QString& path)
{
    return mayNotWrite(path) || mayNotWrite(QFileInfo(path).absolutePath());
}

int OpenDataFileConnection(const QString& path, sqlite3** db, bool readOnly)
{
    if (!readOnly) {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    }
    const QFileInfo info(path);
    const bool unchangeable = mayNotWrite(info.absolutePath()) && !QFileInfo::exists(path + QStringLiteral("-wal"));
    const QByteArray name = unchangeable ? QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + "?immutable=1"
                                         : QFile::encodeName(path);
    return sqlite3_open_v2(name.constData(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
}
