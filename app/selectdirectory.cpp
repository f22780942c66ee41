/*
 * Runs a modal directory picker for one call of SelectDirectory, holding its window's queues and
 * return text in a DirectoryPicker. run binds RetVal and the two lists, fills the drive list from
 * the host's mount points, opens and places the window, and loads the icons. startDirectory then
 * sets RetVal to the starting directory, and FillDirectories lists it. RetVal is the state every
 * handler shares: opening a tree row, choosing a drive and the previous-directory button all
 * change it and refill the tree from it. After the event loop, RetVal is copied to the caller's
 * path only when OK has set SelectDirectoryOk.
 */
#include "app/selectdirectory.h"

#include "platform/host/host.h"
#include "platform/host/mounttable.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowoperations.h"
#include "windows/selectdirectory_ui.h"

#include <array>

namespace {

const QString Root = QStringLiteral("/");

// Icons 1 to 5 of the drive list and the drive picture, by drive type minus 1.
const std::array<QString, 5> DriveIcons = {QStringLiteral("~SMDSKET.ICO"), QStringLiteral("~SMDISK.ICO"),
                                           QStringLiteral("~SMNETWRK.ICO"), QStringLiteral("~SMCD.ICO"),
                                           QStringLiteral("~SMRAM.ICO")};
// These numbers are positions in the tree's icon list, set in run, and are stored as the rows'
// ICON.
constexpr LONG OpenFolderIcon = 1;
constexpr LONG ClosedFolderIcon = 2;

// queueFields lists the columns the queue carries, in order; the drive type is stored alongside
// the icon so startDirectory can look for a fixed drive.
struct DriveRecord
{
    QString DRIVE; // the mount point
    LONG ICON = 0;
    USHORT DRIVETYPE = 0;
    static constexpr auto queueFields = std::tuple{&DriveRecord::DRIVE, &DriveRecord::ICON, &DriveRecord::DRIVETYPE};
};

struct DirectoryRecord
{
    QString NAME;
    LONG ICON = 0;
    LONG LEVEL = 0;
    static constexpr auto queueFields =
        std::tuple{&DirectoryRecord::NAME, &DirectoryRecord::ICON, &DirectoryRecord::LEVEL};
};

// Used only as a scratch queue in which subdirectory names are sorted before they are copied into
// the tree.
struct SubdirectoryRecord
{
    QString NAME;
};

// With a final "/".
QString asDirectory(const QString& path)
{
    // For example, "/a" becomes "/a/"; a path that already ends in "/" is returned as it is.
    return path.endsWith(u'/') ? path : path + u'/';
}

// Without its final "/", unless it is the root.
QString withoutFinalSeparator(QString path)
{
    // Every trailing "/" is removed: "/a//" becomes "/a", while "/" and "///" both end as "/".
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

class DirectoryPicker
{
public:
    // The caller's path is written twice: normalised by startDirectory, then overwritten with
    // RetVal only on OK.
    explicit DirectoryPicker(FixedText<256>& path) : m_path(path) {}

    void run(LONG y);

private:
    // As long as the caller's variable: a longer path could not be handed back whole.
    using RetValText = CString<FixedText<256>::size() + 1>;

    void fillDrives();
    void place(LONG y);
    void startDirectory();
    void highlightDrive(int row);
    void FillDirectories();
    void ShowDriveIcon();
    void openSelectedRow();
    void chooseDrive();
    void handleEvent();

    FixedText<256>& m_path;
    // Bound to the window's RETVAL control, so each assignment is what the user sees as the
    // current directory.
    RetValText RetVal;
    Queue<DriveRecord> DriveList;
    Queue<DirectoryRecord> DirectoryList;
    Queue<SubdirectoryRecord> SubdirectoryNames;
    BYTE SelectDirectoryOk = 0;
    // 0 until a drive is highlighted or chosen; the OpenWindow event reads it to show that drive's
    // icon.
    int m_driveRow = 0; // the highlighted drive
};

void DirectoryPicker::run(LONG y)
{
    Window window = BuildWindow(WindowDefinitionNamed(QString::fromLatin1(SelectDirectory_ui::windowName)));
    Bind(SelectDirectory_ui::RETVAL, RetVal);
    BindQueue(SelectDirectory_ui::LISTDIRS, DirectoryList);
    BindQueue(SelectDirectory_ui::LISTDRIVES, DriveList);
    // The drives are read before the window opens; startDirectory later searches these rows for
    // the starting drive.
    fillDrives();
    OpenWindowObject(window);
    place(y);
    SetProperty(SelectDirectory_ui::LISTDRIVES, Prop::LineHeight, 11);
    SetProperty(SelectDirectory_ui::LISTDIRS, Prop::LineHeight, 10);
    // Icon slots 1 to 5 take DriveIcons[0] to DriveIcons[4], the same numbering ShowDriveIcon
    // uses.
    for (int icon = 1; icon <= int(DriveIcons.size()); ++icon) {
        SetProperty(SelectDirectory_ui::LISTDRIVES, Prop::IconList, icon, DriveIcons[std::size_t(icon - 1)]);
    }
    SetProperty(SelectDirectory_ui::LISTDIRS, Prop::IconList, OpenFolderIcon, QStringLiteral("~SMOPEN.ICO"));
    SetProperty(SelectDirectory_ui::LISTDIRS, Prop::IconList, ClosedFolderIcon, QStringLiteral("~SMCLOSE.ICO"));
    startDirectory();
    FillDirectories();

    // Events are handled until the window closes; RetVal is copied back only after the close, and
    // only if OK was pressed.
    while (AcceptEvents()) {
        handleEvent();
    }
    CloseWindowObject(window);
    if (SelectDirectoryOk == 1) {
        m_path = RetVal;
    }
    DisposeWindowObject(window);
}

void DirectoryPicker::fillDrives()
{
    for (const MountPoint& drive : CurrentHost().mountPoints()) {
        // Mount points of these two types never appear in the list.
        if (drive.driveType == DriveUnknown || drive.driveType == DriveNoRoot) {
            continue;
        }
        DriveList.buffer().DRIVE = drive.path;
        DriveList.buffer().DRIVETYPE = USHORT(drive.driveType);
        // A drive's icon number is its type minus 1; ShowDriveIcon shows a picture only for icon
        // numbers 1 to 5.
        DriveList.buffer().ICON = drive.driveType - 1;
        DriveList.AppendQueueEntry();
    }
}

void DirectoryPicker::place(LONG y)
{
    // With y = 100 the window's Ypos becomes 130. With y = -400 and a height of 200, Ypos is 400 -
    // 200 - 5 = 195, so the window ends at 395, 5 above 400.
    if (y > 0) {
        SetProperty(0, Prop::Ypos, y + 30);
    } else if (y < 0) {
        SetProperty(0, Prop::Ypos, -y - NumberFromText(GetProperty(0, Prop::Height)) - 5);
    }
}

// An existing start directory becomes its full path with one final "/", its drive is highlighted,
// and RetVal shows it. A path that does not name a directory blanks the caller's path; a blank
// path stays blank. In both cases the picker starts at the first fixed drive, or at the last drive
// when none is fixed, or at "/" when the list is empty.
void DirectoryPicker::startDirectory()
{
    bool valid = false;
    if (!m_path.isBlank()) {
        const QString native = NativePath(m_path.clipped());
        valid = IsExistingDirectory(native);
        m_path = valid ? withoutFinalSeparator(FullPathOf(native)) : QString();
    }
    if (valid) {
        if (const auto drive = mountPointOf(m_path.clipped(), CurrentHost().mountPoints())) {
            for (int row = 1; row <= DriveList.QueueCount(); ++row) {
                DriveList.GetQueueEntry(row);
                if (DriveList.buffer().DRIVE == drive->path) {
                    highlightDrive(row);
                    break;
                }
            }
        }
        m_path = asDirectory(m_path.clipped());
        RetVal = m_path.clipped();
        return;
    }
    int row = 0;
    // The loop stops at the first fixed drive, because row is then no longer 0.
    for (int candidate = 1; candidate <= DriveList.QueueCount() && row == 0; ++candidate) {
        DriveList.GetQueueEntry(candidate);
        if (DriveList.buffer().DRIVETYPE == DriveFixed) {
            row = candidate;
        }
    }
    if (row == 0) {
        row = DriveList.QueueCount();
    }
    highlightDrive(row);
    // For row > 0 the buffer still holds that row's entry, loaded by the search loop or by
    // highlightDrive's GetQueueEntry.
    RetVal = row > 0 ? asDirectory(DriveList.buffer().DRIVE) : Root;
}

void DirectoryPicker::highlightDrive(int row)
{
    // Row 0, or a row the queue cannot fetch (a nonzero result), leaves both m_driveRow and the
    // highlight as they were.
    if (row < 1 || DriveList.GetQueueEntry(row) != 0) {
        return;
    }
    m_driveRow = row;
    // Highlighted only: the focus stays where it is, so no keystroke meant for the tree reaches it.
    SetProperty(SelectDirectory_ui::LISTDRIVES, Prop::Selected, row);
}

// The tree is rebuilt from RetVal alone: row 1 is the current directory with the open icon at
// level 1, followed by its subdirectories, sorted, with the closed icon at level 2. For example,
// "/home/" gives "/home", then "a", then "b".
void DirectoryPicker::FillDirectories()
{
    SubdirectoryNames.FreeQueueEntries();
    DirectoryList.FreeQueueEntries();

    const QString shown = RetVal.text();
    DirectoryList.buffer() = DirectoryRecord{withoutFinalSeparator(shown), OpenFolderIcon, 1};
    DirectoryList.AppendQueueEntry();

    // An unreadable directory, or a drive without its medium, shows only the first row.
    if (const auto entries = CurrentHost().listDirectory(shown)) {
        for (const DirectoryEntry& entry : *entries) {
            // The "." and ".." entries are skipped; going up is row 1's job.
            if (entry.isDirectory() && entry.name != u"." && entry.name != u"..") {
                SubdirectoryNames.buffer().NAME = entry.name;
                SubdirectoryNames.AppendQueueEntry();
            }
        }
    }
    // Names keep their case: upper-cased they would name other directories, or none.
    SubdirectoryNames.SortQueueByFields(&SubdirectoryRecord::NAME);
    for (int row = 1; row <= SubdirectoryNames.QueueCount(); ++row) {
        SubdirectoryNames.GetQueueEntry(row);
        DirectoryList.buffer() = DirectoryRecord{SubdirectoryNames.buffer().NAME, ClosedFolderIcon, 2};
        DirectoryList.AppendQueueEntry();
    }
    DisplayControls();
    // The Home key is queued, so the event loop handles it after this refill has returned.
    QueueKeystroke(Key::Home);
}

// Reads the drive buffer as last loaded. An ICON outside 1 to 5, such as 0, clears the picture.
void DirectoryPicker::ShowDriveIcon()
{
    const LONG icon = DriveList.buffer().ICON;
    const bool known = icon >= 1 && icon <= LONG(DriveIcons.size());
    SetProperty(SelectDirectory_ui::IMAGE1, Prop::Text, known ? DriveIcons[std::size_t(icon - 1)] : QString());
}

void DirectoryPicker::openSelectedRow()
{
    // Row 1 moves up a level and any other row moves down into it. From "/home/user/", row 1 gives
    // "/home/" (everything up to and including the last "/" of "/home/user"), while at "/" it
    // stays at "/". A row named "docs" gives "/home/user/docs/".
    const int row = ListChoice(SelectDirectory_ui::LISTDIRS);
    if (DirectoryList.GetQueueEntry(row) != 0) {
        return;
    }
    const QString shown = RetVal.text();
    if (row == 1) {
        if (shown != Root) {
            const QString parent = withoutFinalSeparator(shown);
            RetVal = parent.left(parent.lastIndexOf(u'/') + 1);
        }
    } else {
        const QString below = shown + DirectoryList.buffer().NAME + u'/';
        // A path the caller's variable cannot hold is not entered, rather than cut into another one.
        if (below.size() > RetValText::capacity()) {
            return;
        }
        RetVal = below;
    }
    FillDirectories();
}

void DirectoryPicker::chooseDrive()
{
    // Switching drives starts at the drive's root and moves the focus to the tree.
    const int row = ListChoice(SelectDirectory_ui::LISTDRIVES);
    if (DriveList.GetQueueEntry(row) != 0) {
        return;
    }
    m_driveRow = row;
    RetVal = asDirectory(DriveList.buffer().DRIVE);
    ShowDriveIcon();
    FillDirectories();
    SelectControl(SelectDirectory_ui::LISTDIRS);
}

void DirectoryPicker::handleEvent()
{
    switch (CurrentEvent()) {
    case Event::OpenWindow:
        // Loads the highlighted drive's row so that ShowDriveIcon reads its icon, then selects the
        // tree's first row.
        DriveList.GetQueueEntry(m_driveRow);
        ShowDriveIcon();
        SelectControl(SelectDirectory_ui::LISTDIRS, 1);
        break;
    case Event::AlertKey:
        if (EventControl() == SelectDirectory_ui::LISTDIRS) {
            openSelectedRow();
        }
        break;
    case Event::NewSelection:
        // A drop-down list reports its choice as a new selection.
        if (EventControl() == SelectDirectory_ui::LISTDRIVES) {
            chooseDrive();
        }
        break;
    case Event::Accepted:
        switch (AcceptedControl()) {
        case SelectDirectory_ui::LISTDRIVES:
            chooseDrive();
            break;
        case SelectDirectory_ui::OKBUTTON:
            // The flag is set before the close is queued, so run copies RetVal back once the loop
            // ends.
            SelectDirectoryOk = 1;
            QueueEvent(Event::CloseWindow);
            break;
        case SelectDirectory_ui::CANCELBUTTON:
            QueueEvent(Event::CloseWindow);
            break;
        case SelectDirectory_ui::PREVDIRBUTTON:
            // The button selects row 1 and sends the tree an AlertKey, which openSelectedRow
            // handles as a move up one level.
            SelectControl(SelectDirectory_ui::LISTDIRS, 1);
            QueueEvent(Event::AlertKey, SelectDirectory_ui::LISTDIRS);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace

// The picker and its queues exist only for this call.
void SelectDirectory(FixedText<256>& path, LONG y)
{
    DirectoryPicker(path).run(y);
}
