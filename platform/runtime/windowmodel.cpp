/*
 * Keeps a window's controls and their properties as texts, so program code can read and set them
 * by number while a view shows them. Every public method takes the one model mutex that
 * RuntimeCore holds and calls a helper ending in Locked, or find or isOn, which expect it already
 * held. The constructor builds control 0, the window itself, and the other controls from a
 * WindowDefinition. Geometry is kept in pixels and converted on each read or write, using dialog
 * units from the window font or pixels as they stand when the window's Pixels property is on.
 * Field order in m_order decides label and text lookup, focus moves and NextField.
 */
#include "platform/runtime/windowmodel.h"

#include "platform/runtime/fontstyle.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimecore.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

// The same mutex is shared by every WindowModel, so a caller holding it must not call a public
// method, which would lock it again.
std::mutex& modelMutex()
{
    return RuntimeCore::instance().modelMutex;
}

QString flagText(bool on)
{
    // Flags are stored as "1" or as an empty text; isOn counts both empty and "0" as off.
    return on ? QStringLiteral("1") : QString();
}

QString withoutAmpersands(QString text)
{
    // Drops every '&' and the outer whitespace, so "&OK " and "OK" compare equal.
    return text.remove('&').trimmed();
}

// Font attributes as the properties keep them.
void storeFont(ControlModel& control, const FontDefinition& font)
{
    // Only attributes the definition gives are stored: an empty name, a size of 0 or less, colour
    // or style -1 and charset 0 leave their property unset.
    if (!font.name.isEmpty()) {
        control.properties[Prop::FontName] = font.name;
    }
    if (font.size > 0) {
        control.properties[Prop::FontSize] = QString::number(font.size);
    }
    if (font.color != -1) {
        control.properties[Prop::FontColor] = QString::number(font.color);
    }
    if (font.style != -1) {
        control.properties[Prop::FontStyle] = QString::number(font.style);
    }
    if (font.charset != 0) {
        control.properties[Prop::FontCharset] = QString::number(font.charset);
    }
}

void applyFontProperties(QFont& font, const ControlModel& control)
{
    // A missing property reads as an empty text, which NumberFromText turns into a number that
    // fails the size test, so the base font keeps its value.
    auto value = [&](int property) {
        auto it = control.properties.find(property);
        return it == control.properties.end() ? QString() : it->second;
    };
    if (!value(Prop::FontName).trimmed().isEmpty()) {
        font.setFamily(value(Prop::FontName).trimmed());
    }
    if (NumberFromText(value(Prop::FontSize)) > 0) {
        font.setPointSize(NumberFromText(value(Prop::FontSize)));
    }
    const QString styleText = value(Prop::FontStyle);
    if (!styleText.isEmpty()) {
        // A style without a weight keeps the font's weight: the attributes alone change.
        const LONG style = NumberFromText(styleText);
        const QFont::Weight weight = font.weight();
        ApplyFontStyle(font, style);
        // With a negative style the weight set by ApplyFontStyle is kept.
        if (style >= 0 && (style & FontStyleWeightMask) == 0) {
            font.setWeight(weight);
        }
    }
}

// A list's columns come from its format: each one present, with the width and text the format gives, until
// the program sets them otherwise.
void storeColumnsFromFormat(ControlModel& c)
{
    // Old column entries are erased first, so a format with fewer columns leaves none of the
    // earlier ones behind.
    for (auto it = c.indexed.begin(); it != c.indexed.end();) {
        const int property = it->first.first;
        const bool column =
            property == Prop::ColumnPresent || property == Prop::ColumnWidth || property == Prop::ColumnFormat;
        it = column ? c.indexed.erase(it) : std::next(it);
    }
    const std::vector<ListColumn> columns = ParseListFormat(c.properties[Prop::Format]);
    const QStringList texts = ListFormatColumnTexts(c.properties[Prop::Format]);
    // Columns are numbered from 1: a format of three columns fills ColumnPresent, ColumnWidth and
    // ColumnFormat at indexes 1, 2 and 3.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int index = int(i) + 1;
        c.indexed[{Prop::ColumnPresent, index}] = QStringLiteral("1");
        c.indexed[{Prop::ColumnWidth, index}] = QString::number(columns[i].width);
        c.indexed[{Prop::ColumnFormat, index}] = texts.value(index - 1);
    }
}

} // namespace

