#pragma once
// Short builders for definitions made in code: a control of a window, a band or element of a
// report. Each sets what a definition needs most and leaves the rest at its default.

#include "platform/runtime/windowdefinition.h"

#include <QString>
#include <utility>

// The item at (x, y), width by height, in its definition's own units.
template <typename Item>
Item placedAt(Item item, int x, int y, int width, int height)
{
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    return item;
}

inline ControlDefinition controlDefinition(int number, int type, const QString& text, int x, int y, int width,
                                           int height)
{
    ControlDefinition control;
    control.number = number;
    control.type = type;
    control.text = text;
    return placedAt(std::move(control), x, y, width, height);
}

// A plain window (not an MDI child) of the framework's own, centred, in the runtime's dialog font.
inline WindowDefinition plainWindowDefinition(const QString& name, const QString& caption, int width, int height)
{
    WindowDefinition window;
    window.name = name;
    window.form = WindowForm::Plain;
    window.caption = caption;
    window.font = {QStringLiteral("MS Sans Serif"), 8, -1, -1, 0};
    window.width = width;
    window.height = height;
    window.centred = true;
    return window;
}
