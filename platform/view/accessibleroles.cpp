#include "platform/view/accessibleroles.h"

#include "platform/view/clientarea.h"
#include "platform/view/displayedvalueaccessible.h"
#include "platform/view/focusring.h"
#include "platform/view/helppageaccessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTextEdit>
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

// The program's radios: the option, not the toolkit, makes them exclusive, so the toolkit would read
// them as check boxes.
class RadioButtonAccessible : public QAccessibleWidget
{
public:
    explicit RadioButtonAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = radio()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (radio()->isEnabled() && !radio()->isChecked()) {
                radio()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* programRoles(const QString&, QObject* object)
{
    if (auto* radio = qobject_cast<QRadioButton*>(object); radio && radio->property("runtimeControl").isValid()) {
        return new RadioButtonAccessible(radio);
    }
    if (HelpPageAccessible::isHelpPage(object)) {
        if (auto* page = qobject_cast<QTextEdit*>(object)) {
            return new HelpPageAccessible(page);
        }
    }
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
