#pragma once
// The window definitions built into the program (resources/windows/*.json), parsed once on first use.
// Each file is one window; its labelled controls also give windows/<name>_ui.h, whose constants
// (label "?LOC:PASSWORD" -> checkpassword_ui::LOC_PASSWORD) are how code names a control.
//
// Window keys: "name" (the procedure's, also the file's), "form" ("frame", "mdichild", "plain"),
// "caption", "icon", "font", "at" [x, y, w, h] or "size" [w, h] (default place), "centred", "modal",
// "resizable", "maximizeBox", "minimizeBox", "closeBox" (default true), "statusBar", "color",
// "wallpaper", "timer" (hundredths of a second), "controls".
// Control keys: "number", "label", "type" ("string", "smartstring", "entry", "button", "list", ...),
// "text", "picture", "format" (list format), "use" (bound variable or queue), "from" (a combo's
// drop queue), "at" [x, y] (default size) or [x, y, w, h], "font", "color", "icon", "tip", "msg",
// "value"/"falseValue" (radio, check box), "range" [low, high], "step", "drop" (rows of a drop-down
// list), "alerts" (key names), "action" (standard action), the flags "default", "flat",
// "required", "readOnly", "hidden", "disabled", "transparent", "password", "centred", "right",
// "tree", and "controls": the controls it holds, which follow it in field order.
// Fonts: "name", "size", "color", "style" (a number or words: "bold underline"), "charset".
// Colours and numbers may be written as texts such as "0xBDDADE". Unknown keys are errors.

#include "platform/runtime/windowdefinition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A definition that cannot be read, or a name that has none. The program cannot go on without
// its windows, so this is meant to end the start loudly.
class WindowDefinitionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The definition of the window of that procedure ("checkpassword", "BrowsePassword", ...).
// Throws WindowDefinitionError for an unknown name or when any embedded definition is malformed.
const WindowDefinition& WindowDefinitionNamed(const QString& name);

// The names of every embedded definition, sorted.
QStringList WindowDefinitionNames();

// Reads one definition from its JSON text; `source` names it in error messages.
WindowDefinition ParseWindowDefinition(const QByteArray& json, const QString& source);
