/*
 * Drives the program's main frame on top of FrameController, run by Main through
 * RunWindowProcedure. Main owns the tray icon for the whole run and lends it by reference. The
 * controller sets the icon up once the font is applied, passes it each non-null event and turns
 * its session-end notice into a CloseDown event. Opening the window reads the config record and
 * runs the password check, and GLO.LOCKED then decides whether the entry menus are enabled. Menu
 * and toolbar choices start other procedures or threads, or switch styling in place.
 */
#include "app/mainframe.h"

#include "app/checkdatafile.h"
#include "app/checkpassword.h"
#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/setpass.h"
#include "app/startedprocedures.h"
#include "app/windowprocedure.h"
#include "appearance/styleengine.h"
#include "data/configrecord.h"
#include "data/dictionary.h"
#include "data/programglobals.h"
#include "desktop/trayicon.h"
#include "platform/filedriver/fileerror.h"
#include "platform/framework/errorreporter.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "windows/main_ui.h"

#include <QScopeGuard>

namespace {

// Overwritten first, so that what was copied is gone from the clipboard's history as well.
const QString ClipboardWipe = QStringLiteral("ffffffffffffffffxxxxxxxxxxxxxxxxxxxxffffffffffffffffffffff");

// Holds only a reference to the tray; everything else comes from FrameController and the frame's
// values.
class MainController : public FrameController
{
public:
    // The tray belongs to Main and is killed only after RunWindowProcedure returns, so the
    // reference stays valid for the controller's whole life.
    MainController(Window window, const FrameValues& values, TrayIcon& tray)
        : FrameController(std::move(window), values), m_tray(tray)
    {}

    int HandleAccepted() override;
    int HandleEvent() override;
    int HandleNotify(int code, int thread, long long parameter) override;
    int HandleWindowEvent() override;

protected:
    void setUpAfterFont() override;
    void setUpAfterStyle() override;

private:
    void checkPassword();
    void showHelpContents();
    void acceptMenu(int control);
    void acceptToolbar(int control);
    void setStyling(bool on);

