/*
 * Reads window definitions from JSON into WindowDefinition values and serves the ones embedded at
 * build time by name. ParseWindowDefinition parses the text with nlohmann::json and hands the
 * document to a DefinitionReader. The reader checks each object's keys against a fixed list and
 * reads each attribute with a typed helper. A helper fails on a value of the wrong kind and falls
 * back to a default when the key is absent. Nested control lists are flattened into one vector
 * carrying parent numbers. Every error is a WindowDefinitionError naming where it arose. The
 * embedded texts are parsed once, on first use, into a map keyed by each definition's own name.
 */
#include "platform/runtime/windowdefinitions.h"

#include "platform/runtime/keycode.h"

#include <QMap>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Generated at configure time from resources/windows/*.json (cmake/WindowDefinitions.cmake).
std::vector<std::pair<QString, QByteArray>> embeddedWindowDefinitionTexts();

namespace {

using nlohmann::json;

[[noreturn]] void fail(const QString& where, const QString& what)
{
    // E.g. "window definition main.json control 3: the number is 0 or given twice".
    throw WindowDefinitionError(QStringLiteral("window definition %1: %2").arg(where, what).toStdString());
}

QString keyName(const char* key)
{
    return QString::fromLatin1(key);
}

// Unknown keys are refused, so a misspelt attribute cannot silently vanish.
void checkKeys(const json& object, std::initializer_list<std::string_view> allowed, const QString& where)
{
    // A non-object fails here, so each reader after checkKeys can use contains and at on an
    // object.
    if (!object.is_object()) {
        fail(where, QStringLiteral("expected an object"));
    }
    for (const auto& item : object.items()) {
        // The match is exact and case-sensitive: "Color" is refused.
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            fail(where, QStringLiteral("unknown key \"%1\"").arg(QString::fromStdString(item.key())));
        }
    }
}

QString textOf(const json& object, const char* key, const QString& where)
{
    // An absent key and "" read alike, so callers that need a value treat both as missing.
    if (!object.contains(key)) {
        return {};
    }
    const json& value = object.at(key);
    if (!value.is_string()) {
        fail(where, QStringLiteral("\"%1\" must be a text").arg(keyName(key)));
    }
    return QString::fromStdString(value.get<std::string>());
}

bool flagOf(const json& object, const char* key, const QString& where, bool fallback = false)
{
    if (!object.contains(key)) {
        return fallback;
    }
    // There is no conversion: 1 or "true" fails.
    if (!object.at(key).is_boolean()) {
        fail(where, QStringLiteral("\"%1\" must be true or false").arg(keyName(key)));
    }
    return object.at(key).get<bool>();
}

// A number, or a text holding one ("0xBDDADE" reads better for colours).
int numberOf(const json& value, const QString& where, const char* key)
{
    // A fractional number such as 1.5 is not an integer and falls through to fail.
    if (value.is_number_integer()) {
        return value.get<int>();
    }
    if (value.is_string()) {
        bool ok = false;
        // Base 0 follows C prefixes: "0xBDDADE" reads as hex, "017" as octal 15, "42" as decimal;
        // text that does not parse whole, or does not fit an int, leaves ok false.
        const int number = QString::fromStdString(value.get<std::string>()).toInt(&ok, 0);
        if (ok) {
            return number;
        }
    }
    // fail is noreturn, so no return follows.
    fail(where, QStringLiteral("\"%1\" must be a whole number").arg(keyName(key)));
}

int numberOf(const json& object, const char* key, const QString& where, int fallback)
{
    // An absent key gives the fallback, but a present value must be valid.
    return object.contains(key) ? numberOf(object.at(key), where, key) : fallback;
}

