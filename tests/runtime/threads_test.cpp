// Threads, hooks, the runtime lock and the end of a run.

#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ThreadsTest : public testing::Test
{
protected:
    // Hooks are cleared both before and after each test, so hooks one test adds never run in
    // another.
    void SetUp() override
    {
        RuntimeHooks::clear();
        SetAbortUnwinds(true);
    }
    void TearDown() override { RuntimeHooks::clear(); }

    // Records each hook with the thread it ran on.
    void logHooks()
    {
        const std::pair<RuntimeHooks::Kind, QString> kinds[] = {{RuntimeHooks::ModuleInit, "module-init"},
                                                                {RuntimeHooks::ThreadDataInit, "data"},
                                                                {RuntimeHooks::ThreadStart, "start"},
                                                                {RuntimeHooks::ThreadEnd, "end"},
                                                                {RuntimeHooks::ModuleTerm, "module-term"}};
        // Each hook logs its name and the number of the thread it runs on.
        for (const auto& [kind, name] : kinds) {
            RuntimeHooks::add(kind,
                              [this, name] { log << QStringLiteral("%1 %2").arg(name).arg(CurrentThreadNumber()); });
        }
    }

    QStringList log;
};

TEST_F(ThreadsTest, HooksRunAroundTheProgramAndEveryThreadInOrder)
{
    logHooks();
    // The expected log places the module hook first, then thread 1's data and start hooks before
    // the body. The started thread gets its own data, start and end hooks around its body. Thread
    // 1's end hook and the module term hook come only after main returns.
    const int code = RunProgram([this] {
        log << "main 1";
        const int started =
            StartThread([this] { log << QStringLiteral("procedure %1").arg(CurrentThreadNumber()); }, 25000);
        WaitForThread(started);
        log << "main returns";
    });
    EXPECT_EQ(code, ExitCode::Normal);
    EXPECT_EQ(log, QStringList({"module-init 1", "data 1", "start 1", "main 1", "data 2", "start 2", "procedure 2",
                                "end 2", "main returns", "end 1", "module-term 1"}));
}

TEST_F(ThreadsTest, AStartedThreadRunsOnlyWhenItsStarterWaits)
{
    int printRecordId = 0;
    int seen = -1;
    RunProgram([&] {
        // The thread does not run at StartThread; it runs once its starter waits.
        const int started = StartThread([&] { seen = printRecordId; });
        // Stored after the start: the new thread has not run yet, so it sees this value.
        printRecordId = 42;
        EXPECT_EQ(seen, -1);
        WaitForThread(started);
    });
    EXPECT_EQ(seen, 42);
}

TEST_F(ThreadsTest, EachThreadHasItsOwnCopyOfThreadData)
{
    // Each thread has its own copy, and the ThreadStart hook resets it. Thread 2 therefore reads 0
    // rather than thread 1's 1, and its write of 2 never reaches thread 1.
    static thread_local int threadRequest;
    RuntimeHooks::add(RuntimeHooks::ThreadStart, [] { threadRequest = 0; });
    int seenBySecond = -1;
    int firstAfterwards = -1;
    RunProgram([&] {
        threadRequest = 1;
        const int second = StartThread([&] {
            seenBySecond = threadRequest;
            threadRequest = 2;
        });
        WaitForThread(second);
        firstAfterwards = threadRequest;
    });
    EXPECT_EQ(seenBySecond, 0);
    EXPECT_EQ(firstAfterwards, 1);
}

TEST_F(ThreadsTest, StopBoxAnsweredAbortEndsAtOnceWithoutTheEndOfRun)
{
    logHooks();
    bool afterTheBox = false;
    VirtualUser user = VirtualUser::start([&] {
        StopWithMessage("PUT passwrd Error: Access Denied");
        afterTheBox = true;
    });
    EXPECT_EQ(user.messageText("Stop"), "PUT passwrd Error: Access Denied");
    // Abort ends the run with Aborted: the code after the box never runs, and neither the
    // ThreadEnd nor the ModuleTerm hook runs.
    user.answer("Stop", "&Abort");
    EXPECT_EQ(user.exitCode(), ExitCode::Aborted);
    EXPECT_FALSE(afterTheBox);
    EXPECT_FALSE(log.contains("end 1"));
    EXPECT_FALSE(log.contains("module-term 1"));
}

TEST_F(ThreadsTest, StopBoxAnsweredIgnoreGoesOn)
{
    bool afterTheBox = false;
    VirtualUser user = VirtualUser::start([&] {
        StopWithMessage("trouble");
        afterTheBox = true;
    });
    // With Ignore, StopWithMessage returns, so the rest of the body runs and the run ends
    // normally.
    user.answer("Stop", "&Ignore");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_TRUE(afterTheBox);
}

TEST_F(ThreadsTest, AnAbortOnAStartedThreadEndsEveryThread)
{
    VirtualUser user = VirtualUser::start([] {
        // Main is left in its own message box, which is never answered. Aborting thread 2's stop
        // box still ends the whole run.
        StartThread([] { StopWithMessage("from thread 2"); });
        ShowMessage("main waits", "Main");
    });
    user.answer("Stop", "&Abort");
    EXPECT_EQ(user.exitCode(), ExitCode::Aborted);
}

TEST_F(ThreadsTest, AFaultInAProcedureShowsRuntimeErrorAndEndsWithCodeTwo)
{
    // An exception leaving the thread's body shows a "Runtime error" box holding what(), and the
    // run then ends with RuntimeFault.
    VirtualUser user = VirtualUser::startThread([] { throw std::runtime_error("index out of range"); });
    EXPECT_EQ(user.messageText("Runtime error"), "index out of range");
    user.answer("Runtime error", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::RuntimeFault);
}

TEST_F(ThreadsTest, WaitIdleNamesTheThreadThatStaysBusy)
{
    std::atomic<bool> stop{false};
    // The thread only yields and never goes idle, so waitIdle must time out and name it.
    VirtualUser user = VirtualUser::startThread([&] {
        while (!stop) {
            YieldToOthers();
        }
    });
    user.setTimeout(std::chrono::milliseconds(200));
    try {
        user.waitIdle();
        ADD_FAILURE() << "a busy thread was taken for idle";
    } catch (const VirtualUserError& error) {
        EXPECT_NE(std::string(error.what()).find("busy threads: 2"), std::string::npos) << error.what();
    }
    // Lets the loop end so the run can finish with Normal; stop is atomic because the busy thread
    // reads it.
    stop = true;
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

} // namespace
