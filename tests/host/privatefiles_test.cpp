// Files and folders for their owner alone, whatever the umask: under umask 000 every one the program
// makes would otherwise be open to every local user.
#include "host/fakedesktop.h"
#include "platform/host/desktophost.h"
#include "platform/host/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

// The whole test under umask 000, the old one back afterwards.
class OpenUmask : public testing::Test
{
protected:
    void SetUp() override { m_saved = ::umask(0); }
    void TearDown() override { ::umask(m_saved); }

private:
    mode_t m_saved = 022;
};

TEST_F(OpenUmask, FoldersAndFilesAreTheOwnersAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("a/b/c");
    ASSERT_TRUE(MakePrivateFolder(folder));
    for (const QString& made : {dir.filePath("a"), dir.filePath("a/b"), folder}) {
        EXPECT_EQ(modeOf(made), 0700u) << made.toStdString();
    }
    const QString fresh = folder + "/fresh.pdf";
    ASSERT_TRUE(MakePrivateFile(fresh));
    EXPECT_EQ(modeOf(fresh), 0600u);

    // An existing file is narrowed before anything is written to it, unless its mode is to be kept.
    const QString old = folder + "/old.pdf";
    QFile(old).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(old).constData(), 0666);
    ASSERT_TRUE(MakePrivateFile(old, true));
    EXPECT_EQ(modeOf(old), 0666u);
    ASSERT_TRUE(MakePrivateFile(old));
    EXPECT_EQ(modeOf(old), 0600u);

    // A folder others could write to is narrowed; one they may only read stays as it is.
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    ASSERT_TRUE(MakePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(MakePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), 0755u);

    EXPECT_FALSE(MakePrivateFile(dir.filePath("missing/x.pdf")));
    EXPECT_FALSE(MakePrivateFolder(fresh + "/below")) << "a file is no folder";
}

TEST_F(OpenUmask, TheDesktopSettingsFolderAndFileAreTheOwnersAlone)
{
    FakeDesktop desktop;
    DesktopHost().setDragFullWindows(false);
    EXPECT_EQ(modeOf(desktop.configHome()), 0700u);
    EXPECT_EQ(modeOf(desktop.configHome() + "/password"), 0700u);
    EXPECT_EQ(modeOf(DesktopHost::desktopSettingsFile()), 0600u);
    EXPECT_FALSE(DesktopHost().dragFullWindows());
}

} // namespace
