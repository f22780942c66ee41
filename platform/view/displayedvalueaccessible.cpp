/*
 * Presents a label that shows a variable to accessibility tools as read-only editable text: its
 * value, and its name when it has no caption, are the label's text. Text ranges, character counts
 * and character boxes are all worked out from that text on each call, and a point is found by
 * testing each character's box in turn. Labels opt in through a dynamic property that
 * markAsDisplayedValue sets. textChanged reports a new text, and also a name change when the label
 * has no accessible name of its own.
 */
#include "platform/view/displayedvalueaccessible.h"

#include <QLabel>
#include <algorithm>

namespace {

const char* const DisplayedValueProperty = "accessibleDisplayedValue";

} // namespace

DisplayedValueAccessible::DisplayedValueAccessible(QLabel* label)
    : ReadOnlyTextAccessible(label, QAccessible::EditableText)
{}

QString DisplayedValueAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        return shown();
    }
    const QString text = QAccessibleWidget::text(t);
    // Without a caption it is named by what it shows, as a label is.
    return t == QAccessible::Name && text.isEmpty() ? shown() : text;
}

QString DisplayedValueAccessible::shown() const
{
    const auto* label = qobject_cast<const QLabel*>(object());
    return label ? label->text() : QString();
}

QString DisplayedValueAccessible::text(int startOffset, int endOffset) const
{
    const QString all = shown();
    // Offsets are clamped into the text, and a negative end means the text's end: (2, -1) on
    // "abcd" gives "cd".
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int DisplayedValueAccessible::characterCount() const
{
    return int(shown().size());
}

// The text runs along the label's middle from its left edge, as the label aligns it.
QRect DisplayedValueAccessible::characterRect(int offset) const
{
    const auto* label = qobject_cast<const QLabel*>(object());
    const QString all = shown();
    if (!label || offset < 0 || offset >= all.size()) {
        return {};
    }
    // Characters are laid out from x 0 and centred vertically, so offset 1 of "ab" starts at the
    // width of "a". The box is mapped to screen coordinates.
    const QFontMetrics metrics(label->font());
    const int left = metrics.horizontalAdvance(all.left(offset));
    const QRect glyph(left, (label->height() - metrics.height()) / 2, metrics.horizontalAdvance(all.at(offset)),
                      metrics.height());
    return QRect(label->mapToGlobal(glyph.topLeft()), glyph.size());
}

int DisplayedValueAccessible::offsetAtPoint(const QPoint& point) const
{
    // A linear scan that answers -1 when the point lies on no character.
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

void DisplayedValueAccessible::markAsDisplayedValue(QLabel& label)
{
    label.setProperty(DisplayedValueProperty, true);
}

bool DisplayedValueAccessible::isDisplayedValue(const QObject* object)
{
    return object && object->property(DisplayedValueProperty).toBool();
}

void DisplayedValueAccessible::textChanged(QLabel& label, const QString& before)
{
    // Sent only while accessibility is active, for a marked label whose text really changed.
    // Position 0 covers the whole old and new text.
    if (QAccessible::isActive() && isDisplayedValue(&label) && before != label.text()) {
        QAccessibleTextUpdateEvent event(&label, 0, before, label.text());
        QAccessible::updateAccessibility(&event);
        // A label without an accessible name is named by its text, so its name changed too.
        if (label.accessibleName().isEmpty()) {
            QAccessibleEvent named(&label, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
    }
}
