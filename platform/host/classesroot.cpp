/*
 * Answers a classes-root registry query from the desktop's default applications: valueOf splits
 * the key and serves an extension or a shell\open\command key, and fittedAnswer turns the value
 * into a status and text that fit the caller's buffer.
 */
#include "platform/host/classesroot.h"

#include "platform/host/defaultapplications.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A desktop-file id gives its command at once; anything else must be a URL scheme name, looked up
// in lower case as an x-scheme-handler type.
std::optional<QString> openCommandOf(const QString& program, const DefaultApplications& applications)
{
    if (program.endsWith(".desktop", Qt::CaseInsensitive)) {
        return applications.commandOf(program);
    }
    static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]*$");
    if (!scheme.match(program).hasMatch()) {
        return std::nullopt;
    }
    const QString handler = applications.applicationFor("x-scheme-handler/" + program.toLower());
    return handler.isEmpty() ? std::nullopt : applications.commandOf(handler);
}

std::optional<QString> valueOf(const QString& keyName, const DefaultApplications& applications)
{
    // Both separators split alike, so "mailto/shell/open/command" gives four parts.
    const QStringList parts = QString(keyName).replace('/', '\\').split('\\');
    // A lone "." is not an extension and is not found.
    if (parts.size() == 1 && parts[0].size() > 1 && parts[0].startsWith('.')) {
        const QString program = applications.applicationForExtension(parts[0].mid(1).toLower());
        return program.isEmpty() ? std::nullopt : std::optional<QString>(program);
    }
    const bool openCommand = parts.size() == 4 && parts[1].compare("shell", Qt::CaseInsensitive) == 0 &&
                             parts[2].compare("open", Qt::CaseInsensitive) == 0 &&
                             parts[3].compare("command", Qt::CaseInsensitive) == 0;
    if (openCommand && !parts[0].isEmpty()) {
        return openCommandOf(parts[0], applications);
    }
    return std::nullopt;
}

} // namespace

RegistryAnswer fittedAnswer(const std::optional<QString>& value, int bufferSize)
{
    if (!value) {
        return RegistryAnswer{RegistryNotFound, QString()};
    }
    // A 10-character value with bufferSize 10 reports more data.
    if (value->size() >= bufferSize) {
        return RegistryAnswer{RegistryMoreData, QString()};
    }
    return RegistryAnswer{0, *value};
}

RegistryAnswer queryClassesRoot(const QString& keyName, int bufferSize, const DefaultApplications& applications)
{
    return fittedAnswer(valueOf(keyName, applications), bufferSize);
}