std::vector<int> numbersOf(const json& object, const char* key, const QString& where,
                           std::initializer_list<std::size_t> sizes)
{
    // Uses at, so callers check contains first. The count must be one of sizes: {2, 4} accepts
    // [10, 20] and [10, 20, 100, 40].
    const json& value = object.at(key);
    if (!value.is_array() || std::find(sizes.begin(), sizes.end(), value.size()) == sizes.end()) {
        fail(where, QStringLiteral("\"%1\" has the wrong number of values").arg(keyName(key)));
    }
    std::vector<int> numbers;
    for (const json& item : value) {
        numbers.push_back(numberOf(item, where, key));
    }
    return numbers;
}

// Font style: a number (weight + 0x1000 italic + 0x2000 underline + 0x4000 strike-out), or words
// such as "bold underline".
int fontStyleOf(const json& font, const QString& where)
{
    if (!font.contains("style")) {
        // -1 means the font keeps its own style.
        return -1;
    }
    const json& value = font.at("style");
    if (value.is_string()) {
        const QString words = QString::fromStdString(value.get<std::string>());
        // Text starting with a digit, such as "0x1000", is a number written as text and goes to
        // numberOf; so does an empty text, which then fails.
        if (!words.isEmpty() && !words.at(0).isDigit()) {
            // The base weight is 400, so "bold italic" gives 700 + 0x1000 = 4796 and "regular"
            // alone gives 400. A repeated word sets the same bit again.
            int weight = 400;
            int extras = 0;
            for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
                if (word == u"bold") {
                    weight = 700;
                } else if (word == u"italic") {
                    extras |= 0x1000;
                } else if (word == u"underline") {
                    extras |= 0x2000;
                } else if (word == u"strikeout") {
                    extras |= 0x4000;
                } else if (word != u"regular") {
                    fail(where, QStringLiteral("unknown font style \"%1\"").arg(word));
                }
            }
            return weight + extras;
        }
    }
    return numberOf(value, where, "style");
}

FontDefinition fontOf(const json& object, const QString& where)
{
    FontDefinition font;
    // Without a font, every field keeps its default: empty name, size 0, colour -1, style -1,
    // charset 0.
    if (!object.contains("font")) {
        return font;
    }
    const json& value = object.at("font");
    const QString here = where + QStringLiteral(" font");
    checkKeys(value, {"name", "size", "color", "style", "charset"}, here);
    font.name = textOf(value, "name", here);
    font.size = numberOf(value, "size", here, 0);
    font.color = numberOf(value, "color", here, -1);
    font.style = fontStyleOf(value, here);
    font.charset = numberOf(value, "charset", here, 0);
    return font;
}

int controlTypeNamed(const QString& name, const QString& where)
{
    // Keys are lower case and lookup is exact, so "Entry" is unknown.
    static const std::map<QString, int> types = {
        {QStringLiteral("smartstring"), SmartStringControl},
        {QStringLiteral("string"), StringControl},
        {QStringLiteral("image"), ImageControl},
        {QStringLiteral("region"), RegionControl},
        {QStringLiteral("line"), LineControl},
        {QStringLiteral("box"), BoxControl},
        {QStringLiteral("progress"), ProgressControl},
        {QStringLiteral("entry"), EntryControl},
        {QStringLiteral("button"), ButtonControl},
        {QStringLiteral("prompt"), PromptControl},
        {QStringLiteral("option"), OptionControl},
        {QStringLiteral("check"), CheckControl},
        {QStringLiteral("group"), GroupControl},
        {QStringLiteral("list"), ListControl},
        {QStringLiteral("combo"), ComboControl},
        {QStringLiteral("spin"), SpinControl},
        {QStringLiteral("text"), TextControl},
        {QStringLiteral("menu"), MenuControl},
        {QStringLiteral("item"), ItemControl},
        {QStringLiteral("radio"), RadioControl},
        {QStringLiteral("menubar"), MenuBarControl},
        {QStringLiteral("sheet"), SheetControl},
        {QStringLiteral("tab"), TabControl},
        {QStringLiteral("richtext"), RichTextControl},
        {QStringLiteral("toolbar"), ToolbarControl},
    };
    const auto found = types.find(name);
    if (found == types.end()) {
        fail(where, QStringLiteral("unknown control type \"%1\"").arg(name));
    }
    return found->second;
}

