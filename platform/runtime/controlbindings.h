#pragma once
// Moving values between bound variables and what their controls show. Owning thread only.

#include "platform/runtime/window.h"

#include <QString>

class ControlBindings
{
public:
    // Shows the control's variable (or queue) again; unless forced, only when its value changed since
    // it was last shown, so that what a user is typing into an unchanged variable's control stays.
    static void show(const Window& window, int control, bool force);
    static void showAll(const Window& window, bool force);
    // Puts what the control shows into its variable. False, with the message in *error, when the
    // picture cannot read it (the variable keeps its value) or a required entry is blank.
    static bool take(const Window& window, int control, QString* error);
    static bool isBound(const Window& window, int control);
};
