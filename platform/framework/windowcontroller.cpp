/*
 * Drives one window procedure from open to close: Run calls Init, loops on AcceptEvents and
 * HandleEvent, then calls Shutdown and answers RESPONSE. HandleEvent offers each event to the
 * registered components first, sends field events to the Handle operations and window events to
 * HandleCompleted, HandleNotify or HandleWindowEvent. For a form on a table, PrepareRequest adds
 * or watches the record, OK accepts every control, the Completed event writes the buffer, and a
 * close with unsaved changes asks whether to save. REQUEST and RESPONSE carry the state these
 * steps share.
 */
#include "platform/framework/windowcontroller.h"

#include "platform/filedriver/fileerror.h"
#include "platform/framework/errorreporter.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/tableaccess.h"
#include "platform/framework/tablerelations.h"
#include "platform/framework/toolbardispatcher.h"
#include "platform/framework/windowcomponent.h"
#include "platform/framework/windowresizer.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>

namespace {

// The retry question after a failed write; the reporter's table has no number for it.
constexpr int RecordUpdateErrorMessage = 150;

// Answers Benign to retry and anything else to give up. Without a reporter it asks the question
// itself, with the file name and the pushed error text filled in. With a reporter it registers the
// message under its own number as a User-level message, then lets the reporter raise it for the
// file, so the reporter's answer decides.
int askRetryAfterFailedWrite(ErrorReporter* errors, const QString& fileName)
{
    const QString title = QStringLiteral("Record Update Error");
    const QString text = QStringLiteral("The record could not be saved to the %File file. Error: %Error.|"
                                        "Do you want to try again?");
    if (!errors) {
        return ShowMessage(QString(text)
                               .replace(QStringLiteral("%File"), fileName)
                               .replace(QStringLiteral("%Error"), PushErrorText()),
                           title, MessageIcon::Question, MessageButton::Yes | MessageButton::No) == MessageButton::Yes
                   ? ErrorLevel::Benign
                   : ErrorLevel::Cancel;
    }
    // The message is registered only when absent, so one the program already added under this
    // number is kept.
    if (!errors->message(RecordUpdateErrorMessage)) {
        errors->addMessage(RecordUpdateErrorMessage, {ErrorLevel::User, title, text});
    }
    return errors->ThrowFile(RecordUpdateErrorMessage, fileName);
}

} // namespace

WindowController::WindowController(Window window) : m_window(std::move(window)) {}

WindowController::~WindowController() = default;

// Stops when AcceptEvents answers false or an operation answers Fatal; Notify and other answers
// only end the current event.
void WindowController::RunEventLoop()
{
    while (AcceptEvents()) {
        if (HandleEvent() == ErrorLevel::Fatal) {
            break;
        }
    }
}

// Clears the shut-down flag so the controller can shut down again after another run, and clears
// RESPONSE so Run can tell that nothing set it.
int WindowController::Init()
{
    m_initialised = true;
    m_shutDown = false;
    RESPONSE = Response::None;
    return ErrorLevel::Benign;
}

int WindowController::Shutdown()
{
    // A second call does nothing and answers Notify, so the window is closed and the components
    // are killed only once.
    if (m_shutDown) {
        return ErrorLevel::Notify;
    }
    m_shutDown = true;
    // A record that InsertAction added is removed unless the window completed with it saved.
    if (m_form.reserved() && RESPONSE != Response::Completed) {
        releaseReservation();
    }
    for (WindowComponent* component : m_components) {
        component->Kill();
    }
    CloseWindowObject(m_window);
    return ErrorLevel::Benign;
}

void WindowController::OnOpened() {}

void WindowController::OpenWindow(Window& window, const Window& /*owner*/)
{
    // Every window opens on the thread that runs its controller, so an owner changes nothing here.
    OpenWindowObject(window);
    // Later property and control calls act on this window.
    SetTarget(window);
    OPENED = 1;
}

