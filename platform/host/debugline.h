#pragma once

#include <QByteArray>
#include <QString>

// A diagnostic text as it goes to standard error: at most 1023 characters, line breaks written
// "\r\n" or "\r" made "\n", ending with one "\n".
QByteArray debugLine(const QString& text);
