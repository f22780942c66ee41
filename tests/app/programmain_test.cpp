/*
 * Runs ProgramMain under a recording host, with the styling step and Main replaced by observers,
 * to check what the program has set up before each of them. The tests also cover what is kept in
 * the profile on a normal or aborted end, how full-window dragging is switched, and that started
 * threads get their own per-thread data. SetUp swaps StartStylingEngine and MainProcedure for
 * observeStyling and observeMain. Each test sets mainBody to what Main should do, then run()
 * starts the program and returns its exit code. The observations go into the global observed,
 * which is reset before each test.
 */
#include "app/programmain.h"
#include "data/apperrors.h"
#include "data/dictionary.h"
#include "data/glyphoraglobals.h"
#include "data/passwordrecord.h"
#include "data/programglobals.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowoperations.h"
#include "programtest.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// What the program looked like at the two seams ProgramMain calls: the styling step and Main.
struct Observed
{
    // The order in which the two seams ran.
    QStringList steps;
    bool errorsReady = false;
    bool managersReady = false;
    QString icon;
    QString fontName;
    // The default font as the globals held it when styling started.
    LONG fontSize = 0, fontColor = 0, fontStyle = 0, fontCharset = 0, flags = 0;
    bool saveNameBlank = false;
    // The drag setting writes the host had recorded when styling started; empty means dragging had
    // not yet been switched off.
    std::vector<bool> dragWritesBeforeStyling;
    // Starts true so that a run that never reaches Main cannot pass the check that dragging was
    // off.
    bool draggingDuringMain = true;
    QString backupName;
    // Stays -1 until Main runs.
    int passwordLength = -1;
};

Observed observed;
// Points at the fixture's host while a test runs, so the observers can read it; TearDown sets it
// back to null.
RecordingHost* host = nullptr;
// Run by observeMain after it records; tests replace it to act as Main.
void (*mainBody)() = [] {};

void observeStyling()
{
    observed.steps << "styling";
    observed.errorsReady = AppErrors.has_value();
    observed.managersReady = RelatePassword != nullptr && AccessPassword != nullptr;
    observed.icon = GetSystemProperty(Prop::Icon);
    observed.fontName = GLYPHORA.FONTNAME.clipped();
    observed.fontSize = GLYPHORA.FONTSIZE;
    observed.fontColor = GLYPHORA.FONTCOLOR;
    observed.fontStyle = GLYPHORA.FONTSTYLE;
    observed.fontCharset = GLYPHORA.FONTCHARSET;
    observed.flags = GLYPHORA.FLAGS;
    observed.saveNameBlank = GLYPHORA.SAVENAME.isBlank();
    observed.dragWritesBeforeStyling = host->dragSettingsWritten();
}

void observeMain()
{
    observed.steps << "main";
    observed.draggingDuringMain = host->dragFullWindows();
    observed.backupName = GLO.BACKUPNAME.clipped();
    observed.passwordLength = GLO.PWLEN;
    mainBody();
}

class ProgramMainTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        host = &m_host;
        observed = Observed();
        mainBody = [] {};
        // Keeps the real styling step so that TearDown can put it back.
        m_styling = StartStylingEngine;
        MainProcedure = observeMain;
        StartStylingEngine = observeStyling;
    }
    void TearDown() override
    {
        StartStylingEngine = m_styling;
        host = nullptr;
        ProgramTest::TearDown();
    }

    int run()
    {
        // Runs ProgramMain as a whole program, waits for it to end and returns its exit code.
        VirtualUser user = VirtualUser::start(ProgramMain);
        return user.exitCode();
    }
    QString preserved(const QString& entry) const { return ini("Preserved", entry); }
    void writePreserved(const QString& entry, const QString& value) { writeIni("Preserved", entry, value); }

private:
    void (*m_styling)() = nullptr;
};

TEST_F(ProgramMainTest, AFirstRunStartsWithTheDefaultsAndItsNormalEndKeepsPreserved)
{
    // Main changes two preserved globals, and a normal end must write both to the Preserved
    // section.
    mainBody = [] {
        GLO.BACKUPNAME = "/media/stick/";
        GLO.PWLEN = 12;
    };
    ASSERT_EQ(run(), ExitCode::Normal);

    EXPECT_EQ(observed.steps, QStringList({"styling", "main"}));
    EXPECT_TRUE(observed.errorsReady);
    EXPECT_TRUE(observed.managersReady);
    // Before styling, the icon is set, the default font globals hold the defaults listed, the save
    // name is blank and no drag setting has been written.
    EXPECT_EQ(observed.icon, "Secur08.ico");
    EXPECT_EQ(observed.fontName, "Verdana");
    EXPECT_EQ(observed.fontSize, 10);
    EXPECT_EQ(observed.fontColor, -1);
    EXPECT_EQ(observed.fontStyle, -1);
    EXPECT_EQ(observed.fontCharset, 0);
    EXPECT_EQ(observed.flags, 3);
    EXPECT_TRUE(observed.saveNameBlank);
    EXPECT_TRUE(observed.dragWritesBeforeStyling.empty());
    // On a first run Main sees a blank backup name and a length of 0.
    EXPECT_EQ(observed.backupName, "");
    EXPECT_EQ(observed.passwordLength, 0);

    EXPECT_EQ(preserved("Glo:backupname"), "/media/stick/");
    EXPECT_EQ(preserved("Glo:PwLen"), "12");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("passwrd.tps"))) << "nothing opened a table";
}

