#pragma once
// A program run for the frame's tests: the real ProgramMain with its hooks, in a temporary working
// directory, with a recording host and its own profile, and the test's body in place of Main.

#include "platform/runtime/virtualuser.h"
#include "programtest.h"

#include <functional>

inline std::function<void()> frameTestBody;

class FrameProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        MainProcedure = [] { frameTestBody(); };
    }
    void TearDown() override
    {
        frameTestBody = {};
        ProgramTest::TearDown();
    }

    // The program with body as its Main.
    VirtualUser start(std::function<void()> body)
    {
        frameTestBody = std::move(body);
        return VirtualUser::start(ProgramMain);
    }
};
