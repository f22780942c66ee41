/*
 * Edits the password-protection settings in the setpass window, bound to the global protect and
 * hide flags and to local entries for a new master password. setUpBeforeOpening binds the controls
 * and registers Cancel before the base setup. Only when that setup is benign does it add the
 * config file and set the OK control. HandleAccepted lets the base class act first and then reacts
 * to the protect box, the change box and OK. acceptOk checks the two entries and a non-blank
 * master password before it saves the config record and closes. SetpassAccepted is set at each OK
 * and cleared by refuse, which keeps the window open.
 */
#include "app/setpass.h"

#include "app/checkpassword.h"
#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/dictionary.h"
#include "data/masterpasswordverifier.h"
#include "data/programglobals.h"
#include "platform/framework/errorreporter.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "windows/setpass_ui.h"

namespace {

constexpr int ExclamationSound = 0x30;

class SetpassController : public FrameController
{
public:
    using FrameController::FrameController;

    void RunEventLoop() override;
    int HandleAccepted() override;

protected:
    int setUpBeforeOpening() override;
    void setUpAfterStyle() override;

private:
    void enablePasswordEntries(bool enable);
    int acceptOk();
    void refuse(const QString& text, const QString& caption);

    // The typed passwords are never stored as typed; only a MasterPasswordVerifier built from them
    // reaches GLO.
    struct
    {
        BYTE CHANGEPASSWORD = 0;
        FixedText<20> PASSWORD1;
        FixedText<20> PASSWORD2;
    } LOC;
    BYTE SetpassAccepted = 1;
    CString<40> SetpassCaption;
};

int SetpassController::setUpBeforeOpening()
{
    Bind(setpass_ui::GLO_PASSPROTECT, GLO.PASSPROTECT);
    Bind(setpass_ui::GLO_HIDEPASSWORDS, GLO.HIDEPASSWORDS);
    Bind(setpass_ui::LOC_CHANGEPASSWORD, LOC.CHANGEPASSWORD);
    Bind(setpass_ui::LOC_PASSWORD1, LOC.PASSWORD1);
    Bind(setpass_ui::LOC_PASSWORD2, LOC.PASSWORD2);

    AddButtonAction(setpass_ui::CANCEL, Response::Cancelled);
    const int opened = FrameController::setUpBeforeOpening();
    // Any non-benign level from the base setup is returned at once, before the config file is
    // registered.
    if (opened != ErrorLevel::Benign) {
        return opened;
    }
    AddSavedFile(AccessConfig);
    PRIMARY = RelateConfig;
    OKCONTROL = setpass_ui::OK;
    // Without a request this only puts the table in use: the OK handler below does all the writing.
    return PrepareRequest();
}

void SetpassController::setUpAfterStyle()
{
    // The entries start enabled only if the change box is ticked when the window opens.
    enablePasswordEntries(LOC.CHANGEPASSWORD == 1);
}

void SetpassController::enablePasswordEntries(bool enable)
{
    for (const int control : {setpass_ui::LOC_PASSWORD1, setpass_ui::LOC_PASSWORD2, setpass_ui::LOC_PASSWORD1_PROMPT,
                              setpass_ui::PROMPT2}) {
        // The runtime takes 1 to disable a control and 0 to enable it, so a false enable greys out
        // both entries and both prompts.
        SetControlDisabled(control, enable ? 0 : 1);
    }
}

void SetpassController::RunEventLoop()
{
    // Requests other than these three leave SetpassCaption as it was.
    switch (REQUEST) {
    case Request::View:
        SetpassCaption = "View Record";
        break;
    case Request::Insert:
        SetpassCaption = "Record Will Be Added";
        break;
    case Request::Change:
        SetpassCaption = "Record Will Be Changed";
        break;
    default:
        break;
    }
    SetProperty(0, Prop::Text, SetpassCaption.text());
    FrameController::RunEventLoop();
}

int SetpassController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    switch (AcceptedControl()) {
    case setpass_ui::GLO_PASSPROTECT:
        // Protection without a master password opens the entries for one at once.
        if (GLO.PASSPROTECT == 1 && GLO.MASTERPASSWORD.isBlank()) {
            LOC.CHANGEPASSWORD = 1;
            DisplayControls(setpass_ui::LOC_CHANGEPASSWORD);
            enablePasswordEntries(true);
            DisplayControls();
        }
        break;
    case setpass_ui::LOC_CHANGEPASSWORD:
        // The box's state comes from its Checked property, compared with the text "1", rather than
        // from LOC.CHANGEPASSWORD.
        enablePasswordEntries(GetProperty(setpass_ui::LOC_CHANGEPASSWORD, Prop::Checked) == QLatin1String("1"));
        Refresh(0);
        break;
    case setpass_ui::OK:
        // OK returns acceptOk's level in place of the base class's result.
        return acceptOk();
    default:
        break;
    }
    return result;
}

int SetpassController::acceptOk()
{
    // Copies the typed text into LOC before the two entries are compared.
    UpdateFromScreen();
    SetpassAccepted = 1;
    if (LOC.CHANGEPASSWORD == 1) {
        // Matching entries replace the master password; a mismatch beeps, shows a refusal and
        // leaves GLO unchanged.
        if (LOC.PASSWORD1 == LOC.PASSWORD2) {
            GLO.MASTERPASSWORD = MasterPasswordVerifier(LOC.PASSWORD1.text());
        } else {
            SoundBeep(ExclamationSound);
            YieldToOthers();
            refuse(QStringLiteral("You didn't type exactly the same password both times. Try again."),
                   QStringLiteral("Verify Passwords Failed!"));
        }
    }
    // Runs only when the match check passed, so at most one refusal is shown per OK.
    if (SetpassAccepted == 1 && GLO.PASSPROTECT != 0 && GLO.MASTERPASSWORD.isBlank()) {
        refuse(QStringLiteral("It is VERY unsafe to have a blank password. Please Enter a password"),
               QStringLiteral("No Password"));
    }
    if (SetpassAccepted == 1) {
        // A fatal save returns at once and the window stays open; any other level lets the close
        // go ahead.
        if (SaveConfigRecord(GLO.HIDEPASSWORDS) == ErrorLevel::Fatal) {
            return ErrorLevel::Fatal;
        }
        QueueEvent(Event::CloseWindow);
    }
    return ErrorLevel::Benign;
}

void SetpassController::refuse(const QString& text, const QString& caption)
{
    // Retry is the only button, and closing the message only clears the flag, so the user keeps
    // editing.
    ShowMessage(text, caption, MessageIcon::Information, MessageButton::Retry, MessageButton::Retry);
    SetpassAccepted = 0;
}

} // namespace

void setpass()
{
    RunWindowProcedure<SetpassController>(frames::setpass);
}