// The types that may hold focus; canTakeInputLocked and focusTarget build on this, and
// controlWithText counts these as controls a user acts on.
bool WindowModel::typeCanFocus(int type)
{
    switch (type) {
    case EntryControl:
    case ButtonControl:
    case CheckControl:
    case RadioControl:
    case ListControl:
    case ComboControl:
    case SpinControl:
    case TextControl:
    case SheetControl:
    case RichTextControl:
        return true;
    default:
        return false;
    }
}

bool WindowModel::typeIsEditable(int type)
{
    return type == EntryControl || type == ComboControl || type == SpinControl || type == TextControl ||
           type == RichTextControl;
}

bool WindowModel::typeIsList(int type)
{
    // List types are the list and combo controls and the two further type numbers given here.
    return type == ListControl || type == ComboControl || type == 270 || type == 271;
}

// Takes no lock while building; the model is filled before any other method can reach it.
WindowModel::WindowModel(int id, int ownerThread, const WindowDefinition& definition, WindowForm form)
    : m_id(id), m_ownerThread(ownerThread), m_form(form), m_name(definition.name), m_designedCaption(definition.caption)
{
    // Control 0 is the window; its properties hold the caption, frame flags, timer and font.
    ControlModel& window = m_controls[0];
    window.properties[Prop::Text] = definition.caption;
    window.properties[Prop::Icon] = definition.icon;
    window.properties[Prop::Centred] = flagText(definition.centred);
    window.properties[Prop::Modal] = flagText(definition.modal);
    window.properties[Prop::Color] = QString::number(definition.color);
    window.properties[Prop::Wallpaper] = definition.wallpaper;
    window.properties[Prop::Timer] = definition.timer > 0 ? QString::number(definition.timer) : QString();
    window.properties[Prop::Resizable] = flagText(definition.resizable);
    window.properties[Prop::MaximizeBox] = flagText(definition.maximizeBox);
    window.properties[Prop::MinimizeBox] = flagText(definition.minimizeBox);
    window.properties[Prop::CloseBox] = flagText(definition.closeBox);
    window.properties[Prop::StatusBar] = flagText(definition.hasStatusBar);
    window.properties[Prop::DefaultPosition] = flagText(definition.defaultPosition);
    storeFont(window, definition.font);
    // The window font starts from this base and takes the definition's font on top; the units must
    // be worked out from it before any geometry is converted below.
    m_font = QFont(QStringLiteral("Sans Serif"), 8);
    applyFontProperties(m_font, window);
    updateUnitsLocked();
    window.x = toPixelsLocked(definition.x, false);
    window.y = toPixelsLocked(definition.y, true);
    // A definition without a size gets 200 by 120 units.
    window.width = toPixelsLocked(definition.width > 0 ? definition.width : 200, false);
    window.height = toPixelsLocked(definition.height > 0 ? definition.height : 120, true);
    // The size the program asked for, kept apart from the current size that resizing changes.
    m_programPixels = QSize(window.width, window.height);

    for (const ControlDefinition& d : definition.controls) {
        // Number 0 is the window and a repeated number would overwrite a control, so only the
        // first definition of each number is kept.
        if (d.number == 0 || m_controls.count(d.number)) {
            continue;
        }
        ControlModel& c = m_controls[d.number];
        c.number = d.number;
        c.type = d.type;
        c.parent = d.parent;
        c.label = d.label;
        c.x = toPixelsLocked(d.x, false);
        c.y = toPixelsLocked(d.y, true);
        // The default width grows with the text: "OK" gives 2 * 4 + 8 = 16, raised to the minimum
        // of 20 units; with a unit of 1.5 pixels that is 30 pixels.
        const int defaultWidth = std::max<int>(d.text.size() * 4 + 8, 20);
        c.width = toPixelsLocked(d.width > 0 ? d.width : defaultWidth, false);
        c.height = toPixelsLocked(d.height > 0 ? d.height : 12, true);
        auto& p = c.properties;
        p[Prop::Text] = d.text;
        p[Prop::Picture] = d.picture;
        p[Prop::Format] = d.format;
        if (!d.format.isEmpty()) {
            // Columns must follow the format before the program reads them; the format was put in
            // place on the line above.
            storeColumnsFromFormat(c);
        }
        p[Prop::Icon] = d.icon;
        p[Prop::Tip] = d.tip;
        if (!d.spoken.isEmpty()) {
            p[Prop::SpokenName] = d.spoken;
        }
        p[Prop::Message] = d.message;
        p[Prop::Value] = d.value;
        p[Prop::FalseValue] = d.falseValue;
        p[Prop::Action] = d.action;
        p[Prop::Color] = QString::number(d.color);
        p[Prop::Default] = flagText(d.isDefault);
        p[Prop::Flat] = flagText(d.flat);
        p[Prop::Required] = flagText(d.required);
        p[Prop::ReadOnly] = flagText(d.readOnly);
        p[Prop::Hide] = flagText(d.hidden);
        p[Prop::Disable] = flagText(d.disabled);
        p[Prop::Transparent] = flagText(d.transparent);
        p[Prop::Password] = flagText(d.password);
        if (d.secret) {
            p[Prop::Secret] = flagText(true);
        }
        p[Prop::InToolbar] = flagText(d.inToolbar);
        p[Prop::Centred] = flagText(d.centred);
        p[Prop::RightAligned] = flagText(d.rightAligned);
        p[Prop::Tree] = flagText(d.tree);
        if (d.scrolls) {
            p[Prop::Scrolls] = flagText(true);
        }
        // Records whether a size came from the defaults, whether asked for or because none was
        // given.
        p[Prop::DefaultWidth] = flagText(d.defaultSize || d.width <= 0);
        p[Prop::DefaultHeight] = flagText(d.defaultSize || d.height <= 0);
        if (d.type == SpinControl || d.type == ProgressControl) {
            p[Prop::RangeLow] = QString::number(d.rangeLow);
            p[Prop::RangeHigh] = QString::number(d.rangeHigh);
            p[Prop::Step] = QString::number(d.step);
        }
        if (d.dropRows > 0) {
            p[Prop::DropRows] = QString::number(d.dropRows);
        }
        // A check box starts unchecked.
        if (d.type == CheckControl) {
            p[Prop::Checked] = QStringLiteral("0");
        }
        storeFont(c, d.font);
        // Field order follows the order of the definitions, not the control numbers.
        m_order.push_back(d.number);
    }
}

