#pragma once
// The stories about where windows lie: a person at the real windows who can tell whether a window is
// whole in view, where it lies, and close a child by its title bar.

#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

inline QString text(const QRect& r)
{
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline bool near(const QRect& a, const QRect& b, int slack = 3)
{
    return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack &&
           std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

class WindowPlaces : public DesktopUser
{
protected:
    static QMdiArea* area() { return qobject_cast<QMdiArea*>(frameArea()); }
    static QWidget* frame() { return frameArea() ? frameArea()->window() : nullptr; }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Why a person would not see the whole window: it lies (partly) outside the frame's visible client
    // area, or one of its controls outside the window. Empty when all is in view.
    static QString whyNotWhole(const QString& caption)
    {
        return whyNotWhole(qobject_cast<QMdiSubWindow*>(findWindow(caption)), caption);
    }
    static QString whyNotWhole(QMdiSubWindow* sub, const QString& caption)
    {
        if (!sub || !area()) {
            return caption + " is not shown in the frame";
        }
        const QRect visible = area()->viewport()->rect();
        if (!visible.contains(sub->geometry())) {
            return caption + " lies at " + text(sub->geometry()) + ", outside the frame's client area " + text(visible);
        }
        QWidget* client = sub->widget();
        for (QWidget* control : client->findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->property("runtimeControl").isValid()) {
                continue;
            }
            const QRect place(control->mapTo(client, QPoint(0, 0)), control->size());
            if (!client->rect().contains(place)) {
                return caption + ": \"" + control->accessibleName() + "\" lies at " + text(place) +
                       ", outside the window's client area " + text(client->rect());
            }
        }
        return {};
    }

    // Waits until the whole window is in view, then checks it stays so once the window settled.
    static ::testing::AssertionResult showsWhole(const QString& caption)
    {
        return holdsOnceSettled([&] { return whyNotWhole(caption); });
    }

    // Waits until why() finds nothing wrong, then checks it stays so once the windows settled.
    static ::testing::AssertionResult holdsOnceSettled(const std::function<QString()>& why)
    {
        QString reason;
        (void)QTest::qWaitFor([&] { return (reason = why()).isEmpty(); }, Timeout);
        for (int i = 0; i < 5 && reason.isEmpty(); ++i) {
            settle();
            reason = why();
        }
        return reason.isEmpty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << reason.toStdString();
    }

    static ::testing::AssertionResult frameOnScreen()
    {
        const QRect outer = frame()->frameGeometry();
        if (screenArea().contains(outer)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the frame lies at " << text(outer).toStdString()
                                             << ", beyond the screen's free area " << text(screenArea()).toStdString();
    }

    // Waits until the window has the place and size, within the few pixels that saving in the
    // window's own units may round away.
    ::testing::AssertionResult waitForPlace(const std::function<QRect()>& place, const QRect& wanted,
                                            const QString& what)
    {
        return waitFor([&] { return near(place(), wanted); },
                       what + " lies at " + text(wanted) + " (it lies at " + text(place()) + ")");
    }

    static QRect browsePlace()
    {
        QWidget* browse = findWindow(Browse);
        return browse ? browse->geometry() : QRect();
    }

    static QRect framePlace() { return frame() ? frame()->frameGeometry() : QRect(); }

    // The desktop moves and sizes a window of its own, as its title bar and border do: only once it has
    // framed the window, as a person can reach the title bar only then.
    void moveByTheDesktop(QWidget* window, const QRect& place)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitFor([&] { return window->frameGeometry() != window->geometry(); },
                            window->windowTitle() + " is framed by the desktop"));
        window->windowHandle()->setGeometry(place);
        ASSERT_TRUE(waitFor([&] { return window->geometry() == place; }, window->windowTitle() + " lies at " +
                                                                             text(place) + " (it lies at " +
                                                                             text(window->geometry()) + ")"));
    }

    // A click on the close box in a child's title bar.
    void closeByTitleBar(QWidget* child)
    {
        ASSERT_NE(child, nullptr);
        QStyleOptionTitleBar option;
        option.initFrom(child);
        option.titleBarFlags = child->windowFlags();
        option.titleBarState = int(child->windowState());
        option.subControls = QStyle::SC_All;
        option.rect =
            QRect(0, 0, child->width(), child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child));
        const QRect box =
            child->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, child);
        ASSERT_FALSE(box.isEmpty()) << "the window has no close box";
        clickAt(child->mapToGlobal(box.center()));
    }

    void exitByMenu()
    {
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
        ASSERT_EQ(exitCode(), 0);
    }
};
