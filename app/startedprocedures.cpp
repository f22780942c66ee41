#include "app/startedprocedures.h"

#include "app/backup.h"
#include "app/browsepassword.h"
#include "app/makepw.h"
#include "platform/runtime/threads.h"

void (*BrowsePasswordProcedure)() = BrowsePassword;
void (*PrintallProcedure)() = nullptr;
void (*printbycompanyProcedure)() = nullptr;
void (*mychoosestyleProcedure)() = nullptr;
void (*changefontProcedure)() = nullptr;
void (*AboutProcedure)() = nullptr;
void (*backupProcedure)() = backup;
void (*makepwProcedure)() = makepw;

int StartProcedure(void (*procedure)(), int stackSize)
{
    return procedure != nullptr ? StartThread(procedure, stackSize) : 0;
}
