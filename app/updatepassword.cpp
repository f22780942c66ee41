/*
 * Runs the record form for one password entry on the calling thread. Before the window opens, the
 * controller fills the username and password drop lists from the usernames and passlist tables,
 * then binds the form's controls to the PAS record. Before each refresh, the typed username and
 * password are looked up in their tables. On OK, or on a save the framework starts, a username or
 * password not yet listed joins its list and is added to its table. The form's own buttons copy to
 * and paste from the clipboard, pick the date from a calendar, and start a single-record print on
 * another thread.
 */
#include "app/updatepassword.h"

#include "app/browsepassword.h"
#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/dictionary.h"
#include "data/passlistrecord.h"
#include "data/passwordrecord.h"
#include "data/programglobals.h"
#include "data/usernamesrecord.h"
#include "platform/framework/datepicker.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/singlelinetext.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowoperations.h"
#include "windows/updatepassword_ui.h"

#include <optional>
#include <tuple>

namespace {

namespace ui = UpdatePassword_ui;

constexpr int PrintStackSize = 25000;
constexpr int RestoreFieldKey = Key::Ctrl | Key::Apostrophe; // 734

struct UserNameChoice
{
    FixedText<40> USERNAME;
    static constexpr auto queueFields = std::tuple{&UserNameChoice::USERNAME};
};

struct PasswordChoice
{
    FixedText<40> PASSWORD;
    static constexpr auto queueFields = std::tuple{&PasswordChoice::PASSWORD};
};

// The thread's history of the last completed entry, blank until one completes.
RecordValues& PasswordHistory()
{
    // Being thread_local, the history lives as long as the thread, not the controller, so it lasts
    // between forms opened on the same thread.
    thread_local RecordValues history;
    return history;
}

// Every remembered value of a table into a sorted choice list.
template <class Choice, int N>
void fillChoices(TableAccess* table, Queue<Choice>& choices, FixedText<40> Choice::*field, const FixedText<N>& value)
{
    // A missing table, one that fails to open, or one that cannot be set to its start adds
    // nothing, and the list is left as it was.
    if (!table || table->UseFile(FileUsage::OpenNow) != ErrorLevel::Benign || !table->FILE->SetFileStart()) {
        return;
    }
    // value is a const reference to the table's record field, so each pass reads that field as the
    // latest Next left it.
    while (table->Next() == ErrorLevel::Benign) {
        choices.buffer().*field = value;
        choices.AppendQueueEntry();
    }
    // Sorted once after loading; remember then inserts by the same key, which keeps this order.
    choices.SortQueueByFields(field);
}

// A value not yet in the list joins it and its table; a blank value is a value like any other.
template <class Choice, int N>
void remember(TableAccess* table, Queue<Choice>& choices, FixedText<40> Choice::*field, FixedText<N>& tableField,
              const FixedText<40>& value)
{
    // The value goes into the queue buffer first, because both the keyed lookup and the keyed
    // insert below take their key from there.
    choices.buffer().*field = value;
    // A value already listed changes neither the list nor the table, so this path never adds it to
    // the table twice.
    if (choices.GetQueueByKey(field) != QueueEntryNotFound) {
        return;
    }
    choices.InsertQueueEntryByKey(field);
    // tableField is the table's own record field, so AddRecord writes this value.
    tableField = value;
    // Not reported when it fails: the value stays offered until the form closes.
    if (table && table->UseFile(FileUsage::OpenNow) == ErrorLevel::Benign) {
        table->FILE->AddRecord();
    }
}

class UpdatePasswordController : public FrameController
{
public:
    UpdatePasswordController(Window window, const FrameValues& values) : FrameController(std::move(window), values)
    {
        m_datePicker.FIRSTWEEKDAY = 7;
        m_datePicker.COLORSUNDAY = 0xFF;
        m_datePicker.COLORSATURDAY = 0xFF;
        m_datePicker.COLOROTHER = 0;
        m_datePicker.COLORHOLIDAY = 0x8000;
        // Starts at 0 and is set to 1 only when the calendar button opens the picker.
        m_datePicker.SELECTONCLOSE = 0;
        m_datePicker.RIGHTALIGNMENT = 0;
    }

