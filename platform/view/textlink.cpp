/*
 * Turns a label into a keyboard- and screen-reader-usable link by storing the window and region
 * numbers as dynamic properties on it. isLink, the key filter and the accessible all read those
 * properties. Enter, Return, Space or the accessible's press action opens the link by passing the
 * stored pair to UserInput::accept. mark installs the key filter once and drops an accessible
 * whose role no longer matches, so it is made again.
 */
#include "platform/view/textlink.h"

#include "platform/runtime/userinput.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>

namespace {

// A label never marked has no such property; toInt then gives 0, so isLink is false.
const char* const WindowProperty = "linkWindow";
const char* const RegionProperty = "linkRegion";

void open(const QObject& label)
{
    UserInput::accept(label.property(WindowProperty).toInt(), label.property(RegionProperty).toInt());
}

// Enter, Return and Space open the link with the focus, before the window takes Enter for its
// default button.
class LinkKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !TextLink::isLink(watched)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Keypad Enter carries KeypadModifier, which is masked out so it still opens; Shift+Enter
        // and the like pass on untouched.
        if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        // A held key is still swallowed, but only its first press opens, so holding Enter opens
        // the link once.
        if (!key->isAutoRepeat()) {
            open(*watched);
        }
        return true;
    }
};

class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        // A screen reader gets the label's text as the name when no accessible name was set; the
        // value is always that text.
        if (t == QAccessible::Name && text.isEmpty()) {
            return static_cast<const QLabel*>(object())->text();
        }
        return t == QAccessible::Value ? static_cast<const QLabel*>(object())->text() : text;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled()) {
            open(*object());
        }
    }
};

} // namespace

void TextLink::mark(QLabel& label, int window, int region)
{
    // Marking an unmarked label with region 0 also stops here: the missing property reads as 0, so
    // no filter is installed.
    if (label.property(RegionProperty).toInt() == region) {
        return;
    }
    // The filter is parented to the label and goes with it; checking validity rather than the
    // value installs it once, even when a later mark clears the region to 0.
    if (!label.property(RegionProperty).isValid()) {
        label.installEventFilter(new LinkKeys(&label));
    }
    label.setProperty(WindowProperty, window);
    label.setProperty(RegionProperty, region);
    // An accessible made while the label was plain text (or a link) is made again as what it is now.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    // Example: a label marked region 3 has a Link accessible; marked 0 later, the role test (true)
    // differs from region != 0 (false), so it is deleted.
    if (made && (made->role() == QAccessible::Link) != (region != 0)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

bool TextLink::isLink(const QObject* object)
{
    return object && object->property(RegionProperty).toInt() != 0;
}

QAccessibleInterface* TextLink::accessibleFor(QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    return label && isLink(label) ? new LinkAccessible(label) : nullptr;
}
