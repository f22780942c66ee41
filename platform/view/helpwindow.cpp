#include "platform/view/helpwindow.h"

#include "platform/runtime/windowplacement.h"
#include "platform/view/accessibleroles.h"
#include "platform/view/centredplace.h"
#include "platform/view/helppageaccessible.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>

namespace {

constexpr QSize DesignedSize(640, 480);
constexpr QSize LeastSize(240, 160); // beside a window, it is made no smaller

// Once the desktop framed the window, its frame may be larger than the one it was placed by: it is
// kept whole on the screen then, once.
class KeptOnScreenOnceFramed : public QObject
{
public:
    explicit KeptOnScreenOnceFramed(QWidget& window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool framedEvent =
            type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint || type == QEvent::WindowActivate;
        const QRect outer = m_window.frameGeometry();
        const QRect inner = m_window.geometry();
        if (!framedEvent || outer == inner || !m_window.screen()) {
            return false;
        }
        const QRect area = m_window.screen()->availableGeometry();
        if (!area.contains(outer)) {
            const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
            // Made smaller where it lies rather than moved, so that it covers no more than it did.
            const QSize least = LeastSize.grownBy(margins);
            const QSize fits = outer.size()
                                   .boundedTo(QSize(area.right() + 1 - outer.left(), area.bottom() + 1 - outer.top()))
                                   .expandedTo(least);
            const QRect kept = WindowPlacement::keptInside(QRect(outer.topLeft(), fits), area, true, least);
            m_window.setGeometry(kept.marginsRemoved(margins));
        }
        deleteLater();
        return false;
    }

private:
    QWidget& m_window;
};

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
    window->resize(DesignedSize);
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

// Beside the window the person asked in, so that it stays in reach (the password check can still be
// typed into); in its middle where the screen leaves no room beside it.
void HelpWindow::placeBeside(const QWidget& owner)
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
    const QSize outer = DesignedSize.grownBy(margins);
    QRect kept = WindowPlacement::beside(outerOwner, outer, LeastSize.grownBy(margins), screen->availableGeometry());
    if (kept.isEmpty()) {
        const QRect wanted(CentredOver(owner, outer), outer);
        kept = WindowPlacement::keptInside(wanted, screen->availableGeometry(), true, {});
    }
    window->setGeometry(kept.marginsRemoved(margins));
    new KeptOnScreenOnceFramed(*window);
}

void HelpWindow::showHelpPage(const QUrl& page)
{
    if (!m_browser) {
        create();
    }
    // It opens whole on the screen, beside the window the person asked in.
    QWidget* askedIn = QApplication::activeWindow();
    placeOver(QApplication::activeModalWidget());
    QWidget* window = m_window;
    QTextBrowser* browser = m_browser;
    if (!window || !browser) {
        return;
    }
    browser->setSource(page);
    if (!window->isVisible() && askedIn && askedIn != window) {
        placeBeside(*askedIn);
    }
    window->show();
    window->raise();
    window->activateWindow();
    browser->setFocus();
}
