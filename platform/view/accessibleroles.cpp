#include "platform/view/accessibleroles.h"

#include "platform/view/clientarea.h"
#include "platform/view/displayedvalueaccessible.h"
#include "platform/view/focusring.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {

const char* const AlertProperty = "accessibleAlert";
const char* const DecorationProperty = "accessibleDecoration";

// A client area as a screen reader meets it: its controls, without what only decorates them.
class ClientAreaAccessible : public QAccessibleWidget
{
public:
    ClientAreaAccessible(ClientArea* client, QAccessible::Role role) : QAccessibleWidget(client, role) {}

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && !w->isWindow() && !qobject_cast<QMenu*>(w) && !IsDecoration(w)) {
                shown.append(w);
            }
        }
        return shown;
    }
};

QAccessibleInterface* programRoles(const QString&, QObject* object)
{
    if (DisplayedValueAccessible::isDisplayedValue(object)) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return new DisplayedValueAccessible(label);
        }
    }
    auto* client = dynamic_cast<ClientArea*>(object);
    if (!client) {
        return nullptr;
    }
    if (!client->isWindow()) {
        return new ClientAreaAccessible(client, QAccessible::Client); // inside a frame or an MDI child
    }
    if (client->property(AlertProperty).toBool()) {
        return new ClientAreaAccessible(client, QAccessible::AlertMessage);
    }
    return new ClientAreaAccessible(client,
                                    client->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallAccessibleRoles()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(programRoles);
    }
}

void MarkAsAlert(QWidget& client)
{
    client.setProperty(AlertProperty, true);
}

void MarkAsDecoration(QWidget& control)
{
    control.setProperty(DecorationProperty, true);
}

bool IsDecoration(const QObject* object)
{
    return object && (object->property(DecorationProperty).toBool() || dynamic_cast<const FocusRing*>(object));
}
