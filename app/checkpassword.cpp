#include "app/checkpassword.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/configrecord.h"
#include "data/dictionary.h"
#include "data/masterpasswordverifier.h"
#include "data/programglobals.h"
#include "platform/filedriver/fileerror.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "windows/checkpassword_ui.h"

namespace {

// The config table holds one record, the first.
constexpr qint64 ConfigRecordPointer = 1;

class CheckpasswordController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;
    int HandleFieldEvent() override;
    int HandleSelected() override;
    int HandleWindowEvent() override;

protected:
    int setUpBeforeOpening() override;

private:
    void maskEntry();
    int tryPassword();

    struct
    {
        FixedText<20> PASSWORD;
        BYTE HIDEPASSWORD = 0;
    } LOC;
    // Any event of the hide box marks the choice changed for the rest of the window's life.
    BYTE HideChanged = 0;
};

int CheckpasswordController::setUpBeforeOpening()
{
    Bind(checkpassword_ui::LOC_PASSWORD, LOC.PASSWORD);
    Bind(checkpassword_ui::LOC_HIDEPASSWORD, LOC.HIDEPASSWORD);
    return FrameController::setUpBeforeOpening();
}

void CheckpasswordController::maskEntry()
{
    SetProperty(checkpassword_ui::LOC_PASSWORD, Prop::Password, LOC.HIDEPASSWORD == 1 ? 1 : 0);
}

int CheckpasswordController::HandleWindowEvent()
{
    const int result = FrameController::HandleWindowEvent();
    if (CurrentEvent() == Event::OpenWindow) {
        if (GLO.PASSPROTECT == 0) {
            GLO.LOCKED = 0;
            QueueEvent(Event::CloseWindow);
        }
        LOC.HIDEPASSWORD = CON.OTHER1 == "yes" ? 1 : 0;
        DisplayControls();
    }
    return result;
}

int CheckpasswordController::HandleSelected()
{
    const int result = FrameController::HandleSelected();
    if (SelectedControl() == checkpassword_ui::LOC_PASSWORD) {
        maskEntry();
    }
    return result;
}

int CheckpasswordController::HandleFieldEvent()
{
    const int result = FrameController::HandleFieldEvent();
    if (EventControl() == checkpassword_ui::LOC_HIDEPASSWORD) {
        HideChanged = 1;
        maskEntry();
    }
    return result;
}

int CheckpasswordController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    switch (AcceptedControl()) {
    case checkpassword_ui::OKBUTTON:
        return tryPassword();
    case checkpassword_ui::CANCELBUTTON:
        UpdateFromScreen();
        GLO.LOCKED = 1;
        QueueEvent(Event::CloseWindow);
        break;
    default:
        break;
    }
    return result;
}

int CheckpasswordController::tryPassword()
{
    UpdateFromScreen();
    // The hide choice is saved before the password is judged, so a wrong attempt keeps it too.
    if (HideChanged == 1 && SaveConfigRecord(LOC.HIDEPASSWORD) == ErrorLevel::Fatal) {
        return ErrorLevel::Fatal;
    }
    // Case and leading blanks count; trailing blanks do not. Deriving the verifier takes a while: the
    // program's other threads go on meanwhile.
    const QString typed = LOC.PASSWORD.text();
    const QString verifier = GLO.MASTERPASSWORD.text();
    bool matches = false;
    RunOutsideRuntime([&] { matches = MatchesMasterPassword(typed, verifier); });
    if (matches) {
        GLO.LOCKED = 0;
    } else {
        ShowMessage(QStringLiteral("Password Incorrect"), QStringLiteral("Password Error"));
        GLO.LOCKED = 1;
    }
    if (GLO.LOCKED == 0) {
        QueueEvent(Event::CloseWindow);
    }
    return ErrorLevel::Benign;
}

// "&Abort" ends the program; "&Ignore" goes on as if the write had been done.
void stopAfterFailedWrite(const QString& statement)
{
    StopWithMessage(statement + PushErrorFileName() + QStringLiteral(" Error: ") + PushErrorText());
}

} // namespace

namespace {

// SaveConfigRecord; with quiet, a failed write leaves the record as it was without a word.
int writeConfigRecord(BYTE hide, bool quiet)
{
    TableAccess* config = AccessConfig;
    TableFile* file = config->FILE;
    // Opened and closed here in pairs, so the caller's own open of the table stays as it was.
    config->Open();
    file->SetFileStart();
    config->Next(); // an empty table reads nothing, and the buffer keeps what it held

    CON.PASSPROTECT = GLO.PASSPROTECT;
    CON.PASSWORD = ""; // the password itself is never written; an older file's is overwritten here
    CON.VERIFIER = GLO.MASTERPASSWORD;
    if (CON.PASSPROTECT == 0) {
        CON.VERIFIER = "";
    }
    CON.OTHER1 = hide == 1 ? "yes" : "no";
    CON.OTHER2 = "";

    file->SetFilePosition(ConfigRecordPointer);
    file->WatchRecord();
    if (ErrorCode() != NoFileError) {
        config->Close();
        return ErrorLevel::Fatal;
    }
    file->PutRecord();
    switch (ErrorCode()) {
    case NoFileError:
    case DuplicateKeyError:
    case RecordChangedError:
        break;
    case RecordNotAvailableError: // no record yet
        // A failed add is not passed over in silence: the settings would look saved and be lost.
        if (!file->AddRecord() && !quiet) {
            stopAfterFailedWrite(QStringLiteral("ADD "));
        }
        break;
    default:
        if (!quiet) {
            stopAfterFailedWrite(QStringLiteral("PUT "));
        }
        break;
    }
    config->Close();
    return ErrorLevel::Benign;
}

} // namespace

int SaveConfigRecord(BYTE hide)
{
    return writeConfigRecord(hide, false);
}

void TakeConfigRecord()
{
    GLO.PASSPROTECT = CON.PASSPROTECT;
    GLO.HIDEPASSWORDS = CON.OTHER1 == "yes" ? 1 : 0;
    const bool plainText = !CON.PASSWORD.isBlank();
    if (GLO.PASSPROTECT == 0) {
        GLO.MASTERPASSWORD = "";
    } else if (plainText) {
        GLO.MASTERPASSWORD = MasterPasswordVerifier(CON.PASSWORD.text());
    } else {
        GLO.MASTERPASSWORD = CON.VERIFIER;
    }
    // Should the file refuse the rewrite, the next start tries again; this run goes on as usual.
    if (plainText) {
        writeConfigRecord(GLO.HIDEPASSWORDS, true);
    }
}

void checkpassword()
{
    RunWindowProcedure<CheckpasswordController>(frames::checkpassword);
}