void WindowController::PrimeNewRecord()
{
    if (TableAccess* file = m_form.file()) {
        file->PrimeRecord();
    }
}

// Opens the table for use before the request step, then branches on REQUEST; any other request
// answers Benign with no step.
int WindowController::PrepareRequest()
{
    if (TableAccess* file = m_form.file()) {
        file->UseFile(FileUsage::Use);
    }
    switch (REQUEST) {
    case Request::Insert:
        return InsertAction();
    case Request::Change:
        return ChangeAction();
    case Request::Delete:
        return DeleteAction();
    default:
        return ErrorLevel::Benign;
    }
}

void WindowController::Refresh(int force)
{
    // FORCEDRESET adds to the caller's force for one refresh only: with FORCEDRESET 1 and force 0
    // every component gets 1, then it is cleared.
    const int total = FORCEDRESET + force;
    for (WindowComponent* component : m_components) {
        component->Refresh(total);
    }
    DisplayControls();
    FORCEDRESET = 0;
}

void WindowController::RestoreFieldFromHistory(int control)
{
    // Only the restored control is redrawn, and only when the form reports it restored something.
    if (m_form.restoreField(control)) {
        DisplayControls(control);
    }
}

int WindowController::Run()
{
    if (Init() == ErrorLevel::Benign) {
        RunEventLoop();
    }
    // Shutdown runs even when Init failed; a RESPONSE still at None becomes Cancelled, so the
    // caller never gets None.
    Shutdown();
    return RESPONSE != Response::None ? RESPONSE : Response::Cancelled;
}

int WindowController::RunUpdate(int /*number*/, int /*request*/)
{
    return ErrorLevel::Benign;
}

void WindowController::RegisterAlertKeys()
{
    // With no history key set, no control gets an alert key.
    if (HISTORYKEY == 0) {
        return;
    }
    for (int control : m_form.historyControls()) {
        SetProperty(control, Prop::Alrt, QString::number(HISTORYKEY));
    }
}

void WindowController::CloseWithResponse(int response)
{
    // The response is set before the close is queued so that HandleCloseRequest sees it; Completed
    // skips the save question.
    RESPONSE = BYTE(response);
    QueueEvent(Event::CloseWindow);
}

int WindowController::HandleAccepted()
{
    const int control = AcceptedControl();
    if (control == 0) {
        return ErrorLevel::Benign;
    }
    if (control == OKCONTROL && formRequest()) {
        // Every field is taken from the screen first; the record is written when that completes.
        AcceptAllControls();
        return ErrorLevel::Benign;
    }
    // Any other control closes the window with the response given to AddButtonAction; a control
    // with no entry does nothing.
    if (auto it = m_buttonActions.find(control); it != m_buttonActions.end()) {
        CloseWithResponse(it->second);
    }
    return ErrorLevel::Benign;
}

int WindowController::HandleCompleted()
{
    // Only Insert and Change on a form with a table write anything; otherwise Completed is
    // ignored.
    if (!formRequest()) {
        return ErrorLevel::Benign;
    }
    const int result = REQUEST == Request::Insert ? SaveNewAction() : SaveChangedAction();
    // On failure the window stays open with the typed values, and the non-Benign answer goes back
    // to the event loop.
    if (result == ErrorLevel::Benign) {
        // History is stored only after a successful save, so a failed write leaves the previous
        // history in place.
        m_form.storeHistory();
        CloseWithResponse(Response::Completed);
    }
    return result;
}