WindowState WindowModel::state() const
{
    return m_state;
}

void WindowModel::setState(WindowState state)
{
    m_state = state;
}

bool WindowModel::isOpen() const
{
    const WindowState state = m_state;
    // Closing still counts as open, so Shown stays on until the window is gone.
    return state == WindowState::Open || state == WindowState::Closing;
}

QString WindowModel::caption() const
{
    return property(0, Prop::Text);
}

std::vector<int> WindowModel::controls() const
{
    // Returns a copy, so the caller can walk it without holding the lock.
    std::lock_guard lock(modelMutex());
    return m_order;
}

bool WindowModel::hasControl(int control) const
{
    std::lock_guard lock(modelMutex());
    // Control 0, the window, is never reported as a control.
    return control != 0 && find(control);
}

int WindowModel::controlType(int control) const
{
    std::lock_guard lock(modelMutex());
    const ControlModel* c = control ? find(control) : nullptr;
    return c ? c->type : 0;
}

int WindowModel::controlWithLabel(const QString& label) const
{
    // A leading '?' is ignored on both sides and case is not: "?loc:password" finds label
    // "?LOC:PASSWORD".
    const QString wanted = label.startsWith('?') ? label.mid(1) : label;
    std::lock_guard lock(modelMutex());
    for (int number : m_order) {
        const QString& own = m_controls.at(number).label;
        if ((own.startsWith('?') ? own.mid(1) : own).compare(wanted, Qt::CaseInsensitive) == 0) {
            return number;
        }
    }
    return 0;
}

