/*
 * Tests how the lines of a mount table become MountPoint records with a device, path, file system
 * and drive type. parseMountTable keeps the user's drives and drops the kernel's and the session's
 * own mounts, and readMountTable does the same for the running machine. mountPointOf finds the
 * drive a given path lies on, and root always comes first. pathsOf and typeOf read results back
 * for comparison.
 */
#include "host/printers.h"
#include "platform/host/mounttable.h"

#include <gtest/gtest.h>

namespace {

QStringList pathsOf(const std::vector<MountPoint>& drives)
{
    QStringList paths;
    for (const MountPoint& drive : drives) {
        paths.append(drive.path);
    }
    return paths;
}

// Answers -1 when no drive has that path.
int typeOf(const std::vector<MountPoint>& drives, const QString& path)
{
    for (const MountPoint& drive : drives) {
        if (drive.path == path) {
            return drive.driveType;
        }
    }
    return -1;
}

// A desktop's mount table: the user's drives among the kernel's and the session's own mounts.
const char* const desktopTable = R"(sysfs /sys sysfs rw,nosuid 0 0
proc /proc proc rw 0 0
udev /dev devtmpfs rw 0 0
tmpfs /run tmpfs rw 0 0
/dev/nvme0n1p2 / ext4 rw,relatime 0 0
tmpfs /dev/shm tmpfs rw 0 0
cgroup2 /sys/fs/cgroup cgroup2 rw 0 0
/dev/nvme0n1p1 /boot/efi vfat rw 0 0
/dev/loop3 /snap/core/123 squashfs ro 0 0
tmpfs /tmp tmpfs rw 0 0
server:/export /home/shared nfs4 rw 0 0
//nas/music /mnt/music cifs rw 0 0
/dev/sr0 /media/me/DVD\040Disc iso9660 ro 0 0
/dev/sdb1 /media/me/STICK vfat rw 0 0
/dev/sdc1 /run/media/me/Backup ext4 rw 0 0
tmpfs /run/user/1000 tmpfs rw 0 0
gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0
me@host:/ /home/me/remote fuse.sshfs rw 0 0
overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0
binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0
)";

TEST(MountTable, OffersTheUsersDrivesWithTheirTypesRootFirst)
{
    const std::vector<MountPoint> drives = parseMountTable(desktopTable);

    // Root comes first, then the rest ordered by path. Dropped here are sysfs, proc, devtmpfs,
    // cgroup2 and binfmt_misc, the tmpfs mounts other than /tmp, the snap squashfs, gvfsd-fuse and
    // the docker overlay.
    EXPECT_EQ(pathsOf(drives), (QStringList{"/", "/boot/efi", "/home/me/remote", "/home/shared", "/media/me/DVD Disc",
                                            "/media/me/STICK", "/mnt/music", "/run/media/me/Backup", "/tmp"}));
    // vfat is fixed on /boot/efi but removable under /media. nfs4, cifs and fuse.sshfs are remote,
    // iso9660 is a CD-ROM, and tmpfs on /tmp is a RAM disk.
    const std::pair<const char*, int> expected[] = {
        {"/", DriveFixed},
        {"/boot/efi", DriveFixed},
        {"/home/me/remote", DriveRemote},
        {"/home/shared", DriveRemote},
        {"/media/me/DVD Disc", DriveCdRom},
        {"/media/me/STICK", DriveRemovable},
        {"/mnt/music", DriveRemote},
        {"/run/media/me/Backup", DriveRemovable},
        {"/tmp", DriveRamDisk},
    };
    for (const auto& [path, type] : expected) {
        EXPECT_EQ(typeOf(drives, path), type) << path;
    }
    EXPECT_EQ(drives.front().device, "/dev/nvme0n1p2");
    EXPECT_EQ(drives.front().fileSystem, "ext4");
}

TEST(MountTable, RootIsAlwaysAFixedDriveEvenInAContainerOrWithoutATable)
{
    // An overlay on root counts as a fixed drive even though the docker overlay elsewhere is
    // dropped, and an empty table still yields a root.
    const auto container = parseMountTable("overlay / overlay rw 0 0\nproc /proc proc rw 0 0\n");
    ASSERT_EQ(container.size(), 1u);
    EXPECT_EQ(container[0].path, "/");
    EXPECT_EQ(container[0].driveType, DriveFixed);

    const auto none = parseMountTable(QString());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].path, "/");
    EXPECT_EQ(none[0].driveType, DriveFixed);
}

TEST(MountTable, ALaterMountOnTheSamePlaceHidesTheEarlierOne)
{
    // /data ends as the later nfs mount, hence remote. /scratch is last mounted with proc, which
    // is dropped, so /scratch vanishes altogether instead of showing the earlier ext4.
    const auto drives = parseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                        "/dev/sdb1 /data ext4 rw 0 0\n"
                                        "server:/x /data nfs rw 0 0\n"
                                        "/dev/sdc1 /scratch ext4 rw 0 0\n"
                                        "proc /scratch proc rw 0 0\n");
    EXPECT_EQ(pathsOf(drives), (QStringList{"/", "/data"}));
    EXPECT_EQ(typeOf(drives, "/data"), DriveRemote);
}

TEST(MountTable, APathBelongsToTheDriveWithTheLongestMountPoint)
{
    const auto drives = parseMountTable(desktopTable);
    // Matching goes by whole path components, so /media/me/STICKER stays on root, and .. is
    // resolved before matching.
    const std::pair<const char*, const char*> cases[] = {
        {"/media/me/STICK/photos/2024", "/media/me/STICK"},
        {"/media/me/STICK", "/media/me/STICK"},
        {"/media/me/STICKER", "/"}, // a prefix of the name is no mount point
        {"/home/me/docs", "/"},
        {"/media/me/DVD Disc/../STICK/x", "/media/me/STICK"},
    };
    for (const auto& [path, drive] : cases) {
        const auto found = mountPointOf(path, drives);
        ASSERT_TRUE(found) << path;
        EXPECT_EQ(found->path, drive) << path;
    }
}

TEST(MountTable, ThisMachineHasItsRootAsTheFirstFixedDrive)
{
    // Runs against the real machine, so only the shape is checked: root is first and fixed,
    // nothing lies under /proc or /sys, and every type is within the drive-type range.
    const auto drives = readMountTable();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().path, "/");
    EXPECT_EQ(drives.front().driveType, DriveFixed);
    for (const MountPoint& drive : drives) {
        EXPECT_FALSE(drive.path.startsWith("/proc") || drive.path.startsWith("/sys")) << drive.path.toStdString();
        EXPECT_GE(drive.driveType, DriveRemovable);
        EXPECT_LE(drive.driveType, DriveRamDisk);
    }
}

} // namespace