int WindowController::HandleCloseRequest()
{
    // No question is asked when the window already completed, when the window is not a form
    // request, or when CHANGEACTION is zero.
    if (RESPONSE == Response::Completed || !formRequest() || CHANGEACTION == 0) {
        return ErrorLevel::Benign;
    }
    // Reading the screen first makes typed but not yet accepted values count as changes.
    UpdateFromScreen();
    if (!m_form.changed()) {
        return ErrorLevel::Benign;
    }
    // A close-down from the frame cannot be refused, so it is not offered a Cancel.
    const bool mayStay = CurrentEvent() != Event::CloseDown;
    // A CloseWindow offers Yes, No and Cancel with Cancel as the default; a CloseDown offers Yes
    // and No with Yes as the default.
    const int buttons = MessageButton::Yes | MessageButton::No | (mayStay ? MessageButton::Cancel : 0);
    const int answer =
        ShowMessage(QStringLiteral("Do you want to save the changes to this record?"), QStringLiteral("Save Record"),
                    MessageIcon::Question, buttons, mayStay ? MessageButton::Cancel : MessageButton::Yes);
    if (answer == MessageButton::Yes) {
        const int saved = REQUEST == Request::Insert ? SaveNewAction() : SaveChangedAction();
        if (saved == ErrorLevel::Benign) {
            m_form.storeHistory();
            RESPONSE = Response::Completed;
            return ErrorLevel::Benign;
        }
        // A close-down cannot keep the window, so a failed save drops the changes as Cancelled;
        // otherwise it falls through and the window stays.
        if (!mayStay) {
            RESPONSE = Response::Cancelled;
            return ErrorLevel::Benign;
        }
    } else if (answer == MessageButton::No) {
        RESPONSE = Response::Cancelled;
        return ErrorLevel::Benign;
    }
    // Reached on Cancel, or on a failed save when the window may stay: the close is refused and
    // RESPONSE is cleared so that a later close asks again.
    CancelClose();
    RESPONSE = Response::None;
    return ErrorLevel::Notify;
}

int WindowController::HandleEvent()
{
    // Components see the event in the order they were added; the first one that takes it ends the
    // handling, and Notify tells the loop the event was consumed.
    for (WindowComponent* component : m_components) {
        if (component->TakeEvent() != 0) {
            return ErrorLevel::Notify;
        }
    }
    const int event = CurrentEvent();
    if (event == Event::Null) {
        return ErrorLevel::Benign;
    }
    // A field event goes to its handler and then, unless that answered Fatal, also to
    // HandleFieldEvent; a non-Benign answer from the handler wins over the field one.
    if (!Event::isWindowEvent(event)) {
        int result = ErrorLevel::Benign;
        switch (event) {
        case Event::Accepted:
            result = HandleAccepted();
            break;
        case Event::NewSelection:
            result = HandleNewSelection();
            break;
        case Event::Selected:
            result = HandleSelected();
            break;
        case Event::Rejected:
            result = HandleRejected();
            break;
        case Event::AlertKey:
            // The history key restores a field only when it is pressed on a control registered
            // with AddHistoryField.
            if (HISTORYKEY != 0 && CurrentKeyCode() == HISTORYKEY && m_form.isHistoryControl(EventControl())) {
                RestoreFieldFromHistory(EventControl());
            }
            break;
        default:
            break;
        }
        if (result == ErrorLevel::Fatal) {
            return result;
        }
        const int field = HandleFieldEvent();
        return result != ErrorLevel::Benign ? result : field;
    }
    switch (event) {
    case Event::Completed:
        return HandleCompleted();
    case Event::Notify: {
        int code = 0;
        int thread = 0;
        long long parameter = 0;
        // Fills in the code, thread and parameter that HandleNotify receives.
        ReadNotification(code, thread, parameter);
        return HandleNotify(code, thread, parameter);
    }
    default:
        return HandleWindowEvent();
    }
}

// These hooks answer Benign, so the base class consumes no event of its own; a derived window
// overrides the ones it needs.
int WindowController::HandleFieldEvent()
{
    return ErrorLevel::Benign;
}

int WindowController::HandleNewSelection()
{
    return ErrorLevel::Benign;
}

int WindowController::HandleNotify(int /*code*/, int /*thread*/, long long /*parameter*/)
{
    return ErrorLevel::Benign;
}

