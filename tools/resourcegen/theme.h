#pragma once
// The six themes: for each, its colours, its pictures and its style file.

#include "texture.h"

#include <QColor>
#include <QList>
#include <QString>

struct ThemeColours
{
    QColor background;
    QColor activeTab;
    QColor inactiveTab;
    QColor entry;
    QColor readOnly;
    QColor required;
    QColor list;
    QColor activeTabFont;
    QColor inactiveTabFont;
    QColor buttonFont;
    QColor textFont;
    QColor onTabFont;
};

struct Theme
{
    QString title;
    QString folder;       // below styles/, as the chooser names it (in lower case)
    ThemeColours full;    // 256 colours and more
    ThemeColours sixteen; // only the sixteen standard colours
    TextureSpec frame;
    TextureSpec window;
    TextureSpec toolbar;
    ButtonSpec button;
    ButtonSpec litButton;
    QString buttonCursor;
    bool transparentSheet;
};

QList<Theme> themes();

// The style file's text: sections Basic1 to Basic3 for all sixteen window kinds.
QByteArray styleFile(const Theme& theme);

// Writes the theme's folder below stylesFolder: its pictures and its style file.
bool writeTheme(const Theme& theme, const QString& stylesFolder);