int WindowModel::controlWithText(const QString& text) const
{
    const QString wanted = withoutAmpersands(text);
    std::lock_guard lock(modelMutex());
    // Controls a user acts on come before strings and prompts with the same text.
    for (const bool acting : {true, false}) {
        for (int number : m_order) {
            const ControlModel& c = m_controls.at(number);
            auto it = c.properties.find(Prop::Text);
            const bool acts = typeCanFocus(c.type) || c.type == ItemControl;
            if (acts == acting && it != c.properties.end() && withoutAmpersands(it->second) == wanted) {
                return number;
            }
        }
    }
    return 0;
}

bool WindowModel::createControl(int number, int type, int parent, int before)
{
    std::lock_guard lock(modelMutex());
    // Fails for 0 or a number already in use, leaving the existing control untouched.
    if (number == 0 || m_controls.count(number)) {
        return false;
    }
    ControlModel& c = m_controls[number];
    c.number = number;
    c.type = type;
    c.parent = parent;
    auto at = std::find(m_order.begin(), m_order.end(), before);
    // A new control put before another takes its place in field order and its position and size;
    // otherwise it goes last with the default geometry of ControlModel.
    if (before > 0 && at != m_order.end()) {
        const ControlModel& behind = m_controls.at(before);
        c.x = behind.x;
        c.y = behind.y;
        c.width = behind.width;
        c.height = behind.height;
        m_order.insert(at, number);
    } else {
        m_order.push_back(number);
    }
    return true;
}

bool WindowModel::removeControl(int control)
{
    std::lock_guard lock(modelMutex());
    // The window itself cannot be removed; false when no such control exists.
    if (control == 0 || !m_controls.erase(control)) {
        return false;
    }
    m_order.erase(std::remove(m_order.begin(), m_order.end(), control), m_order.end());
    // Focus must not name a control that no longer exists.
    if (m_focus == control) {
        m_focus = 0;
    }
    return true;
}

QString WindowModel::property(int control, int property, int index) const
{
    std::lock_guard lock(modelMutex());
    return propertyLocked(control, property, index);
}

bool WindowModel::setProperty(int control, int property, const QString& value, int index)
{
    std::lock_guard lock(modelMutex());
    return setPropertyLocked(control, property, value, index);
}

QRect WindowModel::geometry(int control) const
{
    std::lock_guard lock(modelMutex());
    const ControlModel* c = find(control);
    return c ? QRect(c->x, c->y, c->width, c->height) : QRect();
}

void WindowModel::setPixelSize(int control, int width, int height, bool normalState)
{
    std::lock_guard lock(modelMutex());
    if (ControlModel* c = find(control)) {
        // The first time the window leaves its normal state, its size then is remembered;
        // returning to the normal state forgets it, so normalSize reads the current size again.
        if (control == 0 && !normalState && !m_normalPixels.isValid()) {
            m_normalPixels = QSize(c->width, c->height);
        } else if (control == 0 && normalState) {
            m_normalPixels = QSize();
        }
        c->width = width;
        c->height = height;
    }
}

QSize WindowModel::programSize() const
{
    std::lock_guard lock(modelMutex());
    // Converted with the current units, so a font or Pixels change alters the figures returned.
    return {fromPixelsLocked(m_programPixels.width(), false), fromPixelsLocked(m_programPixels.height(), true)};
}

QSize WindowModel::normalSize() const
{
    std::lock_guard lock(modelMutex());
    const ControlModel* c = find(0);
    // Falls back to the window's current size when no normal size is remembered.
    const QSize pixels = m_normalPixels.isValid() ? m_normalPixels : c ? QSize(c->width, c->height) : QSize();
    return {fromPixelsLocked(pixels.width(), false), fromPixelsLocked(pixels.height(), true)};
}

void WindowModel::setPixelPosition(int control, int x, int y)
{
    std::lock_guard lock(modelMutex());
    if (ControlModel* c = find(control)) {
        c->x = x;
        c->y = y;
    }
}

