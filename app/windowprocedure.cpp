/*
 * Chooses how a procedure's window is built from its BuiltAs value: a frame window, an MDI child,
 * or a plain window for Plain and Report.
 */
#include "app/windowprocedure.h"

#include "platform/runtime/windowdefinitions.h"

Window BuildProcedureWindow(const WindowDefinition& definition, BuiltAs builtAs)
{
    switch (builtAs) {
    case BuiltAs::Frame:
        return BuildFrameWindow(definition);
    case BuiltAs::MdiChild:
        return BuildChildWindow(definition);
    case BuiltAs::Plain:
    case BuiltAs::Report:
        break;
    }
    // Reached for Plain and Report, and for any value not named in the switch.
    return BuildWindow(definition);
}

Window BuildProcedureWindow(const FrameValues& values)
{
    return BuildProcedureWindow(WindowDefinitionNamed(values.procedure), values.builtAs);
}
