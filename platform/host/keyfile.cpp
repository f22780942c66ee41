/*
 * Reads one group of a desktop-entry style key file into a hash and decodes the standard value
 * escapes. Only the first section with exactly that header is read, and for a key repeated within
 * it the first value counts. An unreadable file gives an empty hash, the same answer as a missing
 * group.
 */
#include "platform/host/keyfile.h"

#include <QFile>

namespace {

QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end of the value is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out.append(' ');
            break;
        case 'n':
            out.append('\n');
            break;
        case 't':
            out.append('\t');
            break;
        case 'r':
            out.append('\r');
            break;
        case '\\':
            out.append('\\');
            break;
        default:
            // Other escapes belong to the value's own syntax (the Exec quoting rules).
            out.append('\\');
            out.append(next);
        }
    }
    return out;
}

} // namespace

QHash<QString, QString> readKeyFileGroup(const QString& file, const QString& group)
{
    QHash<QString, QString> entries;
    QFile keyFile(file);
    if (!keyFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return entries;
    }
    const QString header = '[' + group + ']';
    bool inGroup = false;
    bool groupSeen = false;
    while (!keyFile.atEnd()) {
        // Each line is decoded as UTF-8 and trimmed, so indentation around headers and keys is
        // ignored.
        const QString line = QString::fromUtf8(keyFile.readLine()).trimmed();
        if (line.startsWith('[')) {
            // The group ends at the next header, so later sections are never read.
            if (inGroup) {
                break;
            }
            inGroup = !groupSeen && line == header;
            groupSeen = groupSeen || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines outside the group, comments and lines with no key before '=' are skipped.
        // "Exec=a=b" keeps "a=b" as its value, and "Name[de]" stays a key of its own.
        if (!inGroup || line.startsWith('#') || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        if (!entries.contains(key)) {
            entries.insert(key, unescapeValue(line.mid(equals + 1).trimmed()));
        }
    }
    return entries;
}
