#include "platform/view/helpwindow.h"

#include <QTextBrowser>

HelpWindow::HelpWindow() = default;

HelpWindow::~HelpWindow()
{
    delete m_browser.data();
}

void HelpWindow::showHelpPage(const QUrl& page)
{
    if (!m_browser) {
        m_browser = new QTextBrowser;
        m_browser->setOpenExternalLinks(true);
        m_browser->resize(640, 480);
    }
    m_browser->setSource(page);
    m_browser->setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                                   : m_browser->documentTitle());
    m_browser->show();
    m_browser->raise();
    m_browser->activateWindow();
}