// The type a control's container must have, for the kinds that only live inside one.
int requiredParentType(int type)
{
    // A radio must sit in an option, a tab in a sheet and an item in a menu; 0 means any
    // container, or none.
    switch (type) {
    case RadioControl:
        return OptionControl;
    case TabControl:
        return SheetControl;
    case ItemControl:
        return MenuControl;
    default:
        return 0;
    }
}

// One reader per document. It keeps the source name for messages and every control number seen, so
// a duplicate anywhere in the nesting is caught.
class DefinitionReader
{
public:
    explicit DefinitionReader(QString source) : m_source(std::move(source)) {}

    WindowDefinition readWindow(const json& window)
    {
        checkKeys(window,
                  {"name", "form", "caption", "icon", "font", "at", "size", "centred", "modal", "resizable",
                   "maximizeBox", "minimizeBox", "closeBox", "statusBar", "color", "wallpaper", "timer", "controls"},
                  m_source);
        WindowDefinition definition;
        definition.name = textOf(window, "name", m_source);
        // The name is the map key, so an absent or empty name fails.
        if (definition.name.isEmpty()) {
            fail(m_source, QStringLiteral("the window has no name"));
        }
        definition.form = formOf(textOf(window, "form", m_source));
        definition.caption = textOf(window, "caption", m_source);
        definition.icon = textOf(window, "icon", m_source);
        definition.font = fontOf(window, m_source);
        // "at" gives place and size and clears defaultPosition; "size" alone keeps the default
        // place. When both are present, "size" is ignored.
        if (window.contains("at")) {
            const std::vector<int> at = numbersOf(window, "at", m_source, {4});
            definition.x = at[0];
            definition.y = at[1];
            definition.width = at[2];
            definition.height = at[3];
            definition.defaultPosition = false;
        } else if (window.contains("size")) {
            const std::vector<int> size = numbersOf(window, "size", m_source, {2});
            definition.width = size[0];
            definition.height = size[1];
        }
        // Each flag falls back to the struct's own default, so closeBox stays true when the key is
        // absent.
        static constexpr std::pair<const char*, bool WindowDefinition::*> flags[] = {
            {"centred", &WindowDefinition::centred},         {"modal", &WindowDefinition::modal},
            {"resizable", &WindowDefinition::resizable},     {"maximizeBox", &WindowDefinition::maximizeBox},
            {"minimizeBox", &WindowDefinition::minimizeBox}, {"closeBox", &WindowDefinition::closeBox},
            {"statusBar", &WindowDefinition::hasStatusBar},
        };
        for (const auto& [key, member] : flags) {
            definition.*member = flagOf(window, key, m_source, definition.*member);
        }
        definition.color = numberOf(window, "color", m_source, -1);
        definition.wallpaper = textOf(window, "wallpaper", m_source);
        definition.timer = numberOf(window, "timer", m_source, 0);
        // Top-level controls have no parent.
        if (window.contains("controls")) {
            readControls(window.at("controls"), nullptr, definition.controls);
        }
        return definition;
    }

private:
    WindowForm formOf(const QString& form) const
    {
        // Case-sensitive; an absent form reads as Plain.
        if (form == u"frame") {
            return WindowForm::Frame;
        }
        if (form == u"mdichild") {
            return WindowForm::MdiChild;
        }
        if (form == u"plain" || form.isEmpty()) {
            return WindowForm::Plain;
        }
        fail(m_source, QStringLiteral("unknown window form \"%1\"").arg(form));
    }

    void readControls(const json& list, const ControlDefinition* parent, std::vector<ControlDefinition>& controls)
    {
        if (!list.is_array()) {
            fail(m_source, QStringLiteral("\"controls\" must be a list"));
        }
        // The order is depth-first, with each parent before its children: a menu -1 holding items
        // -2 and -3 yields [-1, -2, -3].
        for (const json& item : list) {
            ControlDefinition control = readControl(item, parent);
            controls.push_back(control);
            if (item.contains("controls")) {
                // Passes the local copy, not the vector element, because later push_backs may
                // reallocate and leave a pointer into the vector dangling.
                readControls(item.at("controls"), &control, controls);
            }
        }
    }

