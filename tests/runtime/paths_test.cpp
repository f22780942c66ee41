/*
 * Maps paths written in the design's drive-and-backslash notation onto native ones. PathOf keeps
 * the directory part of a path. NativePath turns separators into slashes and drops drive letters.
 * FullPathOf resolves against the current directory, which the WorkingDirectory fixture sets, and
 * ShortPathOf works against it too. IsExistingDirectory checks for a folder, and
 * ResolveShippedFile finds a file whatever the case of each part.
 */
#include "platform/runtime/paths.h"
#include "runtime/fixtures/workingdirectory.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char* in;
    const char* out;
};

TEST(Paths, PathOfKeepsTheTextUpToTheLastSeparator)
{
    // Both '/' and '\' count as separators; text with none gives an empty path.
    const TextCase cases[] = {
        {"C:\\prog\\styles\\myblue\\myblue.Ini", "C:\\prog\\styles\\myblue\\"},
        {"/opt/password/.\\styles\\x.ini", "/opt/password/.\\styles\\"}, // mixed separators
        {"/opt/password/password", "/opt/password/"},
        {"dir\\", "dir\\"},
        {"myblue.ini", ""},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(PathOf(c.in), c.out) << c.in;
    }
}

TEST(Paths, NativePathMapsTheDesignNotation)
{
    // A letter before ':' is dropped along with the colon, so "C:\" becomes "/" and "d:rel" stays
    // relative; a digit there is kept.
    const TextCase cases[] = {
        {".\\password.INI", "./password.INI"},
        {"\\styles\\MyBlue\\", "/styles/MyBlue/"},
        {"C:\\", "/"},
        {"c:\\data\\x.tps", "/data/x.tps"},
        {"C:", "/"},
        {"d:rel", "rel"},
        {"/already/native", "/already/native"},
        {"1:\\x", "1:/x"}, // not a drive letter
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(NativePath(c.in), c.out) << c.in;
    }
}

TEST(Paths, FullAndShortPathsAreTakenAgainstTheWorkingDirectory)
{
    WorkingDirectory dir;
    const TextCase cases[] = {
        {"", ""},
        {".\\password.INI", "/password.INI"},
        {"a\\..\\b\\", "/b/"},
        {"./styles/", "/styles/"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FullPathOf(c.in), dir.path() + c.out) << c.in;
    }
    // A drive path maps to the root, not to the working directory.
    EXPECT_EQ(FullPathOf("C:\\x\\y"), "/x/y");
    // Empty text gives the working directory, while a relative path comes back unchanged,
    // backslashes included.
    EXPECT_EQ(ShortPathOf(""), dir.path());
    EXPECT_EQ(ShortPathOf(".\\x"), ".\\x");
}

TEST(Paths, IsExistingDirectoryLeavesTheWorkingDirectoryAlone)
{
    WorkingDirectory dir;
    ASSERT_TRUE(QDir().mkpath("backups/daily"));
    // Creates an empty file so a plain file can be told apart from a directory.
    QFile(dir.file("file.txt")).open(QIODevice::WriteOnly);

    EXPECT_TRUE(IsExistingDirectory("backups"));
    EXPECT_TRUE(IsExistingDirectory(".\\backups\\daily\\"));
    EXPECT_TRUE(IsExistingDirectory(dir.file("backups")));
    EXPECT_FALSE(IsExistingDirectory("file.txt"));
    EXPECT_FALSE(IsExistingDirectory("missing"));
    EXPECT_FALSE(IsExistingDirectory(""));
    EXPECT_EQ(QDir::currentPath(), dir.path());
}

TEST(Paths, ResolverFindsShippedFilesWhateverTheCase)
{
    WorkingDirectory dir;
    const QString program = dir.file("program");
    ASSERT_TRUE(QDir().mkpath(program + "/styles/myblue"));
    // Both Exact.png and exact.png exist, which only a case-sensitive file system can hold.
    for (const char* name : {"styles/myblue/myblue.ini", "styles/Exact.png", "styles/exact.png"}) {
        QFile(program + u'/' + name).open(QIODevice::WriteOnly);
    }

    const QString found = program + "/styles/myblue/myblue.ini";
    // The second argument is the base that relative and leading-backslash paths are resolved
    // against.
    EXPECT_EQ(ResolveShippedFile("\\styles\\MyBlue\\Myblue.ini", program), found);
    EXPECT_EQ(ResolveShippedFile(".\\STYLES\\myblue\\MYBLUE.INI", program), found);
    EXPECT_EQ(ResolveShippedFile(program + "/.\\styles\\myblue\\myblue.Ini"), found); // the design's default theme
    // Without a base, a relative path is looked up from the working directory.
    EXPECT_EQ(ResolveShippedFile("program\\Styles\\MyBlue\\myblue.ini"), found);      // against the working directory
    // When several case variants exist, the exact spelling wins.
    EXPECT_EQ(ResolveShippedFile("styles/Exact.png", program), program + "/styles/Exact.png"); // exact name first
    EXPECT_EQ(ResolveShippedFile("styles/exact.png", program), program + "/styles/exact.png");
    // What does not exist keeps the case asked for, below the part that was found.
    EXPECT_EQ(ResolveShippedFile("STYLES/Green/Green.ini", program), program + "/styles/Green/Green.ini");
}

} // namespace
