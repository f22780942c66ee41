// The record form's support, end to end on the Password table: a form built on the frame, called
// with each request as the record browse calls it.

#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "frametesting.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/threads.h"

#include <QFile>
#include <QStringList>

namespace {

// Control numbers shared by formDefinition and by the tests' type, focus and text calls.
constexpr int CompanyEntry = 1;
constexpr int ProductEntry = 2;
constexpr int OkButton = 3;
constexpr int CancelButton = 4;
constexpr int IdEntry = 5;             // lets a test make a write fail on the unique record id
constexpr int RestoreFieldKey = 0x2DE; // Ctrl + apostrophe

// Built once by a lambda called at once: a plain form on the Password table, its procedure name
// matching the window definition.
const FrameValues formValues = [] {
    FrameValues values;
    values.procedure = QStringLiteral("TestForm");
    values.builtAs = BuiltAs::Plain;
    values.kind = WindowKind::Form;
    values.tables = {FrameTable::Password};
    return values;
}();

// Five controls stacked by number, so that y = 10 + 15 * number gives 25 for the company entry, 40
// for the product entry, 55 for OK, 70 for Cancel and 85 for the id entry.
WindowDefinition formDefinition()
{
    WindowDefinition d;
    d.name = QStringLiteral("TestForm");
    d.caption = QStringLiteral("Test Form");
    d.width = 200;
    d.height = 100;
    const auto add = [&](int number, int type, const char* text, const char* picture) {
        ControlDefinition c;
        c.number = number;
        c.type = type;
        c.text = QString::fromLatin1(text);
        c.picture = QString::fromLatin1(picture);
        c.x = 10;
        c.y = 10 + 15 * number;
        d.controls.push_back(c);
    };
    add(CompanyEntry, EntryControl, "", "@s40");
    add(ProductEntry, EntryControl, "", "@s40");
    add(OkButton, ButtonControl, "OK", "");
    add(CancelButton, ButtonControl, "Cancel", "");
    add(IdEntry, EntryControl, "", "@n9");
    return d;
}

// thread_local gives each thread its own last completed values, so a form on a new thread finds an
// empty history.
thread_local RecordValues FormHistory;

// What the forms report back to the test. It is reset for each test and each case, and shared by
// every thread the program runs.
struct Seen
{
    // ThreadResponse of each TestForm call, in call order.
    QList<int> responses;
    // PAS.RECORDID as PrepareRequest leaves it; an insert shows here the id it reserved.
    LONG reservedId = 0;
    // Set only once the window opens; a delete never opens it.
    bool opened = false;
    QStringList entries; // "id company product", when the body ends
};
Seen seen;

class FormController : public FrameController
{
public:
    FormController(Window window, const FrameValues& values) : FrameController(std::move(window), values) {}

protected:
    // History, the saved file and the Cancel response are registered before the base set-up runs;
    // a non-zero base result is returned at once, skipping the bindings and PrepareRequest.
    int setUpBeforeOpening() override
    {
        HISTORYKEY = RestoreFieldKey;
        AddHistoryBuffer(passwordLayout(), FormHistory);
        AddHistoryField(CompanyEntry, 1);
        AddHistoryField(ProductEntry, 2);
        AddSavedFile(AccessPassword);
        AddButtonAction(CancelButton, Response::Cancelled);
        if (const int result = FrameController::setUpBeforeOpening()) {
            return result;
        }
        PRIMARY = RelatePassword;
        CHANGEACTION = 2;
        OKCONTROL = OkButton;
        Bind(CompanyEntry, PAS.COMPANY);
        Bind(ProductEntry, PAS.PRODUCT);
        Bind(IdEntry, PAS.RECORDID);
        // PrepareRequest acts on ThreadRequest. The tests show an insert reserving an id at once
        // and a delete asking for confirmation without opening the window.
        const int prepared = PrepareRequest();
        seen.reservedId = PAS.RECORDID;
        return prepared;
    }
    void setUpAfterOpening() override { seen.opened = true; }
};

// Called as the browse calls the form: the request in ThreadRequest, the answer in ThreadResponse.
void TestForm(int request)
{
    // The request must be set before the procedure runs, and the response is read only after it
    // returns.
    ThreadRequest = BYTE(request);
    RunWindowProcedure<FormController>(formDefinition(), formValues);
    seen.responses << ThreadResponse;
}

// Primes the buffer and sets only the company; Insert must return 0, and the id it gave is
// returned.
LONG storeEntry(const QString& company)
{
    AccessPassword->PrimeRecord();
    PAS.COMPANY = company;
    EXPECT_EQ(AccessPassword->Insert(), 0);
    return PAS.RECORDID;
}

// Makes the entry the current record with its values in the buffer, as the browse leaves it.
void readEntry(LONG id)
{
    // The key field is set first, then the fetch by RECORDIDKEY fills the buffer with the stored
    // entry.
    PAS.RECORDID = id;
    EXPECT_EQ(AccessPassword->FetchLookup(QStringLiteral("PAS:RECORDIDKEY")), 0);
}

QStringList entries()
{
    QStringList all;
    AccessPassword->FILE->SetFileStart();
    while (AccessPassword->Next() == 0) {
        // Clipped and trimmed, so an entry with no product reads "1 Acme" with no trailing blank.
        all << QStringLiteral("%1 %2 %3").arg(PAS.RECORDID).arg(PAS.COMPANY.clipped(), PAS.PRODUCT.clipped()).trimmed();
    }
    return all;
}

// A window on a thread of its own whose button changes the entry's company, as another user would.
void OtherUser(LONG id)
{
    // Builds a one-button window and opens the Password table on its own thread.
    ControlDefinition change;
    change.number = 1;
    change.type = ButtonControl;
    change.text = QStringLiteral("Change");
    WindowDefinition d;
    d.name = d.caption = QStringLiteral("Other");
    d.width = 100;
    d.height = 40;
    d.controls = {change};
    Window window = BuildWindow(d);
    OpenWindowObject(window);
    RelatePassword->Open();
    // Loops until the window is closed, and each press of Change rereads the entry and updates it.
    while (AcceptEvents()) {
        if (CurrentEvent() == Event::Accepted) {
            readEntry(id);
            PAS.COMPANY = "Changed elsewhere";
            EXPECT_EQ(RelatePassword->Update(), 0);
        }
    }
    RelatePassword->Close();
    DisposeWindowObject(window);
}

class FormSupportTest : public FrameProgramTest
{
protected:
    void SetUp() override
    {
        // Seen is reset so that nothing carries over from an earlier test.
        FrameProgramTest::SetUp();
        seen = Seen();
    }
    // Each case of a table starts with no data file.
    void nextCase()
    {
        seen = Seen();
        // The -wal and -shm files are SQLite's write-ahead log and shared memory, removed with the
        // file so each case numbers its entries from 1.
        for (const char* name : {"passwrd.tps", "passwrd.tps-wal", "passwrd.tps-shm"}) {
            QFile::remove(QString::fromLatin1(name));
        }
    }
    // The body runs with the Password table open on the first thread, as in the browse.
    VirtualUser run(std::function<void()> body)
    {
        // The entries are read while the table is still open, after the body and all its forms
        // have returned.
        return start([body] {
            RelatePassword->Open();
            body();
            seen.entries = entries();
            RelatePassword->Close();
        });
    }
};

TEST_F(FormSupportTest, AnInsertReservesItsRecordAtOnceAndACancelReleasesIt)
{
    VirtualUser user = run([] {
        TestForm(Request::Insert);
        TestForm(Request::Insert);
    });
    VirtualWindow form = user.window("Test Form");
    // The id reserved by the first insert, the one that is then cancelled.
    const LONG cancelledId = seen.reservedId;
    EXPECT_GT(cancelledId, 0);
    form.press("Cancel");
    form = user.window("Test Form");
    // Cancelling gave the id back, so the second insert reserves the same one.
    EXPECT_EQ(seen.reservedId, cancelledId) << "the released number is free again";
    form.type(CompanyEntry, "Acme");
    form.press("OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(seen.responses, QList<int>({Response::Cancelled, Response::Completed}));
    EXPECT_EQ(seen.entries, QStringList({QStringLiteral("%1 Acme").arg(cancelledId)}));
}

TEST_F(FormSupportTest, AChangeIsWrittenOnlyWhenTheRecordDiffersAndNeverOverAnotherUsersChangeUnasked)
{
    struct Case
    {
        const char* name;
        const char* typed; // null: nothing changed in the form
        QStringList result;
    };
    // Untouched: the other user's change stands with no question. Changed: the write is refused
    // once with a message.
    for (const Case& c : {Case{"untouched", nullptr, {"1 Changed elsewhere"}}, Case{"changed", "Mine", {"1 Mine"}}}) {
        nextCase();
        VirtualUser user = run([] {
            const LONG id = storeEntry("Acme");
            // The other user's thread runs beside the form, on the same entry.
            StartThread([id] { OtherUser(id); });
            readEntry(id);
            TestForm(Request::Change);
        });
        VirtualWindow form = user.window("Test Form");
        if (c.typed) {
            form.type(CompanyEntry, c.typed);
        }
        VirtualWindow other = user.window("Other");
        // Change updates the stored entry after the form has read it; closing the window ends the
        // other thread's loop.
        other.press("Change");
        other.close();
        form.press("OK");
        if (c.typed) {
            // Nothing is written; the form keeps what was typed, and a second OK writes it knowingly.
            ASSERT_TRUE(user.hasWindow("Record Was Not Updated")) << c.name;
            user.answer("Record Was Not Updated", "OK");
            EXPECT_TRUE(form.isOpen());
            EXPECT_EQ(form.text(CompanyEntry), c.typed);
            // The second OK writes over the other user's change.
            form.press("OK");
        }
        EXPECT_FALSE(user.hasWindow("Record Was Not Updated")) << c.name;
        ASSERT_EQ(user.exitCode(), ExitCode::Normal) << c.name;
        EXPECT_EQ(seen.responses, QList<int>({Response::Completed})) << c.name;
        EXPECT_EQ(seen.entries, c.result) << c.name;
    }
}

TEST_F(FormSupportTest, ADeleteAsksFirstAndNeverOpensTheWindow)
{
    struct Case
    {
        const char* answer;
        int response;
        QStringList result;
    };
    // No keeps the entry and answers Cancelled; Yes deletes it and answers Completed.
    for (const Case& c : {Case{"No", Response::Cancelled, {"1 Acme"}}, Case{"Yes", Response::Completed, {}}}) {
        nextCase();
        VirtualUser user = run([] {
            readEntry(storeEntry("Acme"));
            TestForm(Request::Delete);
        });
        EXPECT_EQ(user.messageText("Confirm Delete"), "Are you sure you want to delete the highlighted record?");
        user.answer("Confirm Delete", c.answer);
        ASSERT_EQ(user.exitCode(), ExitCode::Normal) << c.answer;
        // Only the confirmation box was shown, never the form.
        EXPECT_FALSE(seen.opened) << c.answer;
        EXPECT_EQ(seen.responses, QList<int>({c.response})) << c.answer;
        EXPECT_EQ(seen.entries, c.result) << c.answer;
    }
}

TEST_F(FormSupportTest, CancellingAChangedRecordAsksWhetherToSaveIt)
{
    struct Case
    {
        const char* answer;
        int response;
        const char* stored;
    };
    // Yes saves and completes, No discards, and Cancel goes back to the form.
    for (const Case& c : {Case{"Yes", Response::Completed, "1 Renamed"}, Case{"No", Response::Cancelled, "1 Acme"},
                          Case{"Cancel", Response::Cancelled, "1 Acme"}}) {
        nextCase();
        VirtualUser user = run([] {
            readEntry(storeEntry("Acme"));
            TestForm(Request::Change);
        });
        VirtualWindow form = user.window("Test Form");
        form.type(CompanyEntry, "Renamed");
        form.press("Cancel");
        EXPECT_EQ(user.messageText("Save Record"), "Do you want to save the changes to this record?");
        user.answer("Save Record", c.answer);
        if (QLatin1String(c.answer) == QLatin1String("Cancel")) {
            EXPECT_TRUE(form.isOpen()) << "Cancel returns to the form";
            EXPECT_EQ(form.text(CompanyEntry), "Renamed");
            form.close(); // the close box asks too
            // Declining the save question after the close box ends the form with Cancelled.
            user.answer("Save Record", "No");
        }
        ASSERT_EQ(user.exitCode(), ExitCode::Normal) << c.answer;
        EXPECT_EQ(seen.responses, QList<int>({c.response})) << c.answer;
        EXPECT_EQ(seen.entries, QStringList({c.stored})) << c.answer;
    }
}

TEST_F(FormSupportTest, AFailedWriteAsksWhetherToTryAgainAndKeepsTheFormOpen)
{
    VirtualUser user = run([] {
        storeEntry("Acme");
        // In this fresh file Acme gets id 1 and Bolt gets id 2, and Bolt is the entry being
        // changed.
        readEntry(storeEntry("Bolt"));
        TestForm(Request::Change);
    });
    VirtualWindow form = user.window("Test Form");
    form.type(CompanyEntry, "Bolts");
    form.type(IdEntry, "1"); // the first entry's id: the key allows no duplicate
    form.press("OK");
    ASSERT_TRUE(user.hasWindow("Record Update Error"));
    const QString question = user.messageText("Record Update Error");
    EXPECT_TRUE(question.contains("Password") && question.contains("try again")) << question.toStdString();
    // Yes repeats the same write, and the duplicate id makes it fail again.
    user.answer("Record Update Error", "Yes");
    ASSERT_TRUE(user.hasWindow("Record Update Error")) << "tried again, failed again";
    // No returns to the form with the typed values intact.
    user.answer("Record Update Error", "No");
    EXPECT_TRUE(form.isOpen()) << "nothing typed is lost";
    EXPECT_EQ(form.text(CompanyEntry), "Bolts");
    // Id 2 is the entry's own, so the write now succeeds.
    form.type(IdEntry, "2");
    form.press("OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(seen.responses, QList<int>({Response::Completed}));
    EXPECT_EQ(seen.entries, QStringList({"1 Acme", "2 Bolts"}));
}

TEST_F(FormSupportTest, TheRestoreFieldKeyRepeatsTheLastEntryCompletedOnTheThread)
{
    VirtualUser user = run([] {
        TestForm(Request::Insert);
        TestForm(Request::Insert);
        // A third form, on a new thread with its own empty history.
        StartThread([] {
            RelatePassword->Open();
            TestForm(Request::Insert);
            RelatePassword->Close();
        });
        ShowMessage("running", "Main"); // the program ends with its first thread
    });
    VirtualWindow first = user.window("Test Form");
    first.type(CompanyEntry, "Acme");
    first.type(ProductEntry, "Tools");
    // Completing this form fills the first thread's history.
    first.press("OK");

    VirtualWindow second = user.window("Test Form");
    second.focus(CompanyEntry);
    // The key restores the last completed company into the focused entry.
    second.pressKey(RestoreFieldKey);
    EXPECT_EQ(second.text(CompanyEntry), "Acme");
    EXPECT_EQ(second.text(ProductEntry), "") << "only the field the key was pressed in";
    second.press("Cancel");
    // A restored value counts as a change, so Cancel asks whether to save.
    user.answer("Save Record", "No");

    // The third form, on the started thread, is the one still open.
    VirtualWindow fresh = user.window("Test Form");
    fresh.type(CompanyEntry, "Typed");
    fresh.focus(CompanyEntry);
    fresh.pressKey(RestoreFieldKey);
    EXPECT_EQ(fresh.text(CompanyEntry), "") << "a thread's first form has an empty history";
    fresh.close(); // nothing changed: no question
    user.answer("Main", "OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
}

} // namespace
