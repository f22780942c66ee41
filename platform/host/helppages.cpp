/*
 * Maps a help path onto local HTML files. The help file's base name becomes a folder under the
 * resources' help/ folder, the topic after "::" becomes a page name through slug, and a part after
 * "#" becomes the URL fragment. resolveHelpPage falls back to the folder's index.html whenever the
 * topic page is missing or empty, or when no topic is asked for.
 */
#include "platform/host/helppages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Lower case, runs of other characters than letters and digits as one "-", never "." or "..".
QString slug(const QString& text)
{
    static const QRegularExpression others("[^a-z0-9]+");
    // For example, "MakePW Button!" becomes "makepw-button-", and the trimming below makes it
    // "makepw-button". A name made only of punctuation becomes empty, and callers drop it.
    QString name = text.toLower().replace(others, "-");
    while (name.startsWith('-')) {
        name.remove(0, 1);
    }
    while (name.endsWith('-')) {
        name.chop(1);
    }
    return name;
}

QString helpFolderName(const QString& file)
{
    // Both kinds of slash separate folders. A dot at position 0 is not taken as an extension, so
    // ".chm" yields "chm".
    QString name = file.mid(file.lastIndexOf(QRegularExpression("[/\\\\]")) + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0) {
        name.truncate(dot);
    }
    return slug(name);
}

} // namespace

QString helpPageName(const QString& topic)
{
    static const QRegularExpression extension("\\.html?$", QRegularExpression::CaseInsensitiveOption);
    QStringList components;
    // Components that slug to empty are dropped, so "/Intro//" and "Intro" both give intro.html,
    // and ".." never becomes a path step.
    for (const QString& component : QString(topic).remove(extension).split(QRegularExpression("[/\\\\]"))) {
        const QString name = slug(component);
        if (!name.isEmpty()) {
            components.append(name);
        }
    }
    return components.isEmpty() ? QStringLiteral("index.html") : components.join('/') + ".html";
}

QUrl resolveHelpPage(const QString& path, HelpCommand command, const QString& resourceFolder)
{
    // Only the first "::" splits the path. The topic keeps its leading "/", which helpPageName
    // drops.
    const qsizetype separator = path.indexOf("::");
    const QString file = separator < 0 ? path : path.left(separator);
    QString topic = separator < 0 ? QString() : path.mid(separator + 2);
    QString fragment;
    if (const qsizetype hash = topic.indexOf('#'); hash >= 0) {
        fragment = topic.mid(hash + 1);
        topic.truncate(hash);
    }
    const QString folderName = helpFolderName(file.trimmed());
    if (folderName.isEmpty()) {
        return QUrl();
    }
    const QString folder = resourceFolder + "/help/" + folderName + '/';
    // A Contents command ignores any topic and goes straight to index.html.
    if (command == HelpCommand::Topic && !topic.trimmed().isEmpty()) {
        const QString page = folder + helpPageName(topic);
        if (QFileInfo(page).isFile()) {
            QUrl url = QUrl::fromLocalFile(page);
            if (!fragment.isEmpty()) {
                url.setFragment(fragment);
            }
            return url;
        }
    }
    const QString contents = folder + "index.html";
    return QFileInfo(contents).isFile() ? QUrl::fromLocalFile(contents) : QUrl();
}
