// The program's entry point: joins the program to its real windows and runs it until the frame closes.
#include "app/programmain.h"
#include "app/programwithview.h"
#include "platform/view/runwithview.h"

int main(int argc, char** argv)
{
    JoinProgramToView(argc, argv);
    return RunWithView(argc, argv, ProgramMain);
}
