#pragma once
// The desktop's default applications (the XDG MIME-applications rules): which installed program
// opens a MIME type or a URL scheme ("x-scheme-handler/mailto"), and its command line. The files
// are read afresh on every question, so a change the user makes counts at once.

#include <QMimeType>
#include <QString>
#include <QStringList>
#include <optional>

class DefaultApplications
{
public:
    // The folders the XDG variables name now (XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME,
    // XDG_DATA_DIRS, XDG_CURRENT_DESKTOP, with their usual defaults).
    DefaultApplications();
    // Given folders, first one first: configuration folders (holding mimeapps.list), data folders
    // (holding applications/), and the desktop names for desktop-specific lists.
    DefaultApplications(QStringList configFolders, QStringList dataFolders, QStringList desktops);

    // The desktop-file id ("firefox.desktop") of the program for a MIME type; empty when none.
    QString applicationFor(const QString& mimeType) const;
    // The same for a file-name extension (without its dot), through its MIME type and the types
    // that type derives from; empty when none or when the extension is unknown.
    QString applicationForExtension(const QString& extension) const;
    // The same for an existing file, by its name and content.
    QString applicationForFile(const QString& path) const;
    // The command line (Exec) of an installed application; nullopt when there is none.
    std::optional<QString> commandOf(const QString& desktopId) const;

private:
    QString applicationForTypeOrAncestors(const QMimeType& type) const;
    QString installedFile(const QString& desktopId) const;
    QString listedApplication(const QString& mimeType, const QString& group) const;
    QString claimingApplication(const QString& mimeType) const;

    QStringList m_listFiles;       // mimeapps.list files, strongest first
    QStringList m_applicationDirs; // folders of .desktop files, strongest first
};
