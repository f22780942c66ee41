/*
 * Binds each of the frame's procedure pointers to its window's entry point. The two print pointers
 * stay null, so StartProcedure answers 0 for them and their menu items start nothing.
 */
#include "app/startedprocedures.h"

#include "app/about.h"
#include "app/backup.h"
#include "app/browsepassword.h"
#include "app/changefont.h"
#include "app/makepw.h"
#include "app/mychoosestyle.h"
#include "platform/runtime/threads.h"

void (*BrowsePasswordProcedure)() = BrowsePassword;
void (*PrintallProcedure)() = nullptr;
void (*printbycompanyProcedure)() = nullptr;
void (*mychoosestyleProcedure)() = mychoosestyle;
void (*changefontProcedure)() = changefont;
void (*AboutProcedure)() = About;
void (*backupProcedure)() = backup;
void (*makepwProcedure)() = makepw;

int StartProcedure(void (*procedure)(), int stackSize)
{
    return procedure != nullptr ? StartThread(procedure, stackSize) : 0;
}
