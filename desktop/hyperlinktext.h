#pragma once
// The text work of launching a link, apart from the manager: the percent-encoding of mail targets,
// the cut of a long mail command, the shell's error texts and the text between two delimiters.

#include <QString>

// Two upper-case hexadecimal digits of a character code: " " gives "20", ";" gives "3B".
QString hexOfCode(int code);

// Percent-encodes what a mail program would misread: control characters and blanks, ";", "<", ">",
// a "%" that starts no escape, and a "?" or "&" that starts none of body, subject, cc and bcc. Only
// the body is encoded when the target has one ("&body="). Enclosing quotation marks are removed.
QString encodeMailTarget(const QString& target);

// The first `length` characters of a command, less an escape the cut would split.
QString cutMailCommand(const QString& command, int length);

// The message for a shell result of 32 or less, ending in "|" (a line break in a message box).
QString shellErrorText(int result);

// The text between the first two occurrences of the delimiter; empty when there are not two or
// they are adjacent.
QString textBetween(const QString& text, const QString& delimiter);
