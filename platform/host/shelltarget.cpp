/*
 * Turns a target string into either a URL for the desktop's opener or a shell error code. Files
 * are checked on disk, and DefaultApplications is asked whether anything handles the file or
 * scheme.
 */
#include "platform/host/shelltarget.h"

#include "platform/host/defaultapplications.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

ShellTarget fileTarget(const QString& path, const DefaultApplications& applications)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        // A missing file in an existing folder is ShellFileNotFound; if the folder is missing too,
        // it is ShellPathNotFound.
        return ShellTarget{file.dir().exists() ? ShellFileNotFound : ShellPathNotFound, QUrl()};
    }
    if (!file.isReadable()) {
        return ShellTarget{ShellAccessDenied, QUrl()};
    }
    if (applications.applicationForFile(file.absoluteFilePath()).isEmpty()) {
        return ShellTarget{ShellNoAssociation, QUrl()};
    }
    return ShellTarget{0, QUrl::fromLocalFile(file.absoluteFilePath())};
}

} // namespace

ShellTarget resolveShellTarget(const QString& target, const DefaultApplications& applications)
{
    QString text = target.trimmed();
    if (text.isEmpty()) {
        return ShellTarget{ShellFileNotFound, QUrl()};
    }
    if (text.startsWith("www.", Qt::CaseInsensitive)) {
        text.prepend("http://");
    }
    // A scheme has two characters at least, so "C:\..." is no URL.
    static const QRegularExpression scheme("^([A-Za-z][A-Za-z0-9+.-]+):");
    const QRegularExpressionMatch match = scheme.match(text);
    // Text without a scheme, such as "report.pdf", is a path taken relative to the current folder.
    if (!match.hasMatch()) {
        return fileTarget(text, applications);
    }
    const QUrl url(text, QUrl::TolerantMode);
    // file: URLs go through the same checks as plain paths.
    if (url.isLocalFile()) {
        return fileTarget(url.toLocalFile(), applications);
    }
    // For "mailto:x" the handler asked for is x-scheme-handler/mailto; if there is none, the
    // answer is ShellNoAssociation.
    if (!url.isValid() || applications.applicationFor("x-scheme-handler/" + match.captured(1).toLower()).isEmpty()) {
        return ShellTarget{ShellNoAssociation, QUrl()};
    }
    return ShellTarget{0, url};
}
