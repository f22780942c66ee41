/*
 * Makes text one newline-terminated UTF-8 line of at most 1023 characters, with LF line ends.
 */
#include "platform/host/debugline.h"

QByteArray debugLine(const QString& text)
{
    QString line = text.left(1023);
    line.replace("\r\n", "\n").replace('\r', '\n');
    if (!line.endsWith('\n')) {
        line.append('\n');
    }
    return line.toUtf8();
}
