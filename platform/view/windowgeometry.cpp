#include "platform/view/windowgeometry.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/viewwindow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>

WindowGeometry::WindowGeometry(ViewWindow& window) : m_window(window) {}

QRect WindowGeometry::controlRect(int control) const
{
    if (auto laidOut = m_laidOut.find(control); laidOut != m_laidOut.end()) {
        return laidOut->second;
    }
    const WindowModel& m = m_window.model();
    auto pixels = [&](int property, double unit) {
        return int(std::lround(NumberFromText(m.property(control, property)) * unit));
    };
    return {pixels(Prop::Xpos, m.unitX()), pixels(Prop::Ypos, m.unitY()), std::max(1, pixels(Prop::Width, m.unitX())),
            std::max(1, pixels(Prop::Height, m.unitY()))};
}

QSize WindowGeometry::modelClientSize() const
{
    return controlRect(0).size();
}

void WindowGeometry::place()
{
    const WindowModel& m = m_window.model();
    QWidget* top = m_window.topWidget();
    const QSize size = modelClientSize();
    if (QMainWindow* frame = m_window.mainWindow()) {
        const QToolBar* toolbar = m_window.toolbar();
        frame->resize(size +
                      QSize(0, frame->menuBar()->sizeHint().height() + (toolbar ? toolbar->sizeHint().height() : 0) +
                                   frame->statusBar()->sizeHint().height()));
    } else if (!isLaidOut()) {
        applyClientSize();
    }
    const int x = int(NumberFromText(m.property(0, Prop::Xpos)) * m.unitX());
    const int y = int(NumberFromText(m.property(0, Prop::Ypos)) * m.unitY());
    if (m.flag(0, Prop::Centred) && !m_window.subWindow()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = top->frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            top->move(place.topLeft());
        }
    } else if (x != 0 || y != 0) {
        top->move(x, y);
    }
}

// A resizable window grows from the size it opened with; any other keeps the model's size.
void WindowGeometry::applyClientSize(bool opening)
{
    const WindowModel& m = m_window.model();
    ClientArea* client = m_window.client();
    const QSize size = modelClientSize();
    if (m.flag(0, Prop::Resizable)) {
        client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (opening) {
            client->setMinimumSize(size);
        }
        client->resize(size);
    } else {
        client->setFixedSize(size);
    }
    if (QMdiSubWindow* sub = m_window.subWindow()) {
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sub->adjustSize();
        if (!m.flag(0, Prop::Resizable)) {
            sub->setFixedSize(sub->size());
        }
    }
}

void WindowGeometry::applyMinimumSize()
{
    const WindowModel& m = m_window.model();
    const QSize minimum(int(NumberFromText(m.property(0, Prop::MinWidth)) * m.unitX()),
                        int(NumberFromText(m.property(0, Prop::MinHeight)) * m.unitY()));
    if (!minimum.isEmpty() && !m_window.mainWindow()) {
        m_window.client()->setMinimumSize(minimum);
    }
}

void WindowGeometry::applyWindowState()
{
    QWidget* top = m_window.topWidget();
    if (!top || !top->isVisible()) {
        return;
    }
    Qt::WindowStates state = Qt::WindowNoState;
    if (m_window.model().flag(0, Prop::Iconized)) {
        state = Qt::WindowMinimized;
    } else if (m_window.model().flag(0, Prop::Maximized)) {
        state = Qt::WindowMaximized;
    }
    if ((top->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != state) {
        top->setWindowState(state);
    }
}

void WindowGeometry::clientResized()
{
    const QWidget* client = m_window.client();
    if (m_window.isApplying() || !m_window.isActive() || !client->isVisible() || m_window.mainWindow()) {
        return;
    }
    // Only a size the user gave: the one the model holds needs no Sized event.
    const QSize size = client->size();
    if (size != modelClientSize()) {
        UserInput::resize(m_window.id(), size.width(), size.height());
    }
}

void WindowGeometry::moved()
{
    const QWidget* top = m_window.topWidget();
    // The first move comes as the window shows, before it counts as visible.
    if (top->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        return; // a window comes back from these to the place it had
    }
    if (top->pos() != m_window.model().geometry(0).topLeft()) {
        UserInput::move(m_window.id(), top->x(), top->y());
    }
}
