#pragma once
// Lists a directory the way the design's directory search does: every entry, hidden and system
// ones included, "." and ".." left out, in no particular order.

#include "platform/host/hosttypes.h"

#include <QString>
#include <optional>
#include <vector>

// nullopt when the path is no directory or cannot be read (no medium, no permission).
std::optional<std::vector<DirectoryEntry>> listDirectoryEntries(const QString& path);
