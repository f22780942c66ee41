/*
 * Tests ErrorReporter: placeholders filled from the calling thread's own status and procedure
 * stack, the level Throw returns for each kind of message and answer, and a Program-level message
 * ending the run. Messages are registered by number, and Throw shows them on a VirtualUser thread
 * whose dialogs the test answers.
 */
#include "platform/filedriver/fileerror.h"
#include "platform/framework/errorreporter.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/virtualuser.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

TEST(ErrorReporter, FillsThePlaceholdersFromTheCallingThreadsOwnStatus)
{
    // status is thread_local and the getter returns its address, so each thread that asks gets its
    // own copy.
    thread_local ErrorStatus status;
    status.Create();
    ErrorReporter errors;
    errors.Init([] { return &status; });
    errors.addMessage(
        900, {ErrorLevel::Notify, "T", "%Procedure: %File, key %Key, %ErrorText / %ErrorCode / %Error in %FileName"});

    errors.PushProcedureName("BrowsePassword");
    // %Procedure takes the name pushed last.
    errors.PushProcedureName("UpdatePassword");
    errors.SetKey("Pas:Companykey");
    setFileError(DuplicateKeyError, "/data/passwrd.tps");
    // TakeDriverError copies the file error set just above into the status. %ErrorText,
    // %ErrorCode, %Error and %FileName then come from it, and %Error is the text followed by the
    // code in parentheses.
    errors.TakeDriverError();
    errors.SetFile("Password");
    const QString text = fileErrorText(DuplicateKeyError);
    EXPECT_EQ(errors.messageText(900),
              QStringLiteral("UpdatePassword: Password, key Pas:Companykey, %1 / 40 / %1 (40) in "
                             "/data/passwrd.tps")
                  .arg(text));
    // After this call BrowsePassword is on top again, as the next check expects.
    errors.PushProcedureName(QString(), false);
    EXPECT_TRUE(errors.messageText(900).startsWith("BrowsePassword:"));

    QString otherThread;
    // A new thread starts with its own empty context, so none of the names set here appear in its
    // message.
    std::thread([&] { otherThread = errors.messageText(900); }).join();
    EXPECT_FALSE(otherThread.contains("Password")) << "another thread has its own context";
    // The file error is cleared so that later tests do not see it.
    clearFileError();
}

TEST(ErrorReporter, LevelsDecideWhatIsShownAndWhatIsAnswered)
{
    ErrorReporter errors;
    errors.addMessage(901, {ErrorLevel::Benign, "Quiet", "never shown"});
    errors.addMessage(902, {ErrorLevel::User, "Ask", "Try again?"});
    errors.addMessage(903, {ErrorLevel::Cancel, "Ask too", "Go on?"});
    // These are written on the user's thread and read here only after exitCode, so they are
    // atomic.
    std::atomic<int> quiet = -1, yes = -1, no = -1, notify = -1;
    VirtualUser user = VirtualUser::startThread([&] {
        quiet = errors.Throw(901);
        yes = errors.Throw(902);
        no = errors.Throw(903);
        notify = errors.Throw(Msg::NoRecords);
    });
    // waitIdle lets the next dialog appear before it is answered.
    user.waitIdle();
    user.answer("Ask", "&Yes");
    user.waitIdle();
    user.answer("Ask too", "&No");
    user.waitIdle();
    EXPECT_EQ(user.messageText("No Records"), "There are no records available to process.");
    user.answer("No Records", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(quiet, ErrorLevel::Benign);
    // A User-level message answered Yes returns Benign; a Cancel-level one answered No returns
    // Cancel.
    EXPECT_EQ(yes, ErrorLevel::Benign);
    EXPECT_EQ(no, ErrorLevel::Cancel);
    EXPECT_EQ(notify, ErrorLevel::Notify);
}

TEST(ErrorReporter, AFatalMessageEndsTheProgram)
{
    ErrorReporter errors;
    errors.addMessage(904, {ErrorLevel::Program, "Broken", "It broke."});
    std::atomic<bool> returned = false;
    VirtualUser user = VirtualUser::startThread([&] {
        // Throw is expected to end the thread here, so returned must stay false.
        errors.Throw(904);
        returned = true;
    });
    user.waitIdle();
    // At Program level the reporter adds its own closing sentence to the message.
    EXPECT_EQ(user.messageText("Broken"), "It broke.  Press OK to end this application");
    user.answer("Broken", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::FatalError);
    EXPECT_FALSE(returned);
}

} // namespace
