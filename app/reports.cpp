/*
 * Stores each report's entry function in the procedure variable that starts it, and adds each
 * report's thread-end function to the runtime's ThreadEnd hooks.
 */
#include "app/reports.h"

#include "app/browsepassword.h"
#include "app/printall.h"
#include "app/printbycompany.h"
#include "app/printsingle2.h"
#include "app/startedprocedures.h"
#include "platform/runtime/runtimehooks.h"

void RegisterReports()
{
    PrintallProcedure = Printall;
    printbycompanyProcedure = printbycompany;
    Printsingle2Procedure = Printsingle2;
    RuntimeHooks::add(RuntimeHooks::ThreadEnd, PrintallThreadEnd);
    RuntimeHooks::add(RuntimeHooks::ThreadEnd, PrintbycompanyThreadEnd);
    RuntimeHooks::add(RuntimeHooks::ThreadEnd, Printsingle2ThreadEnd);
}
