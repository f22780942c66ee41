#include "platform/view/helpwindow.h"

#include "platform/runtime/windowplacement.h"
#include "platform/view/accessibleroles.h"
#include "platform/view/centredplace.h"
#include "platform/view/helppageaccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>

namespace {

// Esc closes the help, as it closes the program's other windows.
class HelpBrowser : public QTextBrowser
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            window()->close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

} // namespace

HelpWindow::HelpWindow() = default;

HelpWindow::~HelpWindow()
{
    delete m_window.data();
}

void HelpWindow::create()
{
    InstallAccessibleRoles();
    auto* window = new QMainWindow; // a window to a screen reader, the page in it
    window->resize(640, 480);
    m_browser = new HelpBrowser;
    m_browser->setOpenExternalLinks(true);
    HelpPageAccessible::markAsHelpPage(*m_browser);
    MarkAsDecoration(*m_browser->viewport()); // the page's text is the document's own
    window->setCentralWidget(m_browser);
    m_window = window;
    QTextBrowser* browser = m_browser;
    QObject::connect(browser, &QTextBrowser::sourceChanged, browser, [browser, window] {
        window->setWindowTitle(browser->documentTitle().isEmpty() ? QStringLiteral("Help") : browser->documentTitle());
        // A screen reader hears the new page's name.
        QAccessibleEvent named(browser, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    });
}

void HelpWindow::placeOver(QWidget* owner)
{
    QWidget* window = m_window;
    if (!window || window->parentWidget() == owner) {
        return;
    }
    // A new parent hides the window and may move it: it keeps its place and size.
    const QRect place = window->geometry();
    const bool placed = window->testAttribute(Qt::WA_WState_Created);
    window->setParent(owner, Qt::Window);
    if (placed) {
        window->setGeometry(place);
    }
}

void HelpWindow::placeInMiddleOf(const QWidget& owner)
{
    QScreen* screen = owner.screen();
    QWidget* window = m_window;
    if (!screen || !window) {
        return;
    }
    // The desktop's frame is not known before the window shows: it is taken as large as the owner's.
    const QWidget* framed = owner.window();
    const QRect outerOwner = framed->frameGeometry();
    const QRect innerOwner = framed->geometry();
    QMargins margins(innerOwner.left() - outerOwner.left(), innerOwner.top() - outerOwner.top(),
                     outerOwner.right() - innerOwner.right(), outerOwner.bottom() - innerOwner.bottom());
    if (margins.isNull()) {
        margins.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    }
    const QSize outer = window->size().grownBy(margins);
    const QRect wanted(CentredOver(owner, outer), outer);
    const QRect kept = WindowPlacement::keptInside(wanted, screen->availableGeometry(), true, {});
    window->setGeometry(kept.marginsRemoved(margins));
}

void HelpWindow::showHelpPage(const QUrl& page)
{
    if (!m_browser) {
        create();
    }
    // It opens whole on the screen, in the middle of the window the person asked in.
    QWidget* askedIn = QApplication::activeWindow();
    placeOver(QApplication::activeModalWidget());
    QWidget* window = m_window;
    QTextBrowser* browser = m_browser;
    if (!window || !browser) {
        return;
    }
    browser->setSource(page);
    if (!window->isVisible() && askedIn && askedIn != window) {
        placeInMiddleOf(*askedIn);
    }
    window->show();
    window->raise();
    window->activateWindow();
    browser->setFocus();
}
