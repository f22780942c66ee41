/*
 * Checks that a switch counts as present when some argument after the program's own begins with
 * it, ignoring case and trailing spaces, for both the list form and the argc/argv form of
 * SetCommandLine.
 */
#include "platform/runtime/commandline.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SwitchIsOnWhenAWordBeginsWithIt)
{
    SetCommandLine({"/TVDebug/prog", "/TVDebugList", "-quiet", "/XPCHECK=1"});
    const struct
    {
        const char* sw;
        bool on;
    } cases[] = {
        {"/TVDebug", true}, {"/tvdebuglist", true}, {"/TVDebugListMore", false},
        {"/TVdbg", false},  {"/xpcheck", true},     {"/TVDebug   ", true},
        {"", false},        {"   ", false},         {"/TVDebug/", false}, // the program's own path is not a switch
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineSwitch(c.sw), c.on) << c.sw;
    }
}

TEST(CommandLine, ArgvFormAndProgramPath)
{
    char program[] = "password";
    char debug[] = "/DebugVelmora";
    char* argv[] = {program, debug};
    // argv[0] is taken as the program and is never matched as a switch, and ProgramPath still
    // comes from Qt rather than from argv[0].
    SetCommandLine(2, argv);

    EXPECT_TRUE(CommandLineSwitch("/debugvelmora"));
    EXPECT_FALSE(CommandLineSwitch("password"));
    EXPECT_EQ(ProgramPath(), QCoreApplication::applicationFilePath());
}

} // namespace
