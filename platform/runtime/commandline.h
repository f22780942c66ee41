// The program's command line, as main() received it.
#pragma once

#include <QString>
#include <QStringList>

// Called once by main(), before any other thread starts. The first word is the program.
void SetCommandLine(int argc, char** argv);
void SetCommandLine(const QStringList& words);

// The program's own full path (the design asks CommandLineSwitch for "0" to get it).
QString ProgramPath();

// True when a word of the command line after the program begins with the switch text, case
// ignored: "/TVDebugList" also turns on "/TVDebug". The switch loses its trailing blanks; an empty
// one is never on.
bool CommandLineSwitch(const QString& sw);
