/*
 * Drives the backup window: its directory field is bound to the shared GLO.BACKUPNAME and its
 * result line to a local text. The directory gets a final separator at setup and again before each
 * copy, so a copy's target is the directory plus the file name. The directory button takes the
 * field from the screen, opens the picker level with the button and shows the choice. OK copies
 * the data file there through the file driver and writes one of four outcome messages; Close
 * completes the window.
 */
#include "app/backup.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/selectdirectory.h"
#include "app/windowprocedure.h"
#include "data/programglobals.h"
#include "data/threadfiles.h"
#include "platform/filedriver/copydatafile.h"
#include "platform/filedriver/fileerror.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/propertynumbers.h"
#include "windows/backup_ui.h"

namespace {

const QString DataFileName = QStringLiteral("passwrd.tps");

bool endsWithSeparator(QStringView path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

// A directory typed without a final separator gets one; a blank one becomes the root.
void giveFinalSeparator(FixedText<256>& directory)
{
    const QString clipped = directory.clipped();
    if (!endsWithSeparator(clipped)) {
        directory = clipped + u'/';
    }
}

// Any error besides a missing path or file gets the open-file message; the longest text, 48
// characters, fits the 50 of RESULTS.
QString resultOf(bool copied)
{
    if (copied) {
        return QStringLiteral("Copy completed Successfully");
    }
    switch (ErrorCode()) {
    case PathNotFoundError:
        return QStringLiteral("Path not found");
    case FileNotFoundError:
        return QStringLiteral("File not found");
    default:
        return QStringLiteral("File is open. You must copy to another directory");
    }
}

class BackupController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;

protected:
    int setUpBeforeOpening() override;

private:
    void pickDirectory();
    void copy();

    struct
    {
        FixedText<50> RESULTS;
    } LOC;
};

int BackupController::setUpBeforeOpening()
{
    Bind(backup_ui::GLO_BACKUPNAME, GLO.BACKUPNAME);
    Bind(backup_ui::LOC_RESULTS, LOC.RESULTS);
    AddButtonAction(backup_ui::CLOSE, Response::Completed);
    giveFinalSeparator(GLO.BACKUPNAME);
    return FrameController::setUpBeforeOpening();
}

// The frame's own result is returned whichever button was pressed.
int BackupController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    switch (AcceptedControl()) {
    case backup_ui::DIRECTORYBUTTON:
        pickDirectory();
        break;
    case backup_ui::OKBUTTON:
        copy();
        break;
    default:
        break;
    }
    return result;
}

void BackupController::pickDirectory()
{
    UpdateFromScreen();
    // Screen height for the picker is the window's Ypos plus the button's, e.g. 120 + 35 = 155.
    const LONG y = NumberFromText(GetProperty(0, Prop::Ypos)) +
                   NumberFromText(GetProperty(backup_ui::DIRECTORYBUTTON, Prop::Ypos));
    SelectDirectory(GLO.BACKUPNAME, y);
    DisplayControls(backup_ui::GLO_BACKUPNAME);
}

void BackupController::copy()
{
    // The typed text reaches GLO.BACKUPNAME first, so a directory typed but not yet accepted is
    // the one used; e.g. "D:\save" becomes "D:\save/" before passwrd.tps is appended.
    UpdateFromScreen();
    giveFinalSeparator(GLO.BACKUPNAME);
    // Never cut: a shortened name would put the copy into some other file.
    const QString BackupTarget = NativePath(GLO.BACKUPNAME.clipped()) + DataFileName;
    // Through the driver, so that what still sits in the journal is in the copy too.
    LOC.RESULTS = resultOf(CopyDataFile(DataFileName, BackupTarget, OwnerPassword));
}

} // namespace

void backup()
{
    RunWindowProcedure<BackupController>(frames::backup);
}