    ControlDefinition readControl(const json& item, const ControlDefinition* parent)
    {
        QString where = m_source + QStringLiteral(" control");
        checkKeys(item, {"number",   "label",      "type",     "text",     "picture", "format",   "use",
                         "from",     "at",         "font",     "color",    "icon",    "tip",      "msg",
                         "value",    "falseValue", "range",    "step",     "drop",    "alerts",   "action",
                         "default",  "flat",       "required", "readOnly", "hidden",  "disabled", "transparent",
                         "password", "secret",     "centred",  "right",    "tree",    "controls", "spoken"},
                  where);
        // Both are checked before anything else is read; the message names no number yet.
        if (!item.contains("number") || !item.contains("type")) {
            fail(where, QStringLiteral("every control needs a number and a type"));
        }
        ControlDefinition control;
        control.number = numberOf(item.at("number"), where, "number");
        where = QStringLiteral("%1 control %2").arg(m_source).arg(control.number);
        // insert returns false for a number already seen anywhere in this window.
        if (control.number == 0 || !m_numbers.insert(control.number).second) {
            fail(where, QStringLiteral("the number is 0 or given twice"));
        }
        control.label = textOf(item, "label", where);
        control.type = controlTypeNamed(textOf(item, "type", where), where);
        control.parent = parent ? parent->number : 0;
        const int parentType = requiredParentType(control.type);
        // E.g. a radio placed directly in the window or inside a group fails here.
        if (parentType != 0 && (!parent || parent->type != parentType)) {
            fail(where, QStringLiteral("lies outside the control kind that must hold it"));
        }
        // Inherited down the nesting, so a control in a group inside a toolbar counts as in the
        // toolbar.
        control.inToolbar = parent && (parent->inToolbar || parent->type == ToolbarControl);
        // Some JSON keys differ from the field names: "use" fills variable, "from" dropQueue,
        // "msg" message.
        static constexpr std::pair<const char*, QString ControlDefinition::*> texts[] = {
            {"text", &ControlDefinition::text},
            {"picture", &ControlDefinition::picture},
            {"format", &ControlDefinition::format},
            {"use", &ControlDefinition::variable},
            {"from", &ControlDefinition::dropQueue},
            {"icon", &ControlDefinition::icon},
            {"tip", &ControlDefinition::tip},
            {"msg", &ControlDefinition::message},
            {"spoken", &ControlDefinition::spoken},
            {"value", &ControlDefinition::value},
            {"falseValue", &ControlDefinition::falseValue},
        };
        for (const auto& [key, member] : texts) {
            control.*member = textOf(item, key, where);
        }
        // Two numbers place the control and leave width and height 0 with defaultSize set; four
        // give the full box; no "at" means default size at 0,0.
        if (item.contains("at")) {
            const std::vector<int> at = numbersOf(item, "at", where, {2, 4});
            control.x = at[0];
            control.y = at[1];
            control.defaultSize = at.size() == 2;
            if (at.size() == 4) {
                control.width = at[2];
                control.height = at[3];
            }
        } else {
            control.defaultSize = true;
        }
        control.font = fontOf(item, where);
        control.color = numberOf(item, "color", where, -1);
        // Without "range", both bounds stay 0.
        if (item.contains("range")) {
            const std::vector<int> range = numbersOf(item, "range", where, {2});
            control.rangeLow = range[0];
            control.rangeHigh = range[1];
        }
        control.step = numberOf(item, "step", where, 1);
        control.dropRows = numberOf(item, "drop", where, 0);
        control.alertKeys = alertKeysOf(item, where);
        control.action = actionOf(textOf(item, "action", where), where);
        // Unlike the window's flags, every control flag defaults to false.
        static constexpr std::pair<const char*, bool ControlDefinition::*> flags[] = {
            {"default", &ControlDefinition::isDefault},       {"flat", &ControlDefinition::flat},
            {"required", &ControlDefinition::required},       {"readOnly", &ControlDefinition::readOnly},
            {"hidden", &ControlDefinition::hidden},           {"disabled", &ControlDefinition::disabled},
            {"transparent", &ControlDefinition::transparent}, {"password", &ControlDefinition::password},
            {"secret", &ControlDefinition::secret},           {"centred", &ControlDefinition::centred},
            {"right", &ControlDefinition::rightAligned},      {"tree", &ControlDefinition::tree},
        };
        for (const auto& [key, member] : flags) {
            control.*member = flagOf(item, key, where);
        }
        return control;
    }

