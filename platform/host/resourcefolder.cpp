/*
 * Returns the first existing folder among places beside the program and the source tree's
 * resources.
 */
#include "platform/host/resourcefolder.h"

#include "sourceresources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programResourceFolder()
{
    QStringList candidates;
    // Without an application object there is no program folder, so only the source tree's path is
    // tried.
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        candidates << programFolder + "/resources" << programFolder + "/../resources"
                   << programFolder + "/../share/password";
    }
    candidates << QStringLiteral(PASSWORD_SOURCE_RESOURCES);
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate);
        }
    }
    // When none exists, the source tree's path comes back anyway.
    return QDir::cleanPath(candidates.last());
}