    TrayIcon& m_tray;
};

void MainController::setUpAfterFont()
{
    // Runs after the window is open and its font applied, so the tray icon is tied to a live
    // window, with the text "Passwords".
    m_tray.Init(window(), 0, 1, GetProperty(0, Prop::Icon), QStringLiteral("Passwords"), 0);
}

void MainController::setUpAfterStyle()
{
    SetProperty(0, Prop::Buffer, 1);
}

int MainController::HandleEvent()
{
    // The tray sees each event except Event::Null before the frame's own handling.
    if (CurrentEvent() != Event::Null) {
        m_tray.TakeEvent();
    }
    return FrameController::HandleEvent();
}

int MainController::HandleNotify(int code, int thread, long long parameter)
{
    // Queuing CloseDown instead of closing here sends the session end through HandleWindowEvent,
    // so the clipboard is wiped as on a normal close.
    if (code == TrayIcon::TraySessionEnd) {
        QueueEvent(Event::CloseDown);
    }
    return FrameController::HandleNotify(code, thread, parameter);
}

int MainController::HandleWindowEvent()
{
    const int event = CurrentEvent();
    // Wiped before the base handles the close, both for the close box and for the session end.
    if (event == Event::CloseWindow || event == Event::CloseDown) {
        SetClipboardText(ClipboardWipe);
        SetClipboardText(QString());
    }
    const int result = FrameController::HandleWindowEvent();
    // Checked only after the base has handled the opening, so the frame is up before the password
    // check runs.
    if (event == Event::OpenWindow) {
        checkPassword();
    }
    return result;
}

void MainController::checkPassword()
{
    // The first (only) record; an empty table leaves the cleared buffer: unprotected, no password.
    // Whether the entries are locked is in that record: one that cannot be read never counts as
    // unprotected. The program says so and ends, as for a data file it cannot open.
    AccessConfig->Open();
    // Positions at the start so that Next reads the first record.
    AccessConfig->FILE->SetFileStart();
    ErrorReporter* errors = AccessConfig->errors();
    if (errors != nullptr) {
        // While the record is read a read failure is fatal; the guard below sets it back to Notify
        // on each way out of this method, the early return included.
        errors->setLevel(Msg::ReadFailed, ErrorLevel::Fatal);
    }
    const auto readAsUsual = qScopeGuard([errors] {
        if (errors != nullptr) {
            errors->setLevel(Msg::ReadFailed, ErrorLevel::Notify);
        }
    });
    // An empty table answers RecordNotAvailableError and the check carries on; any other failure
    // ends the program.
    if (AccessConfig->Next() != ErrorLevel::Benign && ErrorCode() != RecordNotAvailableError) {
        AbortProgram(ExitCode::FatalError);
    }
    AccessConfig->Close();

    TakeConfigRecord();
    // Locked before the data-file thread starts and before the check, so only a check that clears
    // it opens the entries.
    GLO.LOCKED = 1;
    StartThread(CheckDataFile, DefaultStack);

    checkpassword();
    if (GLO.LOCKED != 0) {
        return; // the records stay out of reach for the rest of the run
    }
    EnableControls(Main_ui::BROWSEMENU);
    EnableControls(Main_ui::REPORT);
    EnableControls(Main_ui::FILESETUPPASSWORDS);
    // A passed check also opens the browse at once.
    StartProcedure(BrowsePasswordProcedure, DefaultStack);
}

int MainController::HandleAccepted()
{
    // Menu choices act before the base handles the accept and toolbar buttons after it; an id
    // matching neither switch does nothing here.
    const int control = AcceptedControl();
    acceptMenu(control);
    const int result = FrameController::HandleAccepted();
    acceptToolbar(control);
    return result;
}

void MainController::acceptMenu(int control)
{
    switch (control) {
    case Main_ui::FILESETUPPASSWORDS:
        // The only choice in either switch started with StartThread rather than StartProcedure.
        StartThread(setpass, WindowStack);
        break;
    case Main_ui::BROWSEPASSWORD:
        StartProcedure(BrowsePasswordProcedure, BrowseStack);
        break;
    case Main_ui::REPORTPRINTALLRECORDS:
        StartProcedure(PrintallProcedure, WindowStack);
        break;
    case Main_ui::REPORTPRINTBYCOMPANY:
        StartProcedure(printbycompanyProcedure, WindowStack);
        break;
    case Main_ui::STYLESMYCHOOSESTYLE:
        StartProcedure(mychoosestyleProcedure, WindowStack);
        break;
    case Main_ui::STYLESDEACTIVATESTYLES:
        setStyling(false);
        break;
    case Main_ui::STYLESREACTIVATESTYLES:
        setStyling(true);
        break;
    case Main_ui::STYLESMYCHANGEDEFAULTFONT:
        StartProcedure(changefontProcedure, WindowStack);
        break;
    case Main_ui::HELPCONTENTS:
        showHelpContents();
        break;
    case Main_ui::HELPABOUT:
        StartProcedure(AboutProcedure, WindowStack);
        break;
    default:
        break;
    }
}

void MainController::acceptToolbar(int control)
{
    switch (control) {
    case Main_ui::BUTTON4:
        StartProcedure(backupProcedure, WindowStack);
        break;
    case Main_ui::BUTTON2:
        showHelpContents();
        break;
    case Main_ui::BUTTON5:
        StartProcedure(makepwProcedure, WindowStack);
        break;
    default:
        break;
    }
}

void MainController::showHelpContents()
{
    // ProcedureHelp exists from the end of Init until Shutdown; outside that span help does
    // nothing.
    if (ProcedureHelp) {
        ProcedureHelp->ShowContents();
    }
}

// Off lasts until it is switched on again, also across starts; windows already open keep their look.
void MainController::setStyling(bool on)
{
    // Switching on detects the colour depth and loads the basic style set; switching off only sets
    // the depth to 0.
    if (on) {
        GlobalStyle.DetectColorDepth();
        GlobalStyle.LoadStyle(GlobalStyle.BasicSetName());
    } else {
        GlobalStyle.COLORDEPTH = 0;
    }
    // The same "password" section the styling start reads, which is how the choice carries over to
    // the next run.
    WriteIniString(QStringLiteral("password"), QStringLiteral("Enabled"),
                   on ? QStringLiteral("1") : QStringLiteral("0"), QString());
    // Re-applied to this frame only.
    ApplyStyle(StyleEngine::FrameKind);
}

} // namespace

void Main()
{
    // Constructed before the window runs and killed after it returns, so the controller's
    // reference is valid throughout.
    TrayIcon MainTrayIcon;
    MainTrayIcon.Construct();
    RunWindowProcedure<MainController>(frames::Main, MainTrayIcon);
    MainTrayIcon.Kill();
}
