// The program's entry point: the command line, the hooks of the program and of the styling engine,
// and ProgramMain run with real windows until the frame closes.
#include "app/programmain.h"
#include "appearance/stylingstart.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/view/runwithview.h"

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    RegisterProgramHooks();
    RuntimeHooks::add(RuntimeHooks::ModuleInit, StyleModuleInit);
    StartStylingEngine = StartStyling;
    return RunWithView(argc, argv, ProgramMain);
}
