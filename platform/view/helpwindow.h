#pragma once
// The window that shows the program's help pages.

#include "platform/host/helpviewer.h"

#include <QPointer>
#include <QTextBrowser>

class HelpWindow : public HelpViewer
{
public:
    HelpWindow();
    ~HelpWindow() override;
    void showHelpPage(const QUrl& page) override;
    QTextBrowser* browser() const { return m_browser; }

private:
    QPointer<QTextBrowser> m_browser;
};
