#pragma once
// The system's mount table seen as the design's drives: each mounted file system a user would
// pick a folder from is one "drive", named by its mount point, with a drive type from its file
// system, device and place. Kernel and runtime file systems (/proc, /sys, /dev, /run, snaps,
// cgroups, ...) are left out. "/" always comes first and counts as a fixed drive; the others
// follow in the order of their paths.

#include "platform/host/hosttypes.h"

#include <QString>
#include <optional>
#include <vector>

// The drives of a mount table in the kernel's format (/proc/self/mounts). A mount point mounted
// twice counts once, as its last (visible) mount.
std::vector<MountPoint> parseMountTable(const QString& text);

// The drives of the running system; only "/" when the mount table cannot be read.
std::vector<MountPoint> readMountTable();

// The drive type of one mount; DriveUnknown for file systems that are not offered as drives.
int driveTypeOfMount(const QString& fileSystem, const QString& device, const QString& path);

// The drive that holds a path: the one with the longest mount point that is a prefix of it.
std::optional<MountPoint> mountPointOf(const QString& path, const std::vector<MountPoint>& drives);
