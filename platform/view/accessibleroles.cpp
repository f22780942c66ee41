#include "platform/view/accessibleroles.h"

#include "platform/view/clientarea.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const AlertProperty = "accessibleAlert";

QAccessibleInterface* clientAreaRole(const QString&, QObject* object)
{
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
