/*
 * Turns the kernel's mount table text into the list of drives and gives each mount a drive type.
 * parseMountTable splits each line into device, mount point and file system, undoes their octal
 * escapes, types each mount with driveTypeOfMount and keeps only the last mount seen at a path.
 * readMountTable feeds it /proc/self/mounts. mountPointOf then picks, from such a list, the drive
 * whose mount point holds a given path.
 */
#include "platform/host/mounttable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// The mount table writes blanks, tabs, new lines and backslashes in names as octal escapes.
QString decodeMountField(const QString& field)
{
    // Decoding works on UTF-8 bytes, so one escape yields one byte and names with multibyte
    // characters are put back together by fromUtf8 at the end.
    QByteArray bytes = field.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '7'; };
        // Only a backslash followed by three octal digits is an escape; a lone backslash, or one
        // followed by fewer digits, is copied as it stands. isOctal checks the bound, so an escape
        // cut off at the end of the field is left alone.
        if (bytes[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            // Each digit gives three bits; for example, \101 gives (1<<6)|(0<<3)|1 = 65.
            decoded.append(char(((bytes[i + 1] - '0') << 6) | ((bytes[i + 2] - '0') << 3) | (bytes[i + 3] - '0')));
            // This skips the three digits; the loop's ++i then steps past the last one.
            i += 3;
        } else {
            decoded.append(bytes[i]);
        }
    }
    return QString::fromUtf8(decoded);
}

bool isUnder(const QString& path, const QString& folder)
{
    // A slash must follow the folder, so "/media2" is not under "/media". A path equal to the
    // folder counts as under it.
    return path == folder || path.startsWith(folder + '/');
}

// Places that hold the kernel's and the desktop session's own mounts, not the user's files.
bool isSystemPlace(const QString& path)
{
    // This is checked before the list because /run/media lies under /run, and mounts there must
    // stay drives.
    if (isUnder(path, "/run/media")) {
        return false;
    }
    for (const char* place : {"/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker", "/var/snap"}) {
        if (isUnder(path, QString::fromLatin1(place))) {
            return true;
        }
    }
    return false;
}

// The kernel's removable flag of a block device (or of the disk a partition belongs to).
bool isRemovableDevice(const QString& device)
{
    if (!device.startsWith("/dev/")) {
        return false;
    }
    // This resolves symbolic links such as /dev/disk/by-uuid entries to the real node. It is empty
    // when the node does not exist.
    const QString node = QFileInfo(device).canonicalFilePath();
    if (node.isEmpty()) {
        return false;
    }
    // The node's entry under /sys/class/block is a link into the device tree; its canonical path
    // is the device's own folder.
    QString block = QFileInfo("/sys/class/block/" + QFileInfo(node).fileName()).canonicalFilePath();
    // The loop tries the device's folder, then its parent, which for a partition is its whole
    // disk. If neither has a readable removable file, the answer is false.
    for (int level = 0; level < 2 && !block.isEmpty(); ++level) {
        QFile flag(block + "/removable");
        if (flag.open(QIODevice::ReadOnly)) {
            // The first readable flag file decides; its trimmed content must be exactly "1".
            return flag.readAll().trimmed() == "1";
        }
        block = QFileInfo(block).path();
    }
    return false;
}

} // namespace

