// The program's entry point: joins the program to its real windows and runs it until the frame closes.
#include "app/programmain.h"
#include "app/programwithview.h"
#include "platform/host/coredumps.h"
#include "platform/view/runwithview.h"

int main(int argc, char** argv)
{
    // Before any secret is read: a core dump would carry the master password and every entry.
    KeepSecretsOutOfCoreDumps();
    JoinProgramToView(argc, argv);
    return RunWithView(argc, argv, ProgramMain);
}
