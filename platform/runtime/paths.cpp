/*
 * Turns paths written with backslashes and drive letters into slash form and resolves them against
 * the working directory. NativePath is the first step of FullPathOf, IsExistingDirectory and
 * ResolveShippedFile. ResolveShippedFile tries the exact absolute path, then rebuilds it one
 * component at a time. A component that is missing is replaced by a directory entry with the same
 * name in another case.
 */
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QString PathOf(const QString& path)
{
    // lastIndexOf gives -1 for a separator that is absent, so max picks whichever comes last:
    // "a\b/c" gives "a\b/".
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return last < 0 ? QString() : path.left(last + 1);
}

QString FullPathOf(const QString& path)
{
    const QString native = NativePath(path);
    if (native.isEmpty()) {
        return QDir::currentPath();
    }
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(native));
    // cleanPath drops a trailing "/", so it is put back when the native form ended in one.
    if (native.endsWith(u'/') && !full.endsWith(u'/')) {
        full += u'/';
    }
    return full;
}

QString ShortPathOf(const QString& path)
{
    return path.isEmpty() ? QDir::currentPath() : path;
}

QString NativePath(const QString& path)
{
    QString native = path;
    native.replace(u'\\', u'/');
    // Only an ASCII letter followed by ":" counts as a drive, so other first characters are kept.
    const bool hasDrive = native.size() >= 2 && native[1] == u':' && native[0].isLetter() && native[0].unicode() < 128;
    if (hasDrive) {
        native = native.mid(2);
        if (native.isEmpty()) {
            native = QStringLiteral("/");
        }
    }
    return native;
}

bool IsExistingDirectory(const QString& path)
{
    const QString native = NativePath(path);
    return !native.isEmpty() && QFileInfo(QDir::current(), native).isDir();
}

namespace {

// The entry of the folder whose name equals the one asked for without regard to case; the first
// in name order when several do. Empty when there is none.
QString caseInsensitiveEntry(const QString& folder, const QString& name)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return QString();
}

} // namespace

QString ResolveShippedFile(const QString& path, const QString& baseFolder)
{
    QString wanted = NativePath(path);
    if (!baseFolder.isEmpty()) {
        // Leading separators are stripped so that "\data\x" under base "res" becomes "res/data/x",
        // not an absolute path.
        while (wanted.startsWith(u'/')) {
            wanted.remove(0, 1);
        }
        wanted = NativePath(baseFolder) + u'/' + wanted;
    }
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(wanted));
    if (QFileInfo::exists(absolute)) {
        return absolute;
    }

    const QStringList components = absolute.split(u'/', Qt::SkipEmptyParts);
    QString resolved;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString exact = resolved + u'/' + components[i];
        if (QFileInfo::exists(exact)) {
            resolved = exact;
            continue;
        }
        // While resolved is still empty the search runs in the root directory.
        const QString match = caseInsensitiveEntry(resolved.isEmpty() ? QStringLiteral("/") : resolved, components[i]);
        if (match.isEmpty()) {
            // Nothing further can exist below a missing component: keep the rest as asked.
            return resolved + u'/' + components.mid(i).join(u'/');
        }
        resolved += u'/' + match;
    }
    return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}
