#include "platform/runtime/controlbindings.h"

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowloop.h"
#include "platform/runtime/windowmodel.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// An option's value matches a radio's exactly, leading blanks included; trailing blanks of a
// fixed-length variable do not count, and a numeric option compares numbers.
bool radioMatches(const QString& variable, const QString& radioValue)
{
    if (isNumber(variable) && isNumber(radioValue)) {
        return variable.trimmed().toLongLong() == radioValue.trimmed().toLongLong();
    }
    return CompareClipped(variable, radioValue) == 0;
}

QString trueValue(const WindowModel& model, int control)
{
    const QString value = model.property(control, Prop::Value);
    return value.isEmpty() ? QStringLiteral("1") : value;
}

QString falseValue(const WindowModel& model, int control)
{
    const QString value = model.property(control, Prop::FalseValue);
    return value.isEmpty() ? QStringLiteral("0") : value;
}

void showValue(const Window& window, int control, const QString& value)
{
    WindowModel& model = window.model();
    switch (model.controlType(control)) {
    case CheckControl:
        RuntimeCore::instance().setProperty(window, control, Prop::Checked,
                                            radioMatches(value, trueValue(model, control)) ? QStringLiteral("1")
                                                                                           : QStringLiteral("0"));
        return;
    case OptionControl: {
        int selected = 0;
        for (int radio : model.controls()) {
            if (model.controlType(radio) == RadioControl &&
                NumberFromText(model.property(radio, Prop::Parent)) == control &&
                radioMatches(value, model.property(radio, Prop::Value))) {
                selected = radio;
                break;
            }
        }
        // No radio matches: the option keeps showing what it showed.
        if (selected != 0) {
            RuntimeCore::instance().setProperty(window, control, Prop::Selected, QString::number(selected));
        }
        return;
    }
    default: {
        const QString picture = model.property(control, Prop::Picture);
        RuntimeCore::instance().setProperty(window, control, Prop::ScreenText,
                                            picture.isEmpty() ? value : FormatPicture(value, picture));
        return;
    }
    }
}

void showQueue(const Window& window, int control, const QueueBase& queue, bool force)
{
    WindowModel& model = window.model();
    // Formatting every row is costly on long lists: an unchanged queue in an unchanged format keeps
    // the rows it shows, and a queue showing only some of its unchanged entries indexes the rows made.
    const QString format = model.property(control, Prop::Format);
    WindowLoop::ShownQueue& last = window.loop().queuesShown[control];
    if (!force && last.stamp == queue.changeStamp() && last.format == format) {
        return;
    }
    last.stamp = queue.changeStamp();
    // A forced show sends the rows again; a change to the entries makes new rows, which format each
    // row only as it is read. An entry inserted, written back or removed is told as just that.
    if (!last.allRows || last.format != format || last.entriesStamp != queue.entriesStamp()) {
        const auto edits = last.allRows && last.format == format ? queue.editsSince(last.entriesStamp) : std::nullopt;
        ListRows rows = ListRows::formatted(queue.rows(), format);
        if (edits) {
            rows.madeFrom(*last.allRows, *edits);
        }
        last.allRows = std::make_shared<const ListRows>(std::move(rows));
        last.format = format;
        last.entriesStamp = queue.entriesStamp();
    }
    std::shared_ptr<const ListRows> rows = last.allRows;
    if (const std::shared_ptr<const std::vector<int>> shown = queue.shownEntries()) {
        rows = std::make_shared<const ListRows>(ListRows::subset(rows, *shown));
    }
    if (model.setListRows(control, std::move(rows))) {
        const int id = window.id();
        RuntimeCore::instance().notify([=](ViewObserver& o) { o.listRowsChanged(id, control); });
    }
}

} // namespace

void ControlBindings::show(const Window& window, int control, bool force)
{
    WindowLoop& loop = window.loop();
    if (auto queue = loop.queues.find(control); queue != loop.queues.end()) {
        showQueue(window, control, *queue->second, force);
    }
    auto it = loop.bindings.find(control);
    if (it == loop.bindings.end()) {
        return;
    }
    VariableBinding& binding = *it->second;
    const QString text = binding.text();
    if (!force && binding.everShown && text == binding.shown) {
        return;
    }
    binding.shown = text;
    binding.everShown = true;
    showValue(window, control, text);
}

void ControlBindings::showAll(const Window& window, bool force)
{
    for (int control : window.model().controls()) {
        show(window, control, force);
    }
}

bool ControlBindings::take(const Window& window, int control, QString* error)
{
    WindowModel& model = window.model();
    auto it = window.loop().bindings.find(control);
    const int type = model.controlType(control);
    // Only what a user can change goes back: a string showing a variable never overwrites it, nor does a
    // control whose variable was never on screen.
    const bool takesInput = WindowModel::typeIsEditable(type) || type == CheckControl || type == OptionControl;
    if (!takesInput || (it != window.loop().bindings.end() && !it->second->everShown)) {
        return true;
    }
    QString value;
    switch (type) {
    case CheckControl:
        value = model.flag(control, Prop::Checked) ? trueValue(model, control) : falseValue(model, control);
        break;
    case OptionControl: {
        const int radio = NumberFromText(model.property(control, Prop::Selected));
        if (radio == 0) {
            return true; // no radio chosen: the variable keeps its value
        }
        value = model.property(radio, Prop::Value);
        break;
    }
    default: {
        const QString screen = model.property(control, Prop::ScreenText);
        if (model.flag(control, Prop::Required) && screen.trimmed().isEmpty()) {
            if (error) {
                *error = QStringLiteral("A value is required");
            }
            return false;
        }
        if (it == window.loop().bindings.end()) {
            return true;
        }
        const QString picture = model.property(control, Prop::Picture);
        std::optional<QString> read =
            picture.isEmpty() ? std::optional<QString>(screen) : DeformatPicture(screen, picture, error);
        if (!read) {
            return false;
        }
        value = *read;
        break;
    }
    }
    if (it == window.loop().bindings.end()) {
        return true;
    }
    it->second->assign(value);
    // What was read is shown the way the picture shows it ("1/2/2024" becomes "01/02/2024").
    show(window, control, true);
    return true;
}

bool ControlBindings::isBound(const Window& window, int control)
{
    return window.loop().bindings.count(control) || window.loop().queues.count(control);
}
