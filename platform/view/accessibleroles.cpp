#include "platform/view/accessibleroles.h"

#include "platform/view/clientarea.h"
#include "platform/view/displayedvalueaccessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

const char* const AlertProperty = "accessibleAlert";

QAccessibleInterface* clientAreaRole(const QString&, QObject* object)
{
    if (DisplayedValueAccessible::isDisplayedValue(object)) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return new DisplayedValueAccessible(label);
        }
    }
    auto* client = dynamic_cast<ClientArea*>(object);
    if (!client || !client->isWindow()) {
        return nullptr; // inside a frame or an MDI child: the toolkit's own reading
    }
    if (client->property(AlertProperty).toBool()) {
        return new QAccessibleWidget(client, QAccessible::AlertMessage);
    }
    return new QAccessibleWidget(client,
                                 client->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallAccessibleRoles()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(clientAreaRole);
    }
}

void MarkAsAlert(QWidget& client)
{
    client.setProperty(AlertProperty, true);
}
