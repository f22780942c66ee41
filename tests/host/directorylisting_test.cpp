/*
 * Tests listDirectoryEntries, which answers a list of DirectoryEntry values for a folder, or
 * nothing for a missing path, a plain file or an empty path. Each entry carries a name, a size and
 * attribute bits, and the tests compare the directory and hidden flags against what was created on
 * disk.
 */
#include "host/printers.h"
#include "platform/host/directorylisting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(DirectoryListing, ListsEveryEntryHiddenOnesIncludedWithoutDotAndDotDot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir("Zeta") && root.mkdir("alpha") && root.mkdir(".config"));
    for (const char* name : {"notes.txt", ".hidden"}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("12345");
    }
    // The link to a folder is listed as a directory and, having no leading dot, not as hidden.
    ASSERT_TRUE(QFile::link(root.filePath("alpha"), root.filePath("link-to-alpha")));

    const auto entries = listDirectoryEntries(dir.path());

    ASSERT_TRUE(entries);
    std::map<QString, DirectoryEntry> byName;
    for (const DirectoryEntry& entry : *entries) {
        byName[entry.name] = entry;
    }
    // Six entries for six created names means that . and .. were left out.
    ASSERT_EQ(byName.size(), 6u);
    const std::tuple<const char*, bool, bool> expected[] = {
        {"Zeta", true, false},       {"alpha", true, false},   {".config", true, true},
        {"notes.txt", false, false}, {".hidden", false, true}, {"link-to-alpha", true, false},
    };
    for (const auto& [name, directory, hidden] : expected) {
        ASSERT_TRUE(byName.contains(name)) << name;
        const DirectoryEntry& entry = byName[name];
        EXPECT_EQ(entry.isDirectory(), directory) << name;
        EXPECT_EQ((entry.attributes & AttributeDirectory) != 0, directory) << name;
        // The hidden flag follows the leading dot of the name, for folders and files alike.
        EXPECT_EQ((entry.attributes & AttributeHidden) != 0, hidden) << name;
    }
    // The size is the byte count written, five.
    EXPECT_EQ(byName["notes.txt"].size, 5);
}

TEST(DirectoryListing, AnEmptyDirectoryIsNoFailureButAMissingOneOrAFileIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto empty = listDirectoryEntries(dir.path());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(listDirectoryEntries(dir.filePath("missing")));
    EXPECT_FALSE(listDirectoryEntries(dir.filePath("plain")));
    EXPECT_FALSE(listDirectoryEntries(QString()));
}

} // namespace
