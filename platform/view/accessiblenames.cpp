#include "platform/view/accessiblenames.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"

#include <QRect>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

int parentOf(const WindowModel& model, int control)
{
    return NumberFromText(model.property(control, Prop::Parent));
}

bool isLabel(int type)
{
    return type == PromptControl || type == StringControl || type == SmartStringControl;
}

// A single '&' marks a mnemonic; "&&" is a literal ampersand. A label's closing colon is no part of
// the name.
QString spoken(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QChar(1), QChar(u'&'));
    text = text.trimmed();
    while (text.endsWith(u':')) {
        text.chop(1);
    }
    return text.trimmed();
}

bool hasWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The prompt just before the control in field order gives it its mnemonic.
QString promptBefore(const WindowModel& model, int control)
{
    const std::vector<int> order = model.controls();
    const auto it = std::find(order.begin(), order.end(), control);
    if (it == order.begin() || it == order.end() || model.controlType(*(it - 1)) != PromptControl) {
        return {};
    }
    return spoken(model.property(*(it - 1), Prop::Text));
}

// The nearest label in the control's container among those for which gapTo gives a distance
// (nullopt: not a candidate).
QString nearestLabel(const WindowModel& model, int control, const std::function<bool(int type)>& isCandidate,
                     const std::function<std::optional<int>(const QRect& label, const QRect& place)>& gapTo)
{
    const QRect place = model.geometry(control);
    const int parent = parentOf(model, control);
    QString best;
    int bestGap = 0;
    for (int other : model.controls()) {
        if (other == control || !isCandidate(model.controlType(other)) || parentOf(model, other) != parent) {
            continue;
        }
        const QString text = spoken(model.property(other, Prop::Text));
        const std::optional<int> gap = gapTo(model.geometry(other), place);
        if (text.isEmpty() || !gap) {
            continue;
        }
        if (best.isEmpty() || *gap < bestGap) {
            best = text;
            bestGap = *gap;
        }
    }
    return best;
}

// The nearest prompt or string on the control's row, left of it, in the same container.
QString labelBeside(const WindowModel& model, int control)
{
    return nearestLabel(model, control, isLabel, [](const QRect& label, const QRect& place) -> std::optional<int> {
        const int middle = label.center().y();
        const int gap = place.left() - label.right();
        if (middle < place.top() - 2 || middle > place.bottom() + 2 || gap < -4) {
            return std::nullopt;
        }
        return gap;
    });
}

// The nearest string just above the control, over its left part, in the same container: a caption
// set above a list or a long entry. A prompt labels the control after it, never one below.
QString labelAbove(const WindowModel& model, int control)
{
    return nearestLabel(
        model, control, [](int type) { return type == StringControl; },
        [](const QRect& label, const QRect& place) -> std::optional<int> {
            const int gap = place.top() - label.bottom();
            const bool overLeftPart =
                label.left() >= place.left() - 4 && label.left() <= place.left() + place.width() / 2;
            if (!overLeftPart || gap < -2 || gap > std::max(label.height(), 8)) {
                return std::nullopt;
            }
            return gap;
        });
}

// Whether a field (an entry, a box, a list) stands before the control on its row, in the same
// container: the row's label then names what the control acts on. A heading beside a button does not.
bool fieldBefore(const WindowModel& model, int control)
{
    const QRect place = model.geometry(control);
    const int parent = parentOf(model, control);
    for (int other : model.controls()) {
        const int type = model.controlType(other);
        const bool field = type == EntryControl || type == ComboControl || type == SpinControl || type == ListControl ||
                           type == TextControl || type == RichTextControl;
        if (other == control || !field || parentOf(model, other) != parent) {
            continue;
        }
        const QRect box = model.geometry(other);
        const int middle = box.center().y();
        if (middle >= place.top() - 2 && middle <= place.bottom() + 2 && box.right() <= place.left() + 4) {
            return true;
        }
    }
    return false;
}

// The text of the tab the control lies on, directly or in a group on it.
QString tabOf(const WindowModel& model, int control)
{
    for (int c = parentOf(model, control), guard = 0; c != 0 && guard < 64; c = parentOf(model, c), ++guard) {
        if (model.controlType(c) == TabControl) {
            return spoken(model.property(c, Prop::Text));
        }
    }
    return {};
}

// A sheet is named by its tabs.
QString tabsOf(const WindowModel& model, int sheet)
{
    QStringList tabs;
    for (int c : model.controls()) {
        if (model.controlType(c) == TabControl && parentOf(model, c) == sheet) {
            tabs << spoken(model.property(c, Prop::Text));
        }
    }
    return tabs.join(QStringLiteral(", "));
}

} // namespace

QString AccessibleNameOf(const WindowModel& model, int control)
{
    if (const QString given = model.property(control, Prop::SpokenName).trimmed(); !given.isEmpty()) {
        return given;
    }
    const int type = model.controlType(control);
    if (type == SheetControl) {
        return tabsOf(model, control);
    }
    if (type == ImageControl) {
        return model.property(control, Prop::Tip).trimmed(); // its text is a file's name
    }
    const QString own = spoken(model.property(control, Prop::Text));
    const QString tip = model.property(control, Prop::Tip).trimmed();
    // A string that shows a variable is named by its caption; what it shows is its text.
    const bool namedByPrompt = type == EntryControl || type == ComboControl || type == TextControl ||
                               type == RichTextControl || type == SpinControl || type == ListControl ||
                               type == SmartStringControl;
    if (!namedByPrompt && hasWords(own)) {
        return own;
    }
    if (type == ButtonControl || type == CheckControl || type == RadioControl) {
        // A picture or "..." alone says nothing: what it does, and for which row.
        const QString what = !tip.isEmpty()   ? tip
                             : !own.isEmpty() ? own
                                              : spoken(model.property(control, Prop::Message));
        const QString row = fieldBefore(model, control) ? labelBeside(model, control) : QString();
        if (row.isEmpty()) {
            return what;
        }
        return what.isEmpty() ? row : row + QStringLiteral(": ") + what;
    }
    for (const QString& name : {promptBefore(model, control), labelBeside(model, control)}) {
        if (!name.isEmpty()) {
            return name;
        }
    }
    if (namedByPrompt && type != SmartStringControl) {
        if (const QString above = labelAbove(model, control); !above.isEmpty()) {
            return above;
        }
    }
    if (namedByPrompt && type != SmartStringControl) {
        if (const QString tab = tabOf(model, control); !tab.isEmpty()) {
            return tab;
        }
    }
    if (namedByPrompt) {
        // A list's or a box's own text is the entry chosen in it, not what it is.
        return tip.isEmpty() && type != SmartStringControl ? own : tip;
    }
    if (!own.isEmpty() || !tip.isEmpty()) {
        return !own.isEmpty() ? own : tip;
    }
    if (type == ProgressControl) {
        // A bar alone in its window ("Progress...") shows that window's progress.
        QString caption = spoken(model.caption());
        while (caption.endsWith(u'.')) {
            caption.chop(1);
        }
        return caption;
    }
    return {};
}
