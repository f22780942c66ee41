#pragma once
// The body every window procedure shares: build the window, run the controller, hand its answer
// back in the thread's ThreadResponse, dispose of the window.

#include "app/framevalues.h"
#include "app/programmain.h"
#include "platform/runtime/window.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <utility>

// Builds the window as the frame values say, from the given definition.
Window BuildProcedureWindow(const WindowDefinition& definition, BuiltAs builtAs);
// From the program's own definition named after the procedure.
Window BuildProcedureWindow(const FrameValues& values);

// Controller(window, values, arguments...) runs on the calling thread; the window is disposed after.
template <class Controller, class... Arguments>
void RunWindowProcedure(Window window, const FrameValues& values, Arguments&&... arguments)
{
    {
        Controller controller(window, values, std::forward<Arguments>(arguments)...);
        ThreadResponse = BYTE(controller.Run());
    }
    DisposeWindowObject(window);
}

template <class Controller, class... Arguments>
void RunWindowProcedure(const WindowDefinition& definition, const FrameValues& values, Arguments&&... arguments)
{
    RunWindowProcedure<Controller>(BuildProcedureWindow(definition, values.builtAs), values,
                                   std::forward<Arguments>(arguments)...);
}

template <class Controller, class... Arguments>
void RunWindowProcedure(const FrameValues& values, Arguments&&... arguments)
{
    RunWindowProcedure<Controller>(BuildProcedureWindow(values), values, std::forward<Arguments>(arguments)...);
}
