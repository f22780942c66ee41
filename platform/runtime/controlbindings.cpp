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
#include <future>
#include <memory>
#include <optional>
#include <thread>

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

// The entries first to end (1-based, end excluded) of the queue as the list's columns show them.
ListRows formatRows(const QueueBase& queue, const QString& format, int first, int end);

// The same, a long list in parts on threads of their own: formatting only reads the queue, and the
// thread that owns it waits meanwhile.
ListRows formatRowsInParts(const QueueBase& queue, const QString& format, int first, int end)
{
    constexpr int LeastRowsPerPart = 12500;
    constexpr int MostParts = 8;
    const int available = std::max(1, int(std::thread::hardware_concurrency()));
    const int parts = std::clamp((end - first) / LeastRowsPerPart, 1, std::min(MostParts, available));
    if (parts == 1) {
        return formatRows(queue, format, first, end);
    }
    std::vector<std::future<ListRows>> later;
    const int size = (end - first + parts - 1) / parts;
    for (int from = first + size; from < end; from += size) {
        later.push_back(std::async(std::launch::async, formatRows, std::cref(queue), std::cref(format), from,
                                   std::min(end, from + size)));
    }
    ListRows rows = formatRows(queue, format, first, std::min(end, first + size));
    for (std::future<ListRows>& part : later) {
        rows.addRows(part.get());
    }
    return rows;
}

// The rows made before the edits, with the edits made to them; each edited row is formatted from the
// entry it is now.
ListRows editedRows(const ListRows& before, const std::vector<QueueBase::EntryEdit>& edits, const QueueBase& queue,
                    const QString& format)
{
    using EntryEdit = QueueBase::EntryEdit;
    // Where an entry edited stands now: later edits may have moved it, or removed it (-1).
    auto entryNow = [&](std::size_t step) {
        int entry = edits[step].entry;
        for (std::size_t later = step + 1; later < edits.size() && entry >= 0; ++later) {
            const EntryEdit& edit = edits[later];
            if (edit.kind == EntryEdit::Inserted && edit.entry <= entry) {
                ++entry;
            } else if (edit.kind == EntryEdit::Removed && edit.entry < entry) {
                --entry;
            } else if (edit.kind == EntryEdit::Removed && edit.entry == entry) {
                entry = -1;
            }
        }
        return entry;
    };
    ListRows rows = before;
    for (std::size_t step = 0; step < edits.size(); ++step) {
        const EntryEdit& edit = edits[step];
        if (edit.kind == EntryEdit::Removed) {
            rows = ListRows::removed(rows, edit.entry);
            continue;
        }
        const int now = entryNow(step);
        const ListRows row = now >= 0 ? formatRows(queue, format, now + 1, now + 2) : ListRows::fromTexts({{}});
        rows = edit.kind == EntryEdit::Inserted ? ListRows::inserted(rows, edit.entry, row)
                                                : ListRows::replaced(rows, edit.entry, row);
    }
    return rows;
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
    // A forced show sends the rows again; they are formatted again only when they or their format
    // changed, as every change to the entries changes their stamp. An entry inserted, written back or
    // removed redoes just its row.
    if (!last.allRows || last.format != format || last.entriesStamp != queue.entriesStamp()) {
        const auto edits = last.allRows && last.format == format ? queue.editsSince(last.entriesStamp) : std::nullopt;
        last.allRows =
            std::make_shared<const ListRows>(edits ? editedRows(*last.allRows, *edits, queue, format)
                                                   : formatRowsInParts(queue, format, 1, queue.QueueCount() + 1));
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

ListRows formatRows(const QueueBase& queue, const QString& format, int first, int end)
{
    const std::vector<ListColumn> columns = ParseListFormat(format);
    const bool marked =
        std::any_of(columns.begin(), columns.end(), [](const ListColumn& c) { return c.icon || c.tree; });
    // Each column's picture is read once for all the rows.
    std::vector<std::unique_ptr<PictureFormatter>> pictures;
    for (const ListColumn& column : columns) {
        pictures.push_back(column.picture.isEmpty() ? nullptr : std::make_unique<PictureFormatter>(column.picture));
    }
    ListRows rows(int(std::max<std::size_t>(1, columns.size())));
    rows.reserve(end - first, qsizetype(end - first) * 40);
    QString scratch;
    for (int row = first; row < end; ++row) {
        if (columns.empty()) {
            rows.addCell(queue.fieldText(row, 1));
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ListColumn& column = columns[c];
            const QString value = queue.fieldText(row, column.queueField);
            ListCellMark mark;
            if (marked && column.icon) {
                mark.icon = int(NumberFromText(queue.fieldText(row, column.iconField)));
            }
            if (marked && column.tree) {
                mark.level = std::max(0, int(NumberFromText(queue.fieldText(row, column.treeField))));
            }
            rows.addCell(pictures[c] ? pictures[c]->format(value, scratch) : QStringView(value), mark);
        }
    }
    return rows;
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
