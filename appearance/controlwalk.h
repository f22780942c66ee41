#pragma once
// Reading the calling thread's window the way the styling engine walks it: controls in field order
// (menu and toolbar items included) and properties as numbers or flags.

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

inline LONG numberProperty(int control, int property)
{
    return NumberFromText(GetProperty(control, property));
}

inline bool flagProperty(int control, int property)
{
    const QString value = GetProperty(control, property);
    return !value.isEmpty() && value != QLatin1String("0");
}

inline void setFlagProperty(int control, int property, bool on)
{
    SetProperty(control, property, on ? QStringLiteral("1") : QString());
}

// Calls f with every control of the window in field order.
template <class F>
void forEachControl(F f)
{
    for (int control = numberProperty(0, Prop::NextField); control != 0;
         control = NumberFromText(GetProperty(0, Prop::NextField, control))) {
        f(control);
    }
}