std::shared_ptr<const ListRows> WindowModel::listRows(int control) const
{
    std::lock_guard lock(modelMutex());
    const ControlModel* c = find(control);
    return c ? c->rows : nullptr;
}

bool WindowModel::setListRows(int control, std::shared_ptr<const ListRows> rows)
{
    std::lock_guard lock(modelMutex());
    ControlModel* c = find(control);
    // Rows edited from the ones shown always differ, and they are the ones a view can follow.
    const bool edited = c && c->rows && rows && !rows->editsSince(c->rows->id()).empty();
    // Nothing changes, and false is returned, for the same rows, equal rows without edits, or a
    // swap between no rows and empty rows.
    if (!c || c->rows == rows || (!edited && c->rows && rows && *c->rows == *rows) ||
        (!rows && c->rows && c->rows->rowCount() == 0) || (!c->rows && rows && rows->rowCount() == 0)) {
        return false;
    }
    c->rows = std::move(rows);
    return true;
}

int WindowModel::rowCount(int control) const
{
    const std::shared_ptr<const ListRows> list = listRows(control);
    return list ? list->rowCount() : 0;
}

std::vector<QStringList> WindowModel::rows(int control) const
{
    std::vector<QStringList> texts;
    if (const std::shared_ptr<const ListRows> list = listRows(control)) {
        texts.reserve(std::size_t(list->rowCount()));
        for (int row = 0; row < list->rowCount(); ++row) {
            texts.push_back(list->rowTexts(row));
        }
    }
    return texts;
}

ListCellMark WindowModel::cellMark(int control, int row, int column) const
{
    const std::shared_ptr<const ListRows> list = listRows(control);
    // Row and column come numbered from 1; the rows index from 0.
    return list ? list->mark(row - 1, column - 1) : ListCellMark{};
}

QPoint WindowModel::pointer() const
{
    std::lock_guard lock(modelMutex());
    const ControlModel& window = m_controls.at(0);
    return {window.pointerX, window.pointerY};
}

void WindowModel::setPointer(int x, int y)
{
    std::lock_guard lock(modelMutex());
    ControlModel& window = m_controls.at(0);
    window.pointerX = x;
    window.pointerY = y;
}

int WindowModel::focus() const
{
    std::lock_guard lock(modelMutex());
    return m_focus;
}

void WindowModel::setFocus(int control)
{
    std::lock_guard lock(modelMutex());
    m_focus = control;
}

int WindowModel::focusTarget(int control) const
{
    std::lock_guard lock(modelMutex());
    // A control that can take input keeps focus on itself.
    if (canTakeInputLocked(control)) {
        return control;
    }
    // Start after the control's place in field order; a missing control has the place its number gives.
    auto start = std::find(m_order.begin(), m_order.end(), control);
    if (start != m_order.end()) {
        ++start;
    } else {
        // A missing control starts at the first control numbered above it: with order 3, 5, 8 and
        // control 6, the search tries 8, then wraps to 3 and 5.
        start = std::find_if(m_order.begin(), m_order.end(), [&](int n) { return n > control; });
    }
    const std::size_t first = std::size_t(start - m_order.begin());
    // Each control is tried once, wrapping round field order; 0 when none can take input.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const int candidate = m_order[(first + i) % m_order.size()];
        if (candidate > 0 && canTakeInputLocked(candidate)) {
            return candidate;
        }
    }
    return 0;
}

bool WindowModel::canTakeInput(int control) const
{
    std::lock_guard lock(modelMutex());
    return canTakeInputLocked(control);
}

QFont WindowModel::font() const
{
    std::lock_guard lock(modelMutex());
    return m_font;
}

QFont WindowModel::controlFont(int control) const
{
    return controlFont(control, font());
}

QFont WindowModel::controlFont(int control, QFont base) const
{
    std::lock_guard lock(modelMutex());
    if (const ControlModel* c = control ? find(control) : nullptr) {
        applyFontProperties(base, *c);
    }
    return base;
}

double WindowModel::unitX() const
{
    std::lock_guard lock(modelMutex());
    // With Pixels on, one unit is one pixel.
    return isOn(0, Prop::Pixels) ? 1.0 : m_unitX;
}

