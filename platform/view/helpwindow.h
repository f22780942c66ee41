#pragma once
// The window that shows the program's help pages. Its title follows the page shown, links lead to
// other pages, Esc closes it. Over a modal window it is that window's child, so that the modality,
// which blocks every other window, leaves it usable. A screen reader meets a window named by the
// page's title that holds the page as a read-only document.

#include "platform/host/helpviewer.h"

#include <QPointer>
#include <QTextBrowser>

class HelpWindow : public HelpViewer
{
public:
    HelpWindow();
    ~HelpWindow() override;
    void showHelpPage(const QUrl& page) override;
    QWidget* window() const { return m_window; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void create();
    void placeOver(QWidget* owner);
    void placeBeside(const QWidget& owner);

    QPointer<QWidget> m_window;
    QPointer<QTextBrowser> m_browser;
};
