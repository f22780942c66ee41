#pragma once
// The format string of a list or combo drop-down: one column after another, each a width, an
// alignment and its modifiers, as in "134L|M~Company~@s40@".

#include <QString>
#include <QStringList>
#include <vector>

struct ListColumn
{
    int width = 0;
    char alignment = 'L';       // L, R, C or D
    int indent = 0;             // "L(1)"
    bool rightBorder = false;   // "|"
    bool resizable = false;     // "M"
    QString header;             // "~Company~"
    char headerAlignment = 'L'; // the letter after the header, else the column's own
    int headerIndent = 0;
    QString picture;                  // "@s40@" gives "@s40"
    QString tip;                      // "Q'Version'"
    int queueField = 0;               // 1-based field of the list's queue that the column shows
    bool icon = false, tree = false;  // "I": icon number in the next field; "T": tree level after it
    int iconField = 0, treeField = 0; // 0 without the flag

    bool operator==(const ListColumn&) const = default;
};

// Parses the whole format. Malformed input never throws: what parsed up to the fault is returned.
std::vector<ListColumn> ParseListFormat(const QString& format);

// Each column's own part of the format, as written ("134L|M~Company~@s40@").
QStringList ListFormatColumnTexts(const QString& format);
