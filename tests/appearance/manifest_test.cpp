// The application manifest next to the program file: written once when asked, never rewritten, and
// XP telling whether it is there.

#include "appearance/applicationmanifest.h"
#include "styletesting.h"

namespace {

using ManifestTest = StyleTest;

// Checks that CheckManifest sets XP to its flag, writes the manifest beside the program only for a
// nonzero flag and never rewrites one already there, tries again on each start when the folder
// cannot take the file, and cuts the file name to 255 characters. contentOf gives an empty array
// for a file it cannot open.
QByteArray contentOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST_F(ManifestTest, TheFirstStartWritesTheManifestAndLaterChecksLeaveItAlone)
{
    const QString manifest = programPath() + ".manifest";
    StyleEngine style;
    style.CheckManifest(0);
    EXPECT_EQ(style.XP, 0);
    EXPECT_FALSE(QFileInfo::exists(manifest));

    style.CheckManifest(1);
    EXPECT_EQ(style.XP, 1);
    const QByteArray written = contentOf(manifest);
    EXPECT_EQ(written.size(), 669);
    EXPECT_EQ(written, ApplicationManifest::Content());
    EXPECT_EQ(written.count("\r\n"), 22);
    EXPECT_TRUE(written.endsWith("</assembly>\r\n"));
    EXPECT_TRUE(written.contains("            publicKeyToken=\"6595b64144ccf1df\"\r\n"));

    // The emptied file still exists, so the next engine leaves it empty.
    QFile(manifest).resize(0);
    StyleEngine next;
    next.CheckManifest(1);
    next.LoadStyle("Basic3");
    EXPECT_EQ(next.XP, 1);
    EXPECT_EQ(contentOf(manifest), QByteArray()) << "whatever the file holds, it is not rewritten";
}

TEST_F(ManifestTest, AFolderThatCannotTakeTheManifestIsTriedAgainEachStart)
{
    // The folder is missing, so each start fails to write the file yet still reports XP as 1.
    ApplicationManifest::SetProgramPathForTesting(path("missing/prog"));
    for (int start = 0; start < 2; ++start) {
        StyleEngine style;
        style.CheckManifest(1);
        EXPECT_EQ(style.XP, 1);
        EXPECT_FALSE(QFileInfo::exists(path("missing/prog.manifest")));
        EXPECT_TRUE(QDir(path("")).entryList(QDir::Files | QDir::Hidden).filter("prog").isEmpty());
    }
}

TEST_F(ManifestTest, TheNameIsCutTo255Characters)
{
    const QString program = path(QString(260 - path("").size(), u'p'));
    // The trailing spaces are dropped before the suffix is added and the whole name is cut.
    ApplicationManifest::SetProgramPathForTesting(program + "  ");
    EXPECT_EQ(ApplicationManifest::FileName(), (program + ".manifest").left(255));
}

} // namespace