int WindowController::HandleRejected()
{
    return ErrorLevel::Benign;
}

int WindowController::HandleSelected()
{
    return ErrorLevel::Benign;
}

int WindowController::HandleWindowEvent()
{
    switch (CurrentEvent()) {
    case Event::OpenWindow:
        // A zero FIRSTFIELD leaves the selection where the window opened it.
        if (FIRSTFIELD != 0) {
            SelectControl(FIRSTFIELD);
        }
        OnOpened();
        return ErrorLevel::Benign;
    case Event::CloseWindow:
    case Event::CloseDown:
        return HandleCloseRequest();
    default:
        return ErrorLevel::Benign;
    }
}

// The :: qualifier reaches the runtime's update rather than this method; each component then reads
// its own screen state.
void WindowController::UpdateFromScreen()
{
    ::UpdateFromScreen();
    for (WindowComponent* component : m_components) {
        component->UpdateFromScreen();
    }
}

void WindowController::SetControlDisabled(int control, int disabled)
{
    if (disabled != 0) {
        DisableControls(control);
    } else {
        EnableControls(control);
    }
}

int WindowController::InsertAction()
{
    TableAccess* file = m_form.file();
    if (!file) {
        return ErrorLevel::Benign;
    }
    PrimeNewRecord();
    // The record is added at once so that it gets its number; a cancel releases it, and should the
    // program end before either, the next open of the file removes it.
    const int added = file->Insert(true);
    // A failed add cancels the request and answers Notify.
    if (added != ErrorLevel::Benign) {
        RESPONSE = Response::Cancelled;
        return ErrorLevel::Notify;
    }
    // SaveNewAction later writes at this reserved position; the saved copy makes the form read as
    // unchanged until the user types.
    m_form.reserve(file->FILE->position());
    m_form.keepSavedCopy();
    return ErrorLevel::Benign;
}

int WindowController::ChangeAction()
{
    TableAccess* file = m_form.file();
    if (!file) {
        return ErrorLevel::Benign;
    }
    file->UseFile(FileUsage::OpenNow);
    // The record in the buffer is the current one: a write later fails when another thread changed it.
    file->FILE->WatchRecord();
    // The snapshot against which changed() is judged later.
    m_form.keepSavedCopy();
    return ErrorLevel::Benign;
}

int WindowController::DeleteAction()
{
    const int answer =
        ShowMessage(QStringLiteral("Are you sure you want to delete the highlighted record?"),
                    QStringLiteral("Confirm Delete"), MessageIcon::Question, MessageButton::Yes | MessageButton::No);
    // RESPONSE stays Cancelled unless a confirmed delete succeeds.
    RESPONSE = Response::Cancelled;
    if (answer == MessageButton::Yes) {
        TableAccess* file = m_form.file();
        // Deletes through the primary relations when there are any, else the table's current
        // record; with neither it fails with Notify.
        const int deleted = PRIMARY ? PRIMARY->Delete() : file ? file->DeleteCurrent() : ErrorLevel::Notify;
        if (deleted == ErrorLevel::Benign) {
            RESPONSE = Response::Completed;
        }
    }
    // The window never opens for a delete.
    return ErrorLevel::Notify;
}

int WindowController::SaveChangedAction()
{
    // An unchanged form writes nothing and counts as saved.
    if (!m_form.changed()) {
        return ErrorLevel::Benign;
    }
    return writeRecord(false) ? ErrorLevel::Benign : ErrorLevel::Notify;
}

int WindowController::SaveNewAction()
{
    if (!m_form.changed()) {
        return ErrorLevel::Benign; // the reserved record already holds what the form shows
    }
    return writeRecord(true) ? ErrorLevel::Benign : ErrorLevel::Notify;
}

void WindowController::AddToolbar(ToolbarDispatcher* toolbar)
{
    // The toolbar is kept for the accessor and also added as a component so that it sees events
    // first.
    m_toolbar = toolbar;
    AddComponent(toolbar);
}

