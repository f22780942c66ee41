/*
 * Builds a menu with one entry per button control of the window model, each reporting its button
 * as accepted when chosen. Two flags separate the ways the menu can end: m_chosen is set by an
 * entry, m_closing by close or the destructor, so the deferred check after hiding closes the
 * window only on a plain dismissal.
 */
#include "platform/view/popupmenuview.h"

#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"

#include <QAction>
#include <QCursor>

PopupMenuView::PopupMenuView(int window, const WindowModel& model) : m_window(window), m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("popupMenu"));
    for (int control : model.controls()) {
        if (model.controlType(control) != ButtonControl) {
            continue;
        }
        QAction* entry = m_menu->addAction(model.property(control, Prop::Text));
        entry->setObjectName(QStringLiteral("control%1").arg(control));
        // Hidden buttons stay in the menu as greyed entries, like disabled ones, so the entries
        // keep the model's order.
        entry->setEnabled(!model.flag(control, Prop::Disable) && !model.flag(control, Prop::Hide));
        QObject::connect(entry, &QAction::triggered, this, [this, control] {
            m_chosen = true;
            UserInput::accept(m_window, control);
        });
    }
    // The menu hides before its chosen entry triggers: look once the choice had its turn.
    QObject::connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_chosen && !m_closing) {
                    UserInput::closeWindow(m_window);
                }
            },
            Qt::QueuedConnection);
    });
}

PopupMenuView::~PopupMenuView()
{
    m_closing = true;
    // The menu has no parent, so the view deletes it; the flag set first keeps a hide during
    // deletion from closing the window.
    delete m_menu.data();
}

void PopupMenuView::show()
{
    m_menu->popup(QCursor::pos());
}

void PopupMenuView::close()
{
    m_closing = true;
    m_menu->hide();
}
