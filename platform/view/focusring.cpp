#include "platform/view/focusring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QTabBar>

namespace {

QPointer<FocusRing>& ring()
{
    static QPointer<FocusRing> ring;
    return ring;
}

// The control a focused widget belongs to (a list's viewport, a combo's entry), or null when the
// focus is not on a control of a runtime window.
QWidget* controlOf(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property("runtimeControl").isValid()) {
            // A sheet's tabs take the focus for the sheet: the ring goes round the tabs only.
            if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                return tabs;
            }
            return w;
        }
    }
    return nullptr;
}

} // namespace

void FocusRing::install()
{
    if (ring() || !qApp) {
        return;
    }
    ring() = new FocusRing;
    QObject::connect(qApp, &QApplication::focusChanged, ring(), [](QWidget*, QWidget* now) {
        if (ring()) {
            ring()->follow(now);
        }
    });
    QObject::connect(qApp, &QObject::destroyed, [] { delete ring().data(); });
}

FocusRing* FocusRing::instance()
{
    return ring();
}

FocusRing::FocusRing()
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget* focused)
{
    QWidget* target = controlOf(focused);
    if (m_target == target) {
        place();
        return;
    }
    if (m_target) {
        m_target->removeEventFilter(this);
    }
    m_target = target;
    if (!target || !target->parentWidget()) {
        hide();
        setParent(nullptr);
        return;
    }
    target->installEventFilter(this);
    if (auto* tabs = qobject_cast<QTabBar*>(target)) {
        connect(tabs, &QTabBar::currentChanged, this, &FocusRing::place, Qt::UniqueConnection);
    }
    setParent(target->parentWidget());
    place();
}

void FocusRing::place()
{
    const QWidget* target = m_target;
    if (!target || !target->isVisible() || parentWidget() != target->parentWidget()) {
        hide();
        return;
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(target)) {
        // Round the chosen tab, inside it: a sheet's tabs lie at its very edge.
        setGeometry(tabs->tabRect(tabs->currentIndex()).translated(tabs->pos()));
    } else {
        setGeometry(target->geometry().adjusted(-Width, -Width, Width, Width));
    }
    // Only the ring itself covers anything: the control shows through its middle.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(Width, Width, -Width, -Width))));
    show();
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A light line outside a strong dark-blue band: one of the two stands out on any background.
    const QRect outer = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(outer);
    painter.setBrush(QColor(0, 70, 200));
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}
