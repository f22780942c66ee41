#include "app/programmain.h"

#include "app/mainframe.h"
#include "data/apperrors.h"
#include "data/appsettingsfile.h"
#include "data/dictionary.h"
#include "data/dictionarythread.h"
#include "data/glyphoraglobals.h"
#include "data/programglobals.h"
#include "data/threadfiles.h"
#include "platform/filedriver/datafile.h"
#include "platform/host/host.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowoperations.h"

#include <optional>

thread_local BYTE ThreadRequest = 0;
thread_local BYTE ThreadResponse = 0;
thread_local LONG ThreadVcrRequest = 0;
thread_local ErrorStatus ThreadErrorStatus;

namespace {

void withoutStyling() {}

std::optional<DictionaryThread>& dictionaryThread()
{
    thread_local std::optional<DictionaryThread> own;
    return own;
}

constexpr DictionaryFile SetUpOrder[] = {DictionaryFile::Password, DictionaryFile::Config, DictionaryFile::Usernames,
                                         DictionaryFile::Passlist, DictionaryFile::Formats};

} // namespace

void (*MainProcedure)() = Main;
void (*StartStylingEngine)() = withoutStyling;

void ProgramMain()
{
    AppErrors->Init([] { return &ThreadErrorStatus; });
    AppSettings->Init(SettingsFileName);
    DictionaryInit();
    SetSystemProperty(Prop::Icon, QStringLiteral("Secur08.ico"));

    GLYPHORA.FONTNAME = "Verdana";
    GLYPHORA.FONTSIZE = 10;
    GLYPHORA.FONTCOLOR = -1;
    GLYPHORA.FONTSTYLE = -1;
    GLYPHORA.FONTCHARSET = 0;
    GLYPHORA.FLAGS = 3; // section "Glyphora" not read yet: the first window reads it
    GLYPHORA.SAVENAME = "";

    StartStylingEngine();

    // Dragging with the full window is slow on styled windows: off while the program runs.
    Host& host = CurrentHost();
    GLO.DRAGFULLWINDOWS = host.dragFullWindows() ? 1 : 0;
    if (GLO.DRAGFULLWINDOWS == 1) {
        host.setDragFullWindows(false);
    }

    MainProcedure();

    AppSettings->SavePreserved();
    if (GLO.DRAGFULLWINDOWS == 1) {
        host.setDragFullWindows(true);
    }
    AppSettings->Kill();
}

void ProgramModuleInit()
{
    // A message that ends the program leaves the process at once: the data file is left as it was,
    // with no empty journal beside it.
    SetBeforeAbortExit(DataFile::processEnding);
    // The random source is the system's own and needs no seed.
    GLO = ProgramGlobals();
    GLYPHORA = GlyphoraGlobals();
    // GlobalStyle gets its class here once the styling engine exists.
    AppErrors.emplace();
    AppSettings.emplace();
}

void ProgramThreadDataInit()
{
    for (const DictionaryFile file : SetUpOrder) {
        SetUpThreadFile(file);
    }
}

void ProgramThreadStart()
{
    ThreadErrorStatus.Create();
    ThreadRequest = 0;
    ThreadResponse = 0;
    ThreadVcrRequest = 0;
    dictionaryThread().emplace();
}

void ProgramThreadEnd()
{
    dictionaryThread().reset();
    ThreadErrorStatus.Destroy();
    for (auto file = std::rbegin(SetUpOrder); file != std::rend(SetUpOrder); ++file) {
        DestroyThreadFile(*file, 1);
    }
}

void ProgramModuleTerm()
{
    AppSettings.reset();
    AppErrors.reset();
}

void RegisterProgramHooks()
{
    RuntimeHooks::add(RuntimeHooks::ModuleInit, ProgramModuleInit);
    RuntimeHooks::add(RuntimeHooks::ThreadDataInit, ProgramThreadDataInit);
    RuntimeHooks::add(RuntimeHooks::ThreadStart, ProgramThreadStart);
    RuntimeHooks::add(RuntimeHooks::ThreadEnd, ProgramThreadEnd);
    RuntimeHooks::add(RuntimeHooks::ModuleTerm, ProgramModuleTerm);
}