    static QStringList alertKeysOf(const json& item, const QString& where)
    {
        QStringList keys;
        if (!item.contains("alerts")) {
            return keys;
        }
        if (!item.at("alerts").is_array()) {
            fail(where, QStringLiteral("\"alerts\" must be a list of key names"));
        }
        for (const json& key : item.at("alerts")) {
            // Each entry must be a text that KeyCodeFromName knows; the name is kept as written,
            // not as its code.
            const QString name = key.is_string() ? QString::fromStdString(key.get<std::string>()) : QString();
            if (KeyCodeFromName(name) == 0) {
                fail(where, QStringLiteral("\"alerts\" must be a list of key names"));
            }
            keys.append(name);
        }
        return keys;
    }

    static QString actionOf(const QString& action, const QString& where)
    {
        static const QStringList actions = {
            QStringLiteral("close"), QStringLiteral("cut"),     QStringLiteral("copy"),    QStringLiteral("paste"),
            QStringLiteral("tile"),  QStringLiteral("cascade"), QStringLiteral("arrange"), QStringLiteral("printsetup"),
        };
        // Empty means no action; names are matched exactly.
        if (!action.isEmpty() && !actions.contains(action)) {
            fail(where, QStringLiteral("unknown standard action \"%1\"").arg(action));
        }
        return action;
    }

    QString m_source;
    std::set<int> m_numbers;
};

QMap<QString, WindowDefinition> loadEmbeddedDefinitions()
{
    QMap<QString, WindowDefinition> definitions;
    for (const auto& [name, text] : embeddedWindowDefinitionTexts()) {
        // The source for messages is the embedded name with ".json" added; the key is the
        // definition's own name field, and QMap::insert lets a later definition of the same name
        // replace an earlier one.
        WindowDefinition definition = ParseWindowDefinition(text, name + QStringLiteral(".json"));
        definitions.insert(definition.name, std::move(definition));
    }
    return definitions;
}

const QMap<QString, WindowDefinition>& embeddedDefinitions()
{
    // Parsed once; a malformed definition throws here, on the first window built.
    static const QMap<QString, WindowDefinition> definitions = loadEmbeddedDefinitions();
    return definitions;
}

} // namespace

WindowDefinition ParseWindowDefinition(const QByteArray& json, const QString& source)
{
    nlohmann::json document;
    try {
        // Parse errors become WindowDefinitionError with the source name, like every other
        // failure.
        document = nlohmann::json::parse(json.constBegin(), json.constEnd());
    } catch (const nlohmann::json::exception& error) {
        fail(source, QString::fromUtf8(error.what()));
    }
    // A fresh reader per document starts with an empty set of numbers.
    return DefinitionReader(source).readWindow(document);
}

const WindowDefinition& WindowDefinitionNamed(const QString& name)
{
    const auto& definitions = embeddedDefinitions();
    const auto found = definitions.constFind(name);
    if (found == definitions.constEnd()) {
        // The message names the name that was asked for.
        fail(name, QStringLiteral("no definition of that name is built in"));
    }
    return *found;
}

QStringList WindowDefinitionNames()
{
    // QMap keys come back sorted by QString comparison.
    return embeddedDefinitions().keys();
}
