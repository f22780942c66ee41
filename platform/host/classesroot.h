#pragma once
// The registered-programs lookups the design makes under the classes root, answered from the
// desktop's default applications:
//   ".ext"                        the program for the extension's MIME type, as its desktop-file
//                                 id ("org.gnome.gedit.desktop"), which stands for a program id
//   "<id>.desktop\shell\open\command"   that program's command line (its Exec)
//   "<scheme>\shell\open\command" the command line of the program for URLs of that scheme
//                                 ("mailto", "http", ...)
// Every other key is not found, the "<ext>file" and "<ext>_auto_file" program ids among them:
// the desktop has no such names. Key names are compared without case; "\" or "/" separate them.

#include "platform/host/hosttypes.h"

#include <QString>
#include <optional>

class DefaultApplications;

constexpr int RegistryNotFound = 2;   // the key or its value is missing
constexpr int RegistryMoreData = 234; // the value does not fit the caller's buffer

RegistryAnswer queryClassesRoot(const QString& keyName, int bufferSize, const DefaultApplications& applications);

// The answer for a value found (or not): a value of bufferSize characters or more does not fit,
// since the buffer also holds its terminating zero.
RegistryAnswer fittedAnswer(const std::optional<QString>& value, int bufferSize);
