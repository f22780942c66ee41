#pragma once
// A user's home and XDG folders in a temporary directory, for the length of one test: the
// configuration home, the data home, and one system data folder, each empty until the test
// writes into it. The previous environment comes back afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>

class FakeDesktop
{
public:
    FakeDesktop();
    ~FakeDesktop();

    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    QString root() const { return m_dir.path(); }
    QString configHome() const { return root() + "/home/.config"; }
    QString dataHome() const { return root() + "/home/.local/share"; }
    QString systemData() const { return root() + "/usr/share"; }

    // Writes a file under the root, creating its folders; answers its full path.
    QString write(const QString& relativePath, const QByteArray& content) const;
    // An application under the system data folder's applications/ ("editor.desktop").
    void addApplication(const QString& desktopId, const QString& exec, const QString& mimeTypes = QString()) const;
    void setEnvironment(const char* name, const QString& value);

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
