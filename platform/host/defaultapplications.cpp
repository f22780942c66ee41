/*
 * Works out which installed desktop entry opens a MIME type by searching mimeapps.list files and
 * application folders in the order the constructor fixes, strongest first. A lookup tries the
 * "Default Applications" group of every list, then "Added Associations", then any installed entry
 * whose MimeType key names the type. Each candidate id must pass installedFile, which looks only
 * at the first application folder that holds that file name. Extension and file lookups turn their
 * input into a MIME type and try it and its ancestors through the same lookup. Every call rereads
 * the files through readKeyFileGroup, and nothing parsed is kept between calls.
 */
#include "platform/host/defaultapplications.h"

#include "platform/host/keyfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

// XDG_CURRENT_DESKTOP is colon-separated, so "GNOME:Unity" gives gnome and unity, lower-cased to
// match the file-name prefixes built in listFilesIn; unset or empty gives an empty list.
QStringList currentDesktops()
{
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts)) {
        desktops.append(name.toLower());
    }
    return desktops;
}

// For folder /etc/xdg and desktops {kde} this gives /etc/xdg/kde-mimeapps.list, then
// /etc/xdg/mimeapps.list, so each desktop-specific list comes before the shared one of the same
// folder. The files need not exist; a missing one reads as an empty group.
QStringList listFilesIn(const QString& folder, const QStringList& desktops)
{
    QStringList files;
    for (const QString& desktop : desktops) {
        files.append(folder + '/' + desktop + "-mimeapps.list");
    }
    files.append(folder + "/mimeapps.list");
    return files;
}

// A file without a Desktop Entry group, or one marked Hidden=true, counts as not installed.
bool isInstalledEntry(const QString& file)
{
    const auto entry = readKeyFileGroup(file, "Desktop Entry");
    return !entry.isEmpty() && entry.value("Hidden") != "true";
}

} // namespace

DefaultApplications::DefaultApplications()
    : DefaultApplications(QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
                          QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation), currentDesktops())
{}

// Every configuration folder's lists come before every data folder's lists, each set in the order
// given.
DefaultApplications::DefaultApplications(QStringList configFolders, QStringList dataFolders, QStringList desktops)
{
    for (const QString& folder : configFolders) {
        m_listFiles.append(listFilesIn(folder, desktops));
    }
    for (const QString& folder : dataFolders) {
        m_listFiles.append(listFilesIn(folder + "/applications", desktops));
        m_applicationDirs.append(folder + "/applications");
    }
}

// The group loop is the outer one, so a default in a weaker list file still beats an added
// association in a stronger one.
QString DefaultApplications::applicationFor(const QString& mimeType) const
{
    if (mimeType.isEmpty()) {
        return QString();
    }
    for (const char* group : {"Default Applications", "Added Associations"}) {
        const QString listed = listedApplication(mimeType, QString::fromLatin1(group));
        if (!listed.isEmpty()) {
            return listed;
        }
    }
    return claimingApplication(mimeType);
}

QString DefaultApplications::applicationForExtension(const QString& extension) const
{
    if (extension.isEmpty()) {
        return QString();
    }
    // A made-up name with the extension matches by name alone, so no file has to exist; an unknown
    // extension gives Qt's default type, which applicationForTypeOrAncestors answers with empty.
    return applicationForTypeOrAncestors(
        QMimeDatabase().mimeTypeForFile("name." + extension, QMimeDatabase::MatchExtension));
}

QString DefaultApplications::applicationForFile(const QString& path) const
{
    return applicationForTypeOrAncestors(QMimeDatabase().mimeTypeForFile(path));
}

QString DefaultApplications::applicationForTypeOrAncestors(const QMimeType& type) const
{
    // Qt gives the default type for input it does not recognise; that type yields no program here.
    if (!type.isValid() || type.isDefault()) {
        return QString();
    }
    // The type itself is tried before its ancestors, so a program registered for text/plain is
    // used only when nothing is found for the more specific type.
    for (const QString& name : QStringList{type.name()} + type.allAncestors()) {
        const QString application = applicationFor(name);
        if (!application.isEmpty()) {
            return application;
        }
    }
    return QString();
}

std::optional<QString> DefaultApplications::commandOf(const QString& desktopId) const
{
    const QString file = installedFile(desktopId);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    // An entry whose Exec is missing or empty gives nullopt, the same as an entry that is not
    // installed.
    const QString command = readKeyFileGroup(file, "Desktop Entry").value("Exec");
    if (command.isEmpty()) {
        return std::nullopt;
    }
    return command;
}

QString DefaultApplications::installedFile(const QString& desktopId) const
{
    // Only a bare file name ending in ".desktop" is looked up; an id that contains '/' gives
    // empty.
    if (!desktopId.endsWith(".desktop") || desktopId.contains('/')) {
        return QString();
    }
    for (const QString& folder : m_applicationDirs) {
        const QString file = folder + '/' + desktopId;
        if (QFileInfo::exists(file)) {
            // The strongest folder's copy decides, a hidden one included.
            return isInstalledEntry(file) ? file : QString();
        }
    }
    return QString();
}

QString DefaultApplications::listedApplication(const QString& mimeType, const QString& group) const
{
    for (const QString& listFile : m_listFiles) {
        const QString value = readKeyFileGroup(listFile, group).value(mimeType);
        // A value lists ids separated by ';' in order of preference; the first installed one wins,
        // and an uninstalled id falls through to the next id, then to the next list file.
        for (const QString& id : value.split(';', Qt::SkipEmptyParts)) {
            if (!installedFile(id.trimmed()).isEmpty()) {
                return id.trimmed();
            }
        }
    }
    return QString();
}

// Without a listed default, an installed program that declares the type will do.
QString DefaultApplications::claimingApplication(const QString& mimeType) const
{
    for (const QString& folder : m_applicationDirs) {
        // Within a folder the ids are tried in name order, so among several claimants the
        // alphabetically first one wins.
        const QStringList files = QDir(folder).entryList({"*.desktop"}, QDir::Files, QDir::Name);
        for (const QString& id : files) {
            // Skips a file that a stronger folder's copy of the same id shadows, and a hidden one:
            // installedFile then gives another path or empty.
            if (installedFile(id) != folder + '/' + id) {
                continue;
            }
            const auto entry = readKeyFileGroup(folder + '/' + id, "Desktop Entry");
            if (entry.value("MimeType").split(';', Qt::SkipEmptyParts).contains(mimeType)) {
                return id;
            }
        }
    }
    return QString();
}