double WindowModel::unitY() const
{
    std::lock_guard lock(modelMutex());
    return isOn(0, Prop::Pixels) ? 1.0 : m_unitY;
}

bool WindowModel::isOn(int control, int property) const
{
    // Expects the lock held; reads index 0 only.
    const QString value = propertyLocked(control, property, 0);
    return !value.isEmpty() && value != QLatin1String("0");
}

const ControlModel* WindowModel::find(int control) const
{
    auto it = m_controls.find(control);
    return it == m_controls.end() ? nullptr : &it->second;
}

ControlModel* WindowModel::find(int control)
{
    auto it = m_controls.find(control);
    return it == m_controls.end() ? nullptr : &it->second;
}

void WindowModel::updateUnitsLocked()
{
    const QFontMetrics metrics(m_font);
    // A horizontal unit is a quarter of the average character width and a vertical one an eighth
    // of the line height: width 6 and height 16 give 1.5 and 2 pixels.
    m_unitX = std::max(1, metrics.averageCharWidth()) / 4.0;
    m_unitY = std::max(1, metrics.height()) / 8.0;
}

int WindowModel::toPixelsLocked(int value, bool vertical) const
{
    if (isOn(0, Prop::Pixels)) {
        return value;
    }
    // Rounds to the nearest pixel: 100 units wide at 1.5 give 150 pixels.
    return int(std::lround(value * (vertical ? m_unitY : m_unitX)));
}

int WindowModel::fromPixelsLocked(int value, bool vertical) const
{
    if (isOn(0, Prop::Pixels)) {
        return value;
    }
    // Rounding both ways can return a value one off from what was set when a unit is not a whole
    // pixel.
    return int(std::lround(value / (vertical ? m_unitY : m_unitX)));
}

bool WindowModel::canTakeInputLocked(int control) const
{
    const ControlModel* c = control ? find(control) : nullptr;
    if (!c || !typeCanFocus(c->type)) {
        return false;
    }
    // Walks up the parents; a hidden or disabled container blocks every control inside it. A
    // parent of 0 ends the walk, so the window's own flags are not checked here.
    for (const ControlModel* p = c; p; p = p->parent ? find(p->parent) : nullptr) {
        if (isOn(p->number, Prop::Hide) || isOn(p->number, Prop::Disable)) {
            return false;
        }
        // A control that names itself as parent would loop for ever.
        if (p->parent == p->number) {
            break;
        }
    }
    return true;
}

QString WindowModel::propertyLocked(int control, int property, int index) const
{
    const ControlModel* c = find(control);
    if (!c) {
        return {};
    }
    // These properties are worked out from the model rather than read from the stored texts;
    // geometry comes back in units.
    switch (property) {
    case Prop::Type:
        return control ? QString::number(c->type) : QString();
    case Prop::Parent:
        return QString::number(c->parent);
    case Prop::Label:
        return c->label;
    case Prop::Xpos:
        return QString::number(fromPixelsLocked(c->x, false));
    case Prop::Ypos:
        return QString::number(fromPixelsLocked(c->y, true));
    case Prop::Width:
        return QString::number(fromPixelsLocked(c->width, false));
    case Prop::Height:
        return QString::number(fromPixelsLocked(c->height, true));
    case Prop::ClientHeight:
        return control ? QString() : QString::number(fromPixelsLocked(c->height, true));
    case Prop::Handle:
    case Prop::ClientHandle:
        return control ? QString() : QString::number(m_id);
    case Prop::Shown:
        return control ? QString() : flagText(isOpen());
    case Prop::NextField:
        if (control == 0) {
            // For the window, index 0 gives the first control in field order, and any other index
            // gives the control after that one, or 0 at the end or for a number not present.
            if (index == 0) {
                return QString::number(m_order.empty() ? 0 : m_order.front());
            }
            auto it = std::find(m_order.begin(), m_order.end(), index);
            return QString::number(it == m_order.end() || ++it == m_order.end() ? 0 : *it);
        }
        return {};
    case Prop::ScreenText: {
        auto it = c->properties.find(Prop::ScreenText);
        if (it != c->properties.end()) {
            return it->second;
        }
        // Without its own screen text a control shows its Text.
        return propertyLocked(control, Prop::Text, 0);
    }
    default:
        break;
    }
    // Indexed properties live in a separate map, so index 1 never reads the plain value.
    if (index != 0) {
        auto it = c->indexed.find({property, index});
        return it == c->indexed.end() ? QString() : it->second;
    }
    auto it = c->properties.find(property);
    return it == c->properties.end() ? QString() : it->second;
}

