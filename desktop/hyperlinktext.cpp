/*
 * Text helpers for launching a link: percent-encoding a mail target, shortening a mail command,
 * mapping a shell result number to a message, and taking the text between two delimiters. The
 * helpers in the anonymous namespace decide, one character at a time, whether encodeMailTarget
 * escapes it. startsEscape is also used by cutMailCommand, so the encoder and the cutter agree on
 * what counts as a "%XX" escape.
 */
#include "desktop/hyperlinktext.h"

#include <QStringList>
#include <algorithm>

namespace {

// Upper bound on the encoded target. Every inserted escape truncates to it, so a target full of
// escapable characters stops growing at this size.
constexpr int targetLength = 4096;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool startsEscape(const QString& text, qsizetype at)
{
    // Two characters must follow the "%". In "a%2" (size 3) at 1, 1 + 2 < 3 fails, so that "%" is
    // not an escape.
    return at + 2 < text.size() && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
}

// "?" and "&" may stay before the parts of a mail URL that a mail program reads.
bool startsMailField(const QString& text, qsizetype at)
{
    static const QStringList fields{QStringLiteral("body"), QStringLiteral("subject"), QStringLiteral("cc"),
                                    QStringLiteral("bcc")};
    // The view starts just after the "?" or "&". A trailing "&" gives an empty view, matches no
    // field and is escaped.
    const QStringView rest = QStringView(text).mid(at + 1);
    for (const QString& field : fields) {
        if (rest.startsWith(field, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool needsEscape(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    // Codes 0 to 32 cover the control characters and the blank.
    if (c.unicode() <= 32 || c == u';' || c == u'<' || c == u'>') {
        return true;
    }
    if (c == u'%') {
        return !startsEscape(text, at);
    }
    if (c == u'?' || c == u'&') {
        return !startsMailField(text, at);
    }
    return false;
}

} // namespace

QString hexOfCode(int code)
{
    // Only the low byte is kept, so code 0x2013 gives "13".
    return QStringLiteral("%1").arg(code & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString encodeMailTarget(const QString& target)
{
    QString text = target;
    // Searching a lower-cased copy makes "&BODY=" match too. When it is found, encoding starts at
    // the "b" that follows the "&".
    const qsizetype body = text.toLower().indexOf(QLatin1String("&body="));
    // Everything up to and including the "&" of "&body=" stays as it is.
    qsizetype at = body < 0 ? 0 : body + 1;
    while (at < text.size()) {
        if (!needsEscape(text, at)) {
            ++at;
            continue;
        }
        // One character becomes three, so "a b" gives "a%20b" and at moves from 1 to 4, past the
        // new escape.
        text = text.left(at) + u'%' + hexOfCode(text[at].unicode()) + text.mid(at + 1);
        text.truncate(targetLength);
        at += 3;
    }
    // The quotes are stripped after encoding, so they were never escaped themselves.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

QString cutMailCommand(const QString& command, int length)
{
    // A negative length keeps nothing.
    qsizetype keep = std::max(0, length);
    if (keep >= command.size()) {
        return command;
    }
    // An escape cut in two would give the mail program a broken address.
    for (qsizetype back = 1; back <= 2 && keep - back >= 0; ++back) {
        // Looks one and two characters back. For "x%41y" with length 3, back 2 finds "%41", keep
        // drops to 1 and the result is "x". With length 4 nothing is found and "x%41" is kept.
        if (command[keep - back] == u'%' && startsEscape(command, keep - back)) {
            keep -= back;
            break;
        }
    }
    return command.left(keep);
}

QString shellErrorText(int result)
{
    // Any number not listed, including one above 32, gives the unknown-error text.
    switch (result) {
    case 0:
        return QStringLiteral("The Operating system is out of memory/resources. File:|");
    case 2:
        return QStringLiteral("The specified file was not found. File:|");
    case 3:
        return QStringLiteral("The specified path was not found. File:|");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file. File:|");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation. File:|");
    case 11:
        return QStringLiteral("The .exe file is invalid (non-Win32® .exe or error in .exe image). File:|");
    case 26:
        return QStringLiteral("A sharing violation occurred. File:|");
    case 27:
        return QStringLiteral("The file name association is incomplete or invalid. File:|");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out. File:|");
    case 29:
        return QStringLiteral("The DDE transaction failed. File:|");
    case 30:
        return QStringLiteral(
            "The DDE transaction could not be completed because other DDE transactions were being processed. File:|");
    case 31:
        return QStringLiteral("There is no application associated with the given file name extension. File:|");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found. File:|");
    default:
        return QStringLiteral("Unknown ShellExecute Error occured. File:|");
    }
}

QString textBetween(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty()) {
        return {};
    }
    const qsizetype first = text.indexOf(delimiter);
    if (first < 0) {
        return {};
    }
    // The second search starts one character after the first: a longer delimiter's rest is kept.
    const qsizetype second = text.indexOf(delimiter, first + 1);
    // For "[[[" with "[[", first is 0 and second is 1, so the result is empty.
    if (second < 0 || second - first < 2) {
        return {};
    }
    // For "[[a[[" with "[[", first is 0 and second is 3, giving "[a".
    return text.mid(first + 1, second - first - 1);
}
