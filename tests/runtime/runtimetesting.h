/*
 * entry, button and window all build on control, so each one sets only the fields that differ from
 * its defaults. window gives every definition a fixed 200 by 100 size and uses the caption as the
 * name too, so a test can reach the window by its caption. gtest picks up the PrintTo overloads
 * when it prints QString and QStringList values.
 */
#pragma once
// Small builders for the runtime's tests: window definitions written in the test itself.

#include "platform/runtime/windowdefinition.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The list is joined with '|' inside brackets; for example {"a", "b"} prints as [a|b].
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join("|").toStdString() << ']';
}

namespace runtimetesting {

// Fields not passed here keep the defaults ControlDefinition gives them.
inline ControlDefinition control(int number, int type, const QString& text = {}, const QString& label = {})
{
    ControlDefinition c;
    c.number = number;
    c.type = type;
    c.text = text;
    c.label = label;
    return c;
}

inline ControlDefinition entry(int number, const QString& label, const QString& picture)
{
    ControlDefinition c = control(number, EntryControl, {}, label);
    c.picture = picture;
    return c;
}

inline ControlDefinition button(int number, const QString& text, bool isDefault = false)
{
    ControlDefinition c = control(number, ButtonControl, text);
    c.isDefault = isDefault;
    return c;
}

inline WindowDefinition window(const QString& caption, std::initializer_list<ControlDefinition> controls,
                               WindowForm form = WindowForm::Plain)
{
    WindowDefinition definition;
    definition.name = caption;
    definition.caption = caption;
    definition.form = form;
    definition.width = 200;
    definition.height = 100;
    definition.controls = controls;
    return definition;
}

} // namespace runtimetesting
