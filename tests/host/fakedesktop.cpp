/*
 * The constructor points HOME and the XDG variables into the temporary root. setEnvironment
 * remembers each variable's first value, and the destructor puts those values back.
 */
#include "host/fakedesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

FakeDesktop::FakeDesktop()
{
    setEnvironment("HOME", root() + "/home");
    setEnvironment("XDG_CONFIG_HOME", configHome());
    setEnvironment("XDG_CONFIG_DIRS", root() + "/etc/xdg");
    setEnvironment("XDG_DATA_HOME", dataHome());
    // The MIME database stays the system's, seen through a folder that holds nothing else.
    QDir().mkpath(root() + "/mimedb");
    // Linking the real MIME database into a folder of its own lets MIME type lookups work while no
    // other system data folder is searched.
    QFile::link("/usr/share/mime", root() + "/mimedb/mime");
    setEnvironment("XDG_DATA_DIRS", systemData() + ':' + root() + "/mimedb");
    // An empty XDG_CURRENT_DESKTOP keeps desktop-specific lists out unless a test sets one.
    setEnvironment("XDG_CURRENT_DESKTOP", QString());
}

FakeDesktop::~FakeDesktop()
{
    for (const auto& [name, value] : m_saved) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

void FakeDesktop::setEnvironment(const char* name, const QString& value)
{
    // Only the first call for a name saves its value, so after several settings the destructor
    // still restores the value from before the FakeDesktop, or unsets a variable that was unset
    // then.
    if (!m_saved.contains(name)) {
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}

QString FakeDesktop::write(const QString& relativePath, const QByteArray& content) const
{
    const QString path = root() + '/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

void FakeDesktop::addApplication(const QString& desktopId, const QString& exec, const QString& mimeTypes) const
{
    QByteArray entry =
        "[Desktop Entry]\nType=Application\nName=" + desktopId.toUtf8() + "\nExec=" + exec.toUtf8() + '\n';
    if (!mimeTypes.isEmpty()) {
        entry += "MimeType=" + mimeTypes.toUtf8() + '\n';
    }
    // usr/share under the root is the first folder in XDG_DATA_DIRS, so the entry is found as a
    // system application.
    write("usr/share/applications/" + desktopId, entry);
}
