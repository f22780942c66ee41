#pragma once
// The program's help is a set of HTML pages, one folder per help file, in place of compiled help
// files: "pwhelp2.chm" is the folder help/pwhelp2/ of the resources, its contents index.html,
// and a topic a page in it whose name is the topic in lower case with every run of other
// characters than letters and digits made one "-": "KVW Password/Finding Your Passwords" is
// kvw-password/finding-your-passwords.html, "MakePW Button" makepw-button.html. A topic written
// with ".htm" or ".html" names the same page, and "#part" after it a place on the page.

#include "platform/host/hosttypes.h"

#include <QString>
#include <QUrl>

// The page for a help path (file, or file + "::/" + topic) under the given resources folder. A
// topic without a page shows the contents; a help file without pages gives an empty URL.
QUrl resolveHelpPage(const QString& path, HelpCommand command, const QString& resourceFolder);

// The page name of a topic, as above; "index.html" for an empty one.
QString helpPageName(const QString& topic);