int driveTypeOfMount(const QString& fileSystem, const QString& device, const QString& path)
{
    // The sets are built once, on the first call. A file system in none of them falls to
    // DriveUnknown and is dropped by parseMountTable.
    static const QSet<QString> remote{"nfs",  "nfs4", "cifs",  "smb3",      "smbfs",      "ncpfs",       "afs",
                                      "ceph", "9p",   "davfs", "glusterfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs"};
    static const QSet<QString> optical{"iso9660", "udf"};
    static const QSet<QString> ram{"tmpfs", "ramfs"};
    static const QSet<QString> disk{"ext2", "ext3",  "ext4",     "xfs",     "btrfs",    "zfs",
                                    "f2fs", "jfs",   "reiserfs", "ntfs",    "ntfs3",    "fuseblk",
                                    "vfat", "exfat", "msdos",    "hfsplus", "bcachefs", "nilfs2"};
    // The root is fixed whatever its file system, even tmpfs or an unlisted one.
    if (path == "/") {
        return DriveFixed;
    }
    // Place wins over file system: a tmpfs on /run is hidden rather than shown as a RAM disk.
    if (isSystemPlace(path)) {
        return DriveUnknown;
    }
    if (remote.contains(fileSystem)) {
        return DriveRemote;
    }
    // Any /dev/sr node counts as optical, even when its file system is not iso9660 or udf.
    if (optical.contains(fileSystem) || device.startsWith("/dev/sr")) {
        return DriveCdRom;
    }
    if (ram.contains(fileSystem)) {
        return DriveRamDisk;
    }
    if (disk.contains(fileSystem)) {
        // The desktop mounts plugged-in media under /media or /run/media.
        const bool plugged = isUnder(path, "/media") || isUnder(path, "/run/media") || isRemovableDevice(device);
        // For example, ext4 on /mnt/data from a disk whose removable flag is 0 is DriveFixed,
        // while the same disk mounted under /media is DriveRemovable.
        return plugged ? DriveRemovable : DriveFixed;
    }
    return DriveUnknown;
}

std::vector<MountPoint> parseMountTable(const QString& text)
{
    std::vector<MountPoint> drives;
    // Fields are split at blanks, which is why blanks inside names must arrive escaped.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // Only device, mount point and file system are used; the options and the fields after them
        // are ignored.
        if (fields.size() < 3) {
            continue;
        }
        MountPoint drive;
        drive.device = decodeMountField(fields[0]);
        drive.path = decodeMountField(fields[1]);
        drive.fileSystem = decodeMountField(fields[2]);
        // Only absolute mount points become drives.
        if (!drive.path.startsWith('/')) {
            continue;
        }
        // "/mnt/data/" becomes "/mnt/data", so duplicate and prefix checks compare alike; "/"
        // itself is kept.
        if (drive.path.size() > 1 && drive.path.endsWith('/')) {
            drive.path.chop(1);
        }
        drive.driveType = driveTypeOfMount(drive.fileSystem, drive.device, drive.path);
        // A later mount on the same place hides the earlier one.
        std::erase_if(drives, [&](const MountPoint& known) { return known.path == drive.path; });
        // The erase runs before this check, so a hidden mount is dropped even when the mount over
        // it is not offered. For example, an unlisted file system mounted over /mnt/data removes
        // the earlier ext4 entry and shows nothing there.
        if (drive.driveType != DriveUnknown && drive.driveType != DriveNoRoot) {
            drives.push_back(drive);
        }
    }
    // With an empty, unreadable or rootless table, a bare fixed "/" with no device or file system
    // is added, so the list is never empty.
    if (std::none_of(drives.begin(), drives.end(), [](const MountPoint& drive) { return drive.path == "/"; })) {
        drives.push_back(MountPoint{"/", DriveFixed, QString(), QString()});
    }
    // "/" sorts first, then the rest by QString comparison. For example: "/", "/home",
    // "/media/usb", "/mnt".
    std::sort(drives.begin(), drives.end(), [](const MountPoint& a, const MountPoint& b) {
        if ((a.path == "/") != (b.path == "/")) {
            return a.path == "/";
        }
        return a.path < b.path;
    });
    return drives;
}

std::vector<MountPoint> readMountTable()
{
    QFile table("/proc/self/mounts");
    // The kernel reports the file as empty until it is read, so read to the end.
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An unopenable table yields only the added root drive.
        return parseMountTable(QString());
    }
    return parseMountTable(QString::fromUtf8(table.readAll()));
}

std::optional<MountPoint> mountPointOf(const QString& path, const std::vector<MountPoint>& drives)
{
    // The path is made absolute against the current folder and cleaned of . and .. parts. Links
    // are not resolved, so a link into another mount counts for the drive that holds the link.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    std::optional<MountPoint> best;
    for (const MountPoint& drive : drives) {
        // "/" needs its own test because isUnder would require a path starting with "//". The
        // longest match wins: with drives "/" and "/home", "/home/user/x" gives "/home". On equal
        // lengths the first one is kept, and an empty list gives nullopt.
        if ((drive.path == "/" || isUnder(clean, drive.path)) && (!best || drive.path.size() > best->path.size())) {
            best = drive;
        }
    }
    return best;
}
