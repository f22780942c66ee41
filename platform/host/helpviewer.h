#pragma once

#include <QUrl>

// The window that shows the program's help pages; the view gives the real one.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Shows a page (a local file URL, perhaps with a place on the page); called on the GUI thread.
    virtual void showHelpPage(const QUrl& page) = 0;
};
