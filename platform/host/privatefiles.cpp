/*
 * Creates files and folders with owner-only permissions, or narrows existing ones, using POSIX
 * calls on the encoded path. MakePrivateFolder creates missing parents first, recursively.
 */
#include "platform/host/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t OwnerOnlyFolder = S_IRWXU;

} // namespace

bool MakePrivateFile(const QString& path, bool keepMode)
{
    // O_NONBLOCK stops open from waiting on a FIFO at that path. The mode applies only when the
    // file is created, and the umask can only narrow it.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, OwnerOnlyFile);
    if (fd < 0) {
        return false;
    }
    struct stat status = {};
    // Non-regular files, and files with no group or other bits, are left as they are; otherwise
    // mode 0644 becomes 0600.
    const bool narrowed =
        ::fstat(fd, &status) == 0 && (keepMode || !S_ISREG(status.st_mode) || (status.st_mode & 077) == 0 ||
                                      ::fchmod(fd, status.st_mode & ~mode_t(077)) == 0);
    ::close(fd);
    return narrowed;
}

bool MakePrivateFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QFileInfo info(absolute);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent != absolute && !QFileInfo::exists(parent) && !MakePrivateFolder(parent)) {
            return false;
        }
        // EEXIST counts as success, and such a folder's mode is not looked at.
        return ::mkdir(QFile::encodeName(absolute).constData(), OwnerOnlyFolder) == 0 || errno == EEXIST;
    }
    struct stat status = {};
    if (::stat(QFile::encodeName(absolute).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    // Only a folder owned by the effective user that group or others can write to is narrowed. The
    // result of chmod does not change the answer.
    if (status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::chmod(QFile::encodeName(absolute).constData(), status.st_mode & ~mode_t(077));
    }
    return true;
}
