// The directory picker, called on the program's first thread with a variable of the test's.

#include "app/selectdirectory.h"
#include "frametesting.h"
#include "platform/runtime/propertynumbers.h"
#include "windows/selectdirectory_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Caption the tests find the picker by.
const QString PickerCaption = QStringLiteral("Select Directory");

// The caller's variable, and what it held when the picker returned.
FixedText<256> chosen;
// The picker runs from a captureless lambda, so its arguments are globals. SetUp resets both
// because they outlive each test.
LONG pickerY = 0;

class SelectDirectoryTest : public FrameProgramTest
{
protected:
    void SetUp() override
    {
        FrameProgramTest::SetUp();
        // Each test gets a fresh temporary tree.
        ASSERT_TRUE(m_tree.isValid());
        // A tree whose names need their case and their order kept.
        for (const char* directory : {"Tree/Zeta/Deep", "Tree/alpha", "Tree/.hidden", "Tree/Mid Dle "}) {
            ASSERT_TRUE(QDir().mkpath(path(directory)));
        }
        // A plain file in the tree, which the directory list leaves out.
        QFile file(path("Tree/file.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        chosen = "";
        pickerY = 0;
    }

    QString path(const QString& name) const { return m_tree.filePath(name); }
    // The dynamic_cast on a reference throws std::bad_cast when the current host is not a
    // RecordingHost.
    static RecordingHost& host() { return dynamic_cast<RecordingHost&>(CurrentHost()); }

    // The picker open, started at path.
    VirtualUser pick(const QString& start)
    {
        // chosen is set before the program starts, because SelectDirectory reads the start path
        // from it and writes its result back into it.
        chosen = start;
        return this->start([] { SelectDirectory(chosen, pickerY); });
    }
    static QStringList names(const VirtualWindow& picker)
    {
        QStringList all;
        for (const QStringList& row : picker.rows(SelectDirectory_ui::LISTDIRS)) {
            // Cells are trimmed, so "Mid Dle " is listed without its trailing blank. The shown
            // path keeps the blank.
            all << row.value(0).trimmed();
        }
        return all;
    }
    static QString shown(const VirtualWindow& picker) { return picker.text(SelectDirectory_ui::RETVAL).trimmed(); }
    // Opens a row as Enter does, or as a double-click does.
    static void open(VirtualWindow& picker, int row, const char* key = "Enter")
    {
        picker.selectRow(SelectDirectory_ui::LISTDIRS, row);
        picker.pressKey(key);
    }

private:
    QTemporaryDir m_tree;
};

TEST_F(SelectDirectoryTest, ListsTheShownDirectoryAndItsSubdirectoriesHiddenOnesIncludedInByteOrder)
{
    VirtualUser user = pick(path("Tree"));
    VirtualWindow picker = user.window(PickerCaption);
    EXPECT_EQ(shown(picker), path("Tree/"));
    // Byte order puts the dot first and upper case before lower case: ".", "M", "Z", "a".
    EXPECT_EQ(names(picker), (QStringList{path("Tree"), ".hidden", "Mid Dle", "Zeta", "alpha"}));
    EXPECT_EQ(picker.focused(), SelectDirectory_ui::LISTDIRS);
    EXPECT_EQ(picker.property(SelectDirectory_ui::LISTDIRS, Prop::Selected), "1");
    // The shown directory is the open folder at the top of the tree, its sub-directories closed ones below.
    EXPECT_EQ(picker.cellMark(SelectDirectory_ui::LISTDIRS, 1, 1), (ListCellMark{1, 1}));
    EXPECT_EQ(picker.cellMark(SelectDirectory_ui::LISTDIRS, 5, 1), (ListCellMark{2, 2}));
    EXPECT_EQ(picker.property(SelectDirectory_ui::LISTDIRS, Prop::IconList, 1), "~SMOPEN.ICO");
    EXPECT_EQ(picker.property(SelectDirectory_ui::LISTDIRS, Prop::IconList, 2), "~SMCLOSE.ICO");
    EXPECT_EQ(picker.property(SelectDirectory_ui::IMAGE1, Prop::Text), "~SMDISK.ICO");
    // The path already ends in a separator while the picker is still open.
    EXPECT_EQ(chosen, path("Tree/")) << "the start path is made whole at once";
    picker.press("Cancel");
    EXPECT_EQ(user.exitCode(), 0);
    EXPECT_EQ(chosen, path("Tree/")) << "Cancel keeps the made-whole start path";
}

TEST_F(SelectDirectoryTest, OpeningRowsGoesDownAndUpAndOkTakesTheShownDirectoryInItsOwnCase)
{
    // The "/./" and "Zeta/../" parts cancel out, leaving the tree itself.
    VirtualUser user = pick(path("Tree") + "/./Zeta/../");
    VirtualWindow picker = user.window(PickerCaption);
    EXPECT_EQ(shown(picker), path("Tree/")) << "the start path is cleaned";

    // Row 4 is Zeta, after the tree itself, .hidden and Mid Dle.
    open(picker, 4, "MouseLeft2");
    EXPECT_EQ(shown(picker), path("Tree/Zeta/"));
    EXPECT_EQ(names(picker), (QStringList{path("Tree/Zeta"), "Deep"}));
    open(picker, 1);
    EXPECT_EQ(shown(picker), path("Tree/"));
    open(picker, 3); // a name that ends in a blank
    EXPECT_EQ(shown(picker), path("Tree/Mid Dle /"));
    picker.press(SelectDirectory_ui::PREVDIRBUTTON);
    EXPECT_EQ(shown(picker), path("Tree/"));
    open(picker, 4);
    picker.press("OK");
    EXPECT_EQ(user.exitCode(), 0);
    EXPECT_EQ(chosen, path("Tree/Zeta/"));
}

TEST_F(SelectDirectoryTest, GoingUpStopsAtTheRoot)
{
    VirtualUser user = pick(path("Tree"));
    VirtualWindow picker = user.window(PickerCaption);
    // The bound of 40 presses keeps a picker that never reaches the root from looping forever.
    for (int level = 0; level < 40 && shown(picker) != "/"; ++level) {
        picker.press(SelectDirectory_ui::PREVDIRBUTTON);
    }
    EXPECT_EQ(shown(picker), "/");
    // One more press at the root leaves the picker there.
    picker.press(SelectDirectory_ui::PREVDIRBUTTON);
    EXPECT_EQ(shown(picker), "/");
    EXPECT_EQ(names(picker).value(0), "/");
    picker.close();
    EXPECT_EQ(user.exitCode(), 0);
    EXPECT_EQ(chosen, path("Tree/")) << "the close box takes nothing";
}

TEST_F(SelectDirectoryTest, DrivesAreTheHostsMountPointsAndABlankOrMissingStartOpensTheFirstFixedOne)
{
    // The unknown proc mount is left out, so three drives remain in the host's order, and the
    // fixed Tree is row 2, the selected one.
    host().setMountPoints({{path("cdrom"), DriveCdRom, {}, {}},
                           {path("proc"), DriveUnknown, {}, {}}, // never offered
                           {path("Tree"), DriveFixed, {}, {}},
                           {path("usb"), DriveRemovable, {}, {}}});
    // A blank start and a start that does not exist behave alike.
    for (const QString& start : {QString(), path("nowhere")}) {
        SCOPED_TRACE(start.toStdString());
        VirtualUser user = pick(start);
        VirtualWindow picker = user.window(PickerCaption);
        // The unusable start is blanked as soon as the picker opens.
        EXPECT_TRUE(chosen.isBlank());
        std::vector<QStringList> drives = picker.rows(SelectDirectory_ui::LISTDRIVES);
        ASSERT_EQ(drives.size(), 3u);
        EXPECT_EQ(drives[0].value(0).trimmed(), path("cdrom"));
        EXPECT_EQ(picker.cellMark(SelectDirectory_ui::LISTDRIVES, 1, 1).icon, 4) << "the CD-ROM picture";
        EXPECT_EQ(picker.cellMark(SelectDirectory_ui::LISTDRIVES, 3, 1).icon, 1) << "the removable drive's";
        EXPECT_EQ(picker.property(SelectDirectory_ui::LISTDRIVES, Prop::Selected), "2");
        EXPECT_EQ(shown(picker), path("Tree/"));

        // A drive without its medium shows only its own row.
        picker.selectRow(SelectDirectory_ui::LISTDRIVES, 1);
        // cdrom was never created, so it behaves like a drive with no medium.
        EXPECT_EQ(shown(picker), path("cdrom/"));
        EXPECT_EQ(names(picker), QStringList{path("cdrom")});
        EXPECT_EQ(picker.property(SelectDirectory_ui::IMAGE1, Prop::Text), "~SMCD.ICO");
        EXPECT_EQ(picker.focused(), SelectDirectory_ui::LISTDIRS);
        picker.press("Cancel");
        EXPECT_EQ(user.exitCode(), 0);
        EXPECT_TRUE(chosen.isBlank()) << "Cancel takes nothing";
    }
}

TEST_F(SelectDirectoryTest, ThePickerOpensBelowAPositiveYAndEndsAboveANegativeOne)
{
    // With y at 100, the top is 130. With y at -300, the bottom plus 5 is 300.
    for (LONG y : {100, -300}) {
        pickerY = y;
        VirtualUser user = pick(path("Tree"));
        VirtualWindow picker = user.window(PickerCaption);
        const int top = picker.property(0, Prop::Ypos).toInt();
        const int height = picker.property(0, Prop::Height).toInt();
        EXPECT_EQ(y > 0 ? top : top + height + 5, y > 0 ? y + 30 : -y) << y;
        picker.press("Cancel");
        EXPECT_EQ(user.exitCode(), 0);
    }
}

TEST_F(SelectDirectoryTest, ADirectoryTooDeepForTheVariableIsNotEntered)
{
    QString deep = path("Tree");
    // Adds 11-character segments until the path is at least 240 characters long.
    while (deep.size() < 240) {
        deep += "/abcdefghij";
    }
    // Shown with its separators, the sub-directory would need more than the variable's 256 characters.
    ASSERT_TRUE(QDir().mkpath(deep + "/" + QString(20, u'x')));
    VirtualUser user = pick(deep);
    VirtualWindow picker = user.window(PickerCaption);
    ASSERT_EQ(shown(picker), deep + "/");
    // Row 2 is the only sub-directory. At 240 or more characters, plus a separator, 20 characters
    // and a final separator, its path passes 256.
    open(picker, 2);
    EXPECT_EQ(shown(picker), deep + "/") << "entering would cut the path into another one";
    picker.press("OK");
    EXPECT_EQ(user.exitCode(), 0);
    EXPECT_EQ(chosen, deep + "/");
}

} // namespace