void WindowController::SetResizer(WindowResizer* resizer)
{
    m_resizer = resizer;
    AddComponent(resizer);
}

void WindowController::AddComponent(WindowComponent* component)
{
    // Null and duplicate components are ignored, so each component gets every event and refresh
    // once.
    if (component && std::find(m_components.begin(), m_components.end(), component) == m_components.end()) {
        m_components.push_back(component);
    }
}

void WindowController::AddButtonAction(int control, int response)
{
    // A second call for the same control replaces its response.
    m_buttonActions[control] = response;
}

void WindowController::AddSavedFile(TableAccess* file)
{
    m_form.setFile(file);
}

void WindowController::AddHistoryBuffer(const RecordLayout& layout, RecordValues& history)
{
    m_form.setHistory(layout, history);
}

void WindowController::AddHistoryField(int control, int field)
{
    m_form.addHistoryField(control, field);
}

bool WindowController::formRequest() const
{
    return m_form.file() && (REQUEST == Request::Insert || REQUEST == Request::Change);
}

bool WindowController::writeRecord(bool insert)
{
    // Its callers here reach it only after formRequest has confirmed a table.
    TableAccess& file = *m_form.file();
    // Loops until the write succeeds, the record proves changed by another thread, or the retry
    // question is refused.
    for (;;) {
        if (putInFrame(insert)) {
            m_form.keepSavedCopy();
            return true;
        }
        if (ErrorCode() == RecordChangedError) {
            // Nothing is written; the form keeps what the user typed, and a second OK writes it
            // over the other change knowingly.
            if (ERRORS) {
                ERRORS->ThrowFile(Msg::RecordChanged, file.FILENAMEVALUE);
            } else {
                ShowMessage(QStringLiteral("Another user changed this record."),
                            QStringLiteral("Record Was Not Updated"));
            }
            rearmAfterChange();
            return false;
        }
        if (askRetryAfterFailedWrite(ERRORS, file.FILENAMEVALUE) != ErrorLevel::Benign) {
            return false;
        }
    }
}

// For an insert the table is first set to the reserved record; the write is framed in a
// transaction when the primary relations have USELOGOUT set.
bool WindowController::putInFrame(bool insert)
{
    TableFile& table = *m_form.file()->FILE;
    if (insert && !table.SetFilePosition(*m_form.reserved())) {
        return false;
    }
    const bool framed = PRIMARY && PRIMARY->USELOGOUT != 0;
    if (framed && !table.beginTransaction()) {
        return false;
    }
    // Without a frame PutRecord alone decides; with one, the commit must also succeed.
    if (table.PutRecord() && (!framed || table.commit())) {
        return true;
    }
    if (framed) {
        // The rollback must not hide why the write failed.
        const int code = ErrorCode();
        const QString fileName = PushErrorFileName();
        table.rollback();
        setFileError(code, fileName);
    }
    return false;
}

// Rereads the record another thread changed and watches it again, then puts back what the user
// typed: the saved copy now matches the stored record, so changed() still holds and a second OK
// writes over it.
void WindowController::rearmAfterChange()
{
    TableFile& table = *m_form.file()->FILE;
    const RecordValues typed = m_form.values();
    const qint64 position = table.position();
    // Position 0 or a failed read leaves the old watch and saved copy in place.
    if (position > 0 && table.readPosition(position)) {
        table.WatchRecord();
        m_form.keepSavedCopy();
    }
    m_form.setValues(typed);
}

// Removes the record InsertAction added, through the primary relations when present; the
// reservation is dropped even when the record cannot be read.
void WindowController::releaseReservation()
{
    TableAccess* file = m_form.file();
    if (file && file->FILE->readPosition(*m_form.reserved())) {
        if (PRIMARY) {
            PRIMARY->Delete();
        } else {
            file->DeleteCurrent();
        }
    }
    m_form.dropReservation();
}
