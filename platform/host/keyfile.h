#pragma once
// Reads one group of a desktop key file (.desktop entries, mimeapps.list).

#include <QHash>
#include <QString>

// The entries of the first group with the given name, values unescaped (\s \n \t \r \\);
// empty when the file or the group is missing. Localised keys ("Name[de]") are kept as written.
QHash<QString, QString> readKeyFileGroup(const QString& file, const QString& group);
