/*
 * Builds the host's directory listing with QDirIterator and maps each entry's Qt file facts onto
 * the design's attribute bits.
 */
#include "platform/host/directorylisting.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The bits combine: a hidden, read-only directory gives 0x10 | 0x02 | 0x01 = 0x13. Only an entry
// with none of these bits gets AttributeNormal alone.
std::uint32_t attributesOf(const QFileInfo& info)
{
    std::uint32_t attributes = 0;
    if (info.isDir()) {
        attributes |= AttributeDirectory;
    }
    if (info.isHidden()) {
        attributes |= AttributeHidden;
    }
    if (!info.isWritable()) {
        attributes |= AttributeReadOnly;
    }
    return attributes == 0 ? AttributeNormal : attributes;
}

} // namespace

std::optional<std::vector<DirectoryEntry>> listDirectoryEntries(const QString& path)
{
    const QDir directory(path);
    // QDir answers an unreadable directory with an empty list; tell the two apart first.
    if (path.isEmpty() || !directory.exists() || !directory.isReadable()) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    QDirIterator it(directory.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Directories report a size of 0 whatever the file system says.
        entries.push_back(
            DirectoryEntry{info.fileName(), attributesOf(info), info.isDir() ? 0 : info.size(), info.lastModified()});
    }
    return entries;
}
