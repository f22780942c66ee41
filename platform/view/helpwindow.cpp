#include "platform/view/helpwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>

namespace {

// Esc closes the help, as it closes the program's other windows.
class HelpBrowser : public QTextBrowser
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

} // namespace

HelpWindow::HelpWindow() = default;

HelpWindow::~HelpWindow()
{
    delete m_browser.data();
}

void HelpWindow::create()
{
    m_browser = new HelpBrowser;
    m_browser->setOpenExternalLinks(true);
    m_browser->resize(640, 480);
    QTextBrowser* browser = m_browser;
    QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser] {
        browser->setWindowTitle(browser->documentTitle().isEmpty() ? QStringLiteral("Help") : browser->documentTitle());
    });
}

void HelpWindow::placeOver(QWidget* owner)
{
    QTextBrowser* browser = m_browser;
    if (!browser || browser->parentWidget() == owner) {
        return;
    }
    // A new parent hides the window and may move it: it keeps its place and size.
    const QRect place = browser->geometry();
    const bool placed = browser->testAttribute(Qt::WA_WState_Created);
    browser->setParent(owner, Qt::Window);
    if (placed) {
        browser->setGeometry(place);
    }
}

void HelpWindow::showHelpPage(const QUrl& page)
{
    if (!m_browser) {
        create();
    }
    placeOver(QApplication::activeModalWidget());
    m_browser->setSource(page);
    m_browser->show();
    m_browser->raise();
    m_browser->activateWindow();
}
