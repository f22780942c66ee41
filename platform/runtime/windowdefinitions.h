#pragma once
// The window definitions built into the program (resources/windows/*.json), parsed once on first use.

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