bool WindowModel::setPropertyLocked(int control, int property, const QString& value, int index)
{
    ControlModel* c = find(control);
    if (!c) {
        return false;
    }
    // Reports whether the text changed, so callers can skip redrawing when it did not.
    auto store = [](QString& slot, const QString& text) {
        if (slot == text) {
            return false;
        }
        slot = text;
        return true;
    };
    switch (property) {
    case Prop::Type:
    case Prop::Parent:
    case Prop::Label:
    case Prop::Handle:
    case Prop::ClientHandle:
    case Prop::NextField:
    case Prop::Shown:
        return false; // read only
    case Prop::Xpos:
    case Prop::Ypos:
    case Prop::Width:
    case Prop::Height:
    case Prop::ClientHeight: {
        if (property == Prop::ClientHeight && control != 0) {
            return false;
        }
        // Placing the window while it is only built marks it as placed by the program.
        if (control == 0 && (property == Prop::Xpos || property == Prop::Ypos) && m_state == WindowState::Built) {
            m_placedBeforeOpening = true;
        }
        const bool vertical = property == Prop::Ypos || property == Prop::Height || property == Prop::ClientHeight;
        const int pixels = toPixelsLocked(NumberFromText(value), vertical);
        // ClientHeight shares the height slot with Height.
        int& slot = property == Prop::Xpos    ? c->x
                    : property == Prop::Ypos  ? c->y
                    : property == Prop::Width ? c->width
                                              : c->height;
        // The program size is updated even when the pixel value is unchanged.
        if (control == 0 && property == Prop::Width) {
            m_programPixels.setWidth(pixels);
        } else if (control == 0 && (property == Prop::Height || property == Prop::ClientHeight)) {
            m_programPixels.setHeight(pixels);
        }
        if (slot == pixels) {
            return false;
        }
        slot = pixels;
        return true;
    }
    case Prop::Alrt:
        // Slots run from 1 to 255, and a slot holding 0 counts as free. With slot 1 holding "13"
        // and slot 2 empty, adding 13 returns false and adding 27 fills slot 2.
        if (index == 0) {
            // Without an index the key goes into the first free slot, once.
            const QString key = QString::number(NumberFromText(value));
            int free = 0;
            for (int slot = 1; slot <= 255; ++slot) {
                auto it = c->indexed.find({Prop::Alrt, slot});
                const bool empty = it == c->indexed.end() || NumberFromText(it->second) == 0;
                if (!empty && it->second == key) {
                    return false;
                }
                if (empty && free == 0) {
                    free = slot;
                }
            }
            return free != 0 && store(c->indexed[{Prop::Alrt, free}], key);
        }
        // With an index the text is stored as given, without being turned into a number first.
        return index >= 1 && index <= 255 && store(c->indexed[{Prop::Alrt, index}], value);
    default:
        break;
    }
    bool changed = index != 0 ? store(c->indexed[{property, index}], value) : store(c->properties[property], value);
    // A new format rebuilds the column entries, wiping any the program had set.
    if (changed && property == Prop::Format && index == 0) {
        storeColumnsFromFormat(*c);
    }
    // A window font change rebuilds the font from the base and recomputes the units; geometry
    // already stored in pixels is not rescaled, so later reads in units come out different.
    if (changed && control == 0 &&
        (property == Prop::FontName || property == Prop::FontSize || property == Prop::FontStyle)) {
        m_font = QFont(QStringLiteral("Sans Serif"), 8);
        applyFontProperties(m_font, *c);
        updateUnitsLocked();
    }
    return changed;
}
