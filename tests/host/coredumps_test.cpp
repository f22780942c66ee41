// Core dumps are off for a process that asked for it, for good.

#include "platform/host/coredumps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(CoreDumps, AreOffAndStayOffInTheProcessThatTurnedThemOff)
{
    // In a child, so the test process keeps its own settings.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!KeepSecretsOutOfCoreDumps()) {
            ::_exit(1);
        }
        rlimit limit{};
        if (::getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0) {
            ::_exit(2);
        }
        if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) {
            ::_exit(3);
        }
        const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
        ::_exit(::setrlimit(RLIMIT_CORE, &raised) == 0 && getuid() != 0 ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 refused, 2 limit left, 3 still dumpable, 4 limit raised again";
}

} // namespace
