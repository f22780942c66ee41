/*
 * Installs a factory that the toolkit's accessibility asks for each object's interface: it returns
 * the program's own interfaces for its radios, drop lists, flat lists, links, help pages,
 * displayed values, option groups and client areas, and nullptr so that the toolkit's own applies
 * otherwise. Marks are kept as dynamic properties on the widgets. A radio is tied to a sibling
 * group box whose runtimeControl number equals the radio's option, so the tree lists it under that
 * group and not under its real parent.
 */
#include "platform/view/accessibleroles.h"

#include "platform/view/accessiblecontainer.h"
#include "platform/view/clientarea.h"
#include "platform/view/displayedvalueaccessible.h"
#include "platform/view/droplistaccessible.h"
#include "platform/view/flatlistview.h"
#include "platform/view/focusring.h"
#include "platform/view/helppageaccessible.h"
#include "platform/view/listaccessible.h"
#include "platform/view/textlink.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace {

// Dynamic property names that the Mark functions set and the readers below check, so each name
// must match in both places.
const char* const AlertProperty = "accessibleAlert";
const char* const DecorationProperty = "accessibleDecoration";
const char* const OptionProperty = "accessibleOption";

// A radio lies beside its option's group on the window, not in it: to a screen reader it lies in it.
QGroupBox* groupOf(const QWidget* radio)
{
    // An unset property reads as 0, so 0 means the radio belongs to no option.
    const int option = radio->property(OptionProperty).toInt();
    if (option == 0 || !radio->parentWidget()) {
        return nullptr;
    }
    // The first sibling group box whose runtimeControl number equals the option wins.
    for (QObject* sibling : radio->parentWidget()->children()) {
        auto* group = qobject_cast<QGroupBox*>(sibling);
        if (group && group->property("runtimeControl").toInt() == option) {
            return group;
        }
    }
    return nullptr;
}

QList<QWidget*> radiosOf(const QGroupBox* group)
{
    QList<QWidget*> radios;
    const QVariant number = group->property("runtimeControl");
    if (!number.isValid() || !group->parentWidget()) {
        return radios;
    }
    for (QObject* sibling : group->parentWidget()->children()) {
        auto* radio = qobject_cast<QRadioButton*>(sibling);
        if (radio && radio->property(OptionProperty).toInt() == number.toInt()) {
            radios.append(radio);
        }
    }
    return radios;
}

// An option's group, with its radios in it.
class OptionGroupAccessible : public AccessibleContainer
{
public:
    explicit OptionGroupAccessible(QGroupBox* group) : AccessibleContainer(group, QAccessible::Grouping) {}

protected:
    // The group's own children come first, then the sibling radios marked with its number, so
    // indices run through both lists in that order.
    QList<QWidget*> shownChildren() const override
    {
        const auto* group = static_cast<const QGroupBox*>(widget());
        return AccessibleChildrenOf(group) + radiosOf(group);
    }
};

// The program's radios: the option, not the toolkit, makes them exclusive, so the toolkit would read
// them as check boxes.
class RadioButtonAccessible : public QAccessibleWidget
{
public:
    explicit RadioButtonAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    // The parent reported is the option's group where one is found, matching OptionGroupAccessible
    // listing the radio among its children; else the widget's real parent.
    QAccessibleInterface* parent() const override
    {
        QGroupBox* group = groupOf(widget());
        return group ? QAccessible::queryAccessibleInterface(group) : QAccessibleWidget::parent();
    }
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
            // Pressing a checked or disabled radio does nothing, so a repeated press never clicks
            // it again.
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
    // The first test that matches decides; a radio, combo or group box gets the program's
    // interface only when it carries a runtimeControl number.
    if (auto* radio = qobject_cast<QRadioButton*>(object); radio && radio->property("runtimeControl").isValid()) {
        return new RadioButtonAccessible(radio);
    }
    if (auto* combo = qobject_cast<QComboBox*>(object); combo && combo->property("runtimeControl").isValid()) {
        return new DropListAccessible(combo);
    }
    if (auto* list = dynamic_cast<FlatListView*>(object)) {
        return new ListAccessible(list);
    }
    if (QAccessibleInterface* link = TextLink::accessibleFor(object)) {
        return link;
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
    if (auto* group = qobject_cast<QGroupBox*>(object); group && group->property("runtimeControl").isValid()) {
        return new OptionGroupAccessible(group);
    }
    // Any other object that is not a client area is left to the toolkit.
    auto* client = dynamic_cast<ClientArea*>(object);
    if (!client) {
        return nullptr;
    }
    // A client area that is not a window of its own is read as a client; one that is, as an alert
    // when marked, else as a dialog or a window by its window type.
    if (!client->isWindow()) {
        return new AccessibleContainer(client, QAccessible::Client); // inside a frame or an MDI child
    }
    if (client->property(AlertProperty).toBool()) {
        return new AccessibleContainer(client, QAccessible::AlertMessage);
    }
    return new AccessibleContainer(client,
                                   client->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallAccessibleRoles()
{
    // The static flag keeps the factory from being installed twice.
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

void MarkOptionOf(QWidget& radio, int option)
{
    radio.setProperty(OptionProperty, option);
}

QList<QWidget*> AccessibleChildrenOf(const QWidget* parent)
{
    QList<QWidget*> shown;
    // Kept are direct widget children that are not windows, menus, decorations, or radios claimed
    // by an option's group, since those are listed under the group.
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w && !w->isWindow() && !qobject_cast<QMenu*>(w) && !IsDecoration(w) &&
            !(qobject_cast<QRadioButton*>(w) && groupOf(w))) {
            shown.append(w);
        }
    }
    return shown;
}

bool IsDecoration(const QObject* object)
{
    // A focus ring counts as a decoration even when unmarked; a null object never does.
    return object && (object->property(DecorationProperty).toBool() || dynamic_cast<const FocusRing*>(object));
}