    void RunEventLoop() override;
    void Refresh(int force = 0) override;
    int HandleAccepted() override;
    int SaveNewAction() override;
    int SaveChangedAction() override;

protected:
    int setUpBeforeOpening() override;
    void setUpAfterOpening() override;

private:
    void rememberValues();
    void copyFrom(const FixedText<40>& field);
    void pasteInto(FixedText<40>& field, int control);
    void startPrint();

    Queue<UserNameChoice> m_userNameChoices;
    Queue<PasswordChoice> m_passwordChoices;
    DatePicker m_datePicker;
    CString<40> m_windowTitle;
};

int UpdatePasswordController::setUpBeforeOpening()
{
    // Opening the Password table opens the usernames and passlist tables with it.
    if (const int result = FrameController::setUpBeforeOpening(); result != 0) {
        return result;
    }
    fillChoices(AccessUsernames, m_userNameChoices, &UserNameChoice::USERNAME, USE.USERNAME);
    fillChoices(AccessPasslist, m_passwordChoices, &PasswordChoice::PASSWORD, PLIST.PASSWORD);

    HISTORYKEY = RestoreFieldKey;
    AddHistoryBuffer(passwordLayout(), PasswordHistory());
    // Each pair ties a form control to a field number of the password layout; no control takes
    // field 4.
    constexpr std::pair<int, int> historyFields[] = {
        {ui::PAS_COMPANY, 1}, {ui::PAS_PRODUCT, 2},  {ui::PAS_DATE, 3},
        {ui::PAS_VERSION, 5}, {ui::PAS_USERNAME, 6}, {ui::PAS_PASSWORDREG, 7},
        {ui::PAS_NOPRINT, 8}, {ui::PAS_CONTACT, 9},  {ui::PAS_NOTES, 10}};
    for (const auto& [control, field] : historyFields) {
        AddHistoryField(control, field);
    }
    AddSavedFile(AccessPassword);
    AddButtonAction(ui::CANCEL, Response::Cancelled);
    PRIMARY = RelatePassword;
    CHANGEACTION = 2;
    OKCONTROL = ui::OK;
    return PrepareRequest();
}

void UpdatePasswordController::setUpAfterOpening()
{
    // The username and password controls each get both the record field they edit and their drop
    // list.
    Bind(ui::PAS_COMPANY, PAS.COMPANY);
    Bind(ui::PAS_PRODUCT, PAS.PRODUCT);
    Bind(ui::PAS_DATE, PAS.DATE);
    Bind(ui::PAS_VERSION, PAS.VERSION);
    Bind(ui::PAS_USERNAME, PAS.USERNAME);
    BindQueue(ui::PAS_USERNAME, m_userNameChoices);
    Bind(ui::PAS_PASSWORDREG, PAS.PASSWORDREG);
    BindQueue(ui::PAS_PASSWORDREG, m_passwordChoices);
    Bind(ui::PAS_NOPRINT, PAS.NOPRINT);
    Bind(ui::PAS_CONTACT, PAS.CONTACT);
    Bind(ui::PAS_NOTES, PAS.NOTES);
}

void UpdatePasswordController::RunEventLoop()
{
    // Any other request leaves the title blank, and the blank title is still set.
    if (REQUEST == Request::Insert) {
        m_windowTitle = "Adding a Password Record";
    } else if (REQUEST == Request::Change) {
        m_windowTitle = "Changing a Password Record";
    }
    SetProperty(0, Prop::Text, m_windowTitle.clipped());
    FrameController::RunEventLoop();
}

void UpdatePasswordController::Refresh(int force)
{
    // force accumulates into FORCEDRESET; the calendar passes 1 and the print path passes 0.
    FORCEDRESET += force;
    // Lookups run only while AcceptAll is empty or "0". Each copies the typed value into its
    // table's key field and fetches by that key.
    if (GetProperty(0, Prop::AcceptAll).isEmpty() || GetProperty(0, Prop::AcceptAll) == QStringLiteral("0")) {
        USE.USERNAME = PAS.USERNAME;
        AccessUsernames->FetchLookup(QStringLiteral("USE:USERNAMEKEY"));
        PLIST.PASSWORD = PAS.PASSWORDREG;
        AccessPasslist->FetchLookup(QStringLiteral("PLIST:PASSWORDKEY"));
    }
    FrameController::Refresh(force);
}

void UpdatePasswordController::rememberValues()
{
    // A value is added only when it is not already listed, so running this on OK and again on the
    // save that follows adds nothing twice.
    remember(AccessUsernames, m_userNameChoices, &UserNameChoice::USERNAME, USE.USERNAME, PAS.USERNAME);
    remember(AccessPasslist, m_passwordChoices, &PasswordChoice::PASSWORD, PLIST.PASSWORD, PAS.PASSWORDREG);
}

// "Yes" in the framework's "Save Record" question saves without passing through OK, yet saves as OK
// does: the values are remembered here too (after an OK they are remembered already).
int UpdatePasswordController::SaveNewAction()
{
    rememberValues();
    return FrameController::SaveNewAction();
}

int UpdatePasswordController::SaveChangedAction()
{
    rememberValues();
    return FrameController::SaveChangedAction();
}

void UpdatePasswordController::copyFrom(const FixedText<40>& field)
{
    // The screen is read first, so the copy holds what is typed rather than the record as last
    // loaded.
    UpdateFromScreen();
    SetClipboardText(field.text()); // trailing blanks dropped; a blank field empties the clipboard
}

void UpdatePasswordController::pasteInto(FixedText<40>& field, int control)
{
    UpdateFromScreen();
    // The screen is read before this line, so other typed fields survive, and only the pasted
    // control is redisplayed.
    field = SingleLineText(GetClipboardContents()); // cut to the field's 40 characters
    DisplayControls(control);
}

void UpdatePasswordController::startPrint()
{
    UpdateFromScreen();
    StartThread(Printsingle2Procedure, PrintStackSize);
    Refresh(0);
    // Seen by the report: a started thread runs only once this one next waits for events.
    GLO.PRINTRECORDID = PAS.RECORDID;
}

int UpdatePasswordController::HandleAccepted()
{
    // The base handles the event first, and its result is returned unchanged whatever the cases
    // below do.
    const int result = FrameController::HandleAccepted();
    switch (AcceptedControl()) {
    case ui::CALENDAR:
        // Typed fields are read before the picker opens, so the Refresh below does not lose them.
        UpdateFromScreen();
        m_datePicker.SELECTONCLOSE = 1;
        // Only an answer of 1 takes the picked date; otherwise PAS.DATE keeps its value.
        if (m_datePicker.Ask(QStringLiteral("Select a Date"), PAS.DATE) == 1) {
            PAS.DATE = m_datePicker.DATE;
            DisplayControls(ui::PAS_DATE);
        }
        Refresh(1);
        break;
    case ui::COPYTO:
        copyFrom(PAS.USERNAME);
        break;
    case ui::PASTE:
        pasteInto(PAS.USERNAME, ui::PAS_USERNAME);
        break;
    case ui::COPYPW:
        copyFrom(PAS.PASSWORDREG);
        break;
    case ui::PASTEPW:
        pasteInto(PAS.PASSWORDREG, ui::PAS_PASSWORDREG);
        break;
    case ui::OK:
        // The screen is read first, so the typed username and password, not the loaded ones, join
        // the lists.
        UpdateFromScreen();
        rememberValues();
        break;
    case ui::PRINTRECORD:
        startPrint();
        break;
    default:
        break;
    }
    return result;
}

} // namespace

// Builds the window from the UpdatePassword frame values and runs the controller on the calling
// thread.
void UpdatePassword()
{
    RunWindowProcedure<UpdatePasswordController>(frames::UpdatePassword);
}
