#pragma once
// Plain values the host services hand out and take in.

#include <QDateTime>
#include <QString>
#include <cstdint>

// The screen's colour facts, as a display driver reports them.
struct DisplayFacts
{
    int planes = 1;
    int bitsPerPixel = 24;
    int paletteSize = 0;      // entries of a hardware palette; 0 on true-colour screens
    int colorResolution = 24; // bits of colour the device can really show
};

// The design's drive types; 0 and 1 never appear in a listing.
enum DriveType : int
{
    DriveUnknown = 0,
    DriveNoRoot = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6
};

// One mounted file system offered as a "drive": its mount point stands where a drive letter was.
struct MountPoint
{
    QString path; // "/", "/media/usb", ...; no trailing "/" except for the root
    int driveType = DriveFixed;
    QString device; // as the mount table names it
    QString fileSystem;

    bool operator==(const MountPoint&) const = default;
};

// File attribute bits of a directory entry, in the design's numbering.
enum FileAttribute : std::uint32_t
{
    AttributeReadOnly = 0x01,
    AttributeHidden = 0x02,
    AttributeDirectory = 0x10,
    AttributeNormal = 0x80 // a file with none of the others
};

struct DirectoryEntry
{
    QString name;
    std::uint32_t attributes = 0;
    qint64 size = 0;
    QDateTime modified;

    bool isDirectory() const { return (attributes & AttributeDirectory) != 0; }
};

// The answer to a lookup of a registered program: error 0 with the value, or an error code.
struct RegistryAnswer
{
    int error = 0;
    QString value;

    bool operator==(const RegistryAnswer&) const = default;
};

// The version of the running system, in the terms the design asks for.
struct SystemVersion
{
    int platformId = 2; // the NT family
    int major = 10;
    int minor = 0;
    int build = 0;
    QString description; // the real system's name, for messages
};

// What the help viewer is asked to show.
enum class HelpCommand : int
{
    Topic = 0,
    Contents = 1
};

// The notification-area icon calls.
enum class TrayAction : int
{
    Add = 0,
    Modify = 1,
    Delete = 2
};
