#pragma once
// The controller of one window procedure: it opens the window, runs its event loop and hands each
// event to the operation that serves it; a window procedure derives from it and overrides the
// operations it adds steps to (each override calls the one it replaces). It also carries the
// record form's support: a request prepared on the primary table, OK writing the record, the
// questions before a delete and before changes are thrown away, and the field history.
//
// The operations answer 0 to go on, ErrorLevel::Fatal (3) to end the event loop, and
// ErrorLevel::Notify (5) when they consumed the event or failed.

#include "platform/framework/formsupport.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/window.h"

#include <map>
#include <vector>

class ErrorReporter;
class TableAccess;
class TableRelations;
class ToolbarDispatcher;
class WindowComponent;
class WindowResizer;

class WindowController
{
public:
    explicit WindowController(Window window = Window());
    virtual ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // The 30 operations, in their order.
    virtual void RunEventLoop();
    virtual int Init();
    virtual int Shutdown(); // answers 5 when already shut down
    virtual void OnOpened();
    virtual void OpenWindow(Window& window, const Window& owner = Window());
    virtual void PrimeNewRecord();
    virtual int PrepareRequest();
    virtual void Refresh(int force = 0);
    virtual void RestoreFieldFromHistory(int control);
    virtual int Run(); // RESPONSE, or Cancelled when it is 0
    virtual int RunUpdate(int number, int request);
    virtual void RegisterAlertKeys();
    virtual void CloseWithResponse(int response);
    virtual int HandleAccepted();
    virtual int HandleCompleted();
    virtual int HandleCloseRequest();
    virtual int HandleEvent();
    virtual int HandleFieldEvent();
    virtual int HandleNewSelection();
    virtual int HandleNotify(int code, int thread, long long parameter);
    virtual int HandleRejected();
    virtual int HandleSelected();
    virtual int HandleWindowEvent();
    virtual void UpdateFromScreen();
    virtual void SetControlDisabled(int control, int disabled = 1);
    virtual int InsertAction();
    virtual int ChangeAction();
    virtual int DeleteAction();
    virtual int SaveChangedAction();
    virtual int SaveNewAction();

    void AddToolbar(ToolbarDispatcher* toolbar);
    void SetResizer(WindowResizer* resizer);
    void AddComponent(WindowComponent* component);
    // The button closes the window with that response.
    void AddButtonAction(int control, int response);
    // The table whose record buffer the form edits and compares with its saved copy.
    void AddSavedFile(TableAccess* file);
    // The per-thread history, and which control repeats which field (1-based, layout order).
    void AddHistoryBuffer(const RecordLayout& layout, RecordValues& history);
    void AddHistoryField(int control, int field);

    Window& window() { return m_window; }
    ToolbarDispatcher* toolbar() const { return m_toolbar; }
    WindowResizer* resizer() const { return m_resizer; }

    BYTE REQUEST = 0;
    BYTE RESPONSE = 0;
    LONG FIRSTFIELD = 0;
    LONG* VCRREQUEST = nullptr;
    ErrorReporter* ERRORS = nullptr;
    BYTE FILESOPENED = 0;
    BYTE OPENED = 0;
    LONG OKCONTROL = 0;
    // Non-zero: closing with changes that were not saved asks whether to save them.
    LONG CHANGEACTION = 0;
    TableRelations* PRIMARY = nullptr;
    LONG FORCEDRESET = 0;
    LONG HISTORYKEY = 0;

protected:
    FormSupport& form() { return m_form; }

private:
    bool formRequest() const;
    // Writes the buffer over the reserved or watched record; asks again on a failed write.
    bool writeRecord(bool insert);
    bool putInFrame(bool insert);
    void rearmAfterChange();
    void releaseReservation();

    Window m_window;
    FormSupport m_form;
    ToolbarDispatcher* m_toolbar = nullptr;
    WindowResizer* m_resizer = nullptr;
    std::vector<WindowComponent*> m_components;
    std::map<int, int> m_buttonActions;
    bool m_initialised = false;
    bool m_shutDown = false;
};