TEST_F(ProgramMainTest, APasswordLengthAboveAByteKeepsItsLowBits)
{
    writePreserved("Glo:backupname", "/backup");
    // 300 does not fit in a byte: 300 - 256 = 44, which is what Main sees and what is written
    // back.
    writePreserved("Glo:PwLen", "300");
    ASSERT_EQ(run(), ExitCode::Normal);
    EXPECT_EQ(observed.backupName, "/backup");
    EXPECT_EQ(observed.passwordLength, 44);
    EXPECT_EQ(preserved("Glo:PwLen"), "44");
}

TEST_F(ProgramMainTest, FullWindowDraggingIsOffWhileTheProgramRunsAndOnAgainAfter)
{
    ASSERT_EQ(run(), ExitCode::Normal);
    EXPECT_FALSE(observed.draggingDuringMain);
    // Dragging was on at start, so it is switched off (false) before Main and on again (true) at
    // the end.
    EXPECT_EQ(m_host.dragSettingsWritten(), std::vector<bool>({false, true}));
    EXPECT_TRUE(m_host.dragFullWindows());
}

TEST_F(ProgramMainTest, DraggingThatWasOffIsNeverTouched)
{
    // This write by the test is recorded too; with dragging already off, the program adds none.
    m_host.setDragFullWindows(false);
    ASSERT_EQ(run(), ExitCode::Normal);
    EXPECT_EQ(m_host.dragSettingsWritten(), std::vector<bool>({false})) << "only the test's own write";
}

TEST_F(ProgramMainTest, AnAbnormalEndKeepsNothingAndLeavesDraggingOff)
{
    writePreserved("Glo:PwLen", "8");
    mainBody = [] {
        GLO.PWLEN = 20;
        // AbortProgram skips the normal end: the changed length is not preserved and dragging is
        // not switched back on.
        AbortProgram(ExitCode::Aborted);
    };
    ASSERT_EQ(run(), ExitCode::Aborted);
    EXPECT_EQ(preserved("Glo:PwLen"), "8");
    EXPECT_EQ(m_host.dragSettingsWritten(), std::vector<bool>({false}));
}

// What a started thread saw of its own per-thread data.
struct ThreadView
{
    int requestAtStart = -1;
    TableAccess* passwordAccess = nullptr;
    QString firstCompany;
};
ThreadView started;
TableAccess* mainAccess = nullptr;
int mainRequestAfter = -1;

TEST_F(ProgramMainTest, AStartedThreadHasItsOwnManagersAndRequest)
{
    started = ThreadView();
    mainBody = [] {
        // Set on the main thread before the child starts, to show that the child starts from 0 and
        // that its own change to 7 does not reach the main thread.
        ThreadRequest = 3;
        RelatePassword->Open();
        AccessPassword->PrimeRecord();
        PAS.COMPANY = "Acme";
        AccessPassword->Insert();
        // WaitForThread blocks until the started thread has finished, so its findings are complete
        // when Main goes on.
        WaitForThread(StartThread([] {
            started.requestAtStart = ThreadRequest;
            ThreadRequest = 7;
            started.passwordAccess = AccessPassword;
            RelatePassword->Open();
            // The company is taken only when Next() answers 0; the record the main thread inserted
            // is read through the thread's own access object.
            if (AccessPassword->Next() == 0) {
                started.firstCompany = PAS.COMPANY.clipped();
            }
            RelatePassword->Close();
        }));
        mainAccess = AccessPassword;
        mainRequestAfter = ThreadRequest;
        RelatePassword->Close();
    };
    ASSERT_EQ(run(), ExitCode::Normal);
    EXPECT_EQ(started.requestAtStart, 0);
    EXPECT_EQ(mainRequestAfter, 3);
    ASSERT_NE(started.passwordAccess, nullptr);
    // The pointers differ, so AccessPassword is held per thread.
    EXPECT_NE(started.passwordAccess, mainAccess);
    EXPECT_EQ(started.firstCompany, "Acme");
}

} // namespace
