// Registering links and showing them: colours, font styles, cursor, alert key and overlay region.

#include "desktop/hyperlinkmanager.h"

#include "desktop/targetscope.h"
#include "platform/host/host.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"

#include <algorithm>

namespace {

// String and smart string controls count as one kind here: AddItem records their current colour,
// and AddLink and showOverlaid give them link colours, styles and an overlay region.
bool isString(LONG type)
{
    return type == SmartStringControl || type == StringControl;
}

} // namespace

HyperlinkManager::HyperlinkManager() = default;

HyperlinkManager::~HyperlinkManager() = default;

// The scope lasts until the return, so GetProperty reads with m_window as the target window.
// m_window is set by Init.
QString HyperlinkManager::property(int control, int prop, int index) const
{
    const TargetScope target(m_window);
    return GetProperty(control, prop, index);
}

// Every numeric read goes through the property's text form.
LONG HyperlinkManager::number(int control, int prop, int index) const
{
    return NumberFromText(property(control, prop, index));
}

void HyperlinkManager::setProperty(int control, int prop, const QString& value, int index)
{
    const TargetScope target(m_window);
    SetProperty(control, prop, index, value);
}

// Numbers are written as decimal text, so UnderlineStyle goes out as "8192".
void HyperlinkManager::setProperty(int control, int prop, long long value, int index)
{
    setProperty(control, prop, QString::number(value), index);
}

// Later steps read TVMODTEMPTYPE instead of asking again (AddItem's isString test, showOverlaid,
// verifyItemURL). So readType must already have run for the same control.
LONG HyperlinkManager::readType(int control)
{
    TVMODTEMPTYPE = number(control, Prop::Type);
    return TVMODTEMPTYPE;
}

// The whole line is cut to 1023 characters, prefix included. With the 8-character prefix, at most
// 1015 characters of the text survive.
void HyperlinkManager::DebugLog(const QString& text)
{
    if (CommandLineSwitch(QStringLiteral("/TVDebug"))) {
        CurrentHost().debugOutput((QStringLiteral("Tovrel: ") + ClipView(text).toString()).left(1023));
    }
}

// A new current link for the control: a control's later links number their styles on by two, so
// that a list's links and their hover styles never share a style number.
void HyperlinkManager::clearItem(int control)
{
    // Each GetQueueEntry overwrites the current link buffer. So the new record is built in a local
    // item and copied into the buffer only after the scan.
    bool hasLink = false;
    LONG highest = 0;
    for (int position = 1; position <= ITEMQ->QueueCount(); ++position) {
        ITEMQ->GetQueueEntry(position);
        if (link().CONTROL == control) {
            highest = hasLink ? std::max(highest, link().STYLE) : link().STYLE;
            hasLink = true;
        }
    }
    LinkItem item;
    item.CONTROL = control;
    // For example, a control whose links have styles 2 and 4 gets style 6, keeping the hover style
    // 7 free. If its links all have style 0, or it has none, the new link also gets 0.
    item.STYLE = hasLink && highest != 0 ? highest + 2 : 0;
    item.ACTIVE = 1;
    // The font colour is captured before anything is painted, so the inactive state can restore
    // it.
    item.INACTIVECOLOR = number(control, Prop::FontColor);
    link() = item;
}

void HyperlinkManager::insertLink()
{
    ITEMQ->InsertQueueEntryByKey(&LinkItem::CONTROL, &LinkItem::COLUMN);
}

// Links need Init's queue; before it there is nothing to register them in.
void HyperlinkManager::AddItem(int control, std::optional<QString> url, std::optional<LONG> normal,
                               std::optional<LONG> bright, std::optional<LONG> style, LONG stdAction)
{
    if (!ITEMQ) {
        return;
    }
    // clearItem leaves the fresh record in the buffer. item refers to that buffer, so every write
    // below lands in the record that insertLink stores.
    clearItem(control);
    LinkItem& item = link();
    if (readType(control) == ListControl) {
        if (url) {
            // For a list, url carries the column number as text; "3" links column 3.
            item.COLUMN = NumberFromText(*url);
        }
        // For a list, -1 works like a missing value and keeps 0. A NORMAL of 0 means
        // SetControlProperties gives the column no style.
        if (normal && *normal != -1) {
            item.NORMAL = *normal;
        }
        if (bright && *bright != -1) {
            item.BRIGHT = *bright;
        }
        if (style) {
            // The magnitude replaces the running style number only when it is larger and above 1.
            // From style 4, -6 gives style 6 and a hand cursor, while 3 keeps 4. The fallback 2
            // puts the hover style at 3.
            const LONG wanted = std::abs(*style);
            if (wanted > item.STYLE && wanted > 1) {
                item.STYLE = wanted;
            } else if (item.STYLE == 0 && item.NORMAL != 0) {
                item.STYLE = 2;
            }
            if (*style < 0) {
                item.HANDCURSOR = 1;
            }
        } else if (item.STYLE == 0 && item.NORMAL != 0) {
            item.STYLE = 2;
        }
    } else {
        if (url) {
            item.URL = *url;
        }
        if (normal) {
            item.NORMAL = *normal;
            setProperty(control, Prop::FontColor, *normal);
        } else if (isString(TVMODTEMPTYPE)) {
            item.NORMAL = number(control, Prop::FontColor);
        }
        if (bright) {
            item.BRIGHT = *bright;
        }
        if (style) {
            // Bit 0 is the underline flag and the higher bits give the event. For example, 5 gives
            // UNDERLINE 1 and USEEVENT 2.
            item.UNDERLINE = BYTE(*style & 1);
            item.USEEVENT = LONG(ULONG(*style) >> 1);
            if (item.UNDERLINE == 1) {
                setProperty(control, Prop::FontStyle, number(control, Prop::FontStyle) | UnderlineStyle);
            }
        }
        // The standard action applies to entry controls only. It writes the alert key, sets the
        // hand cursor and replaces any event taken from style.
        if (stdAction != 0 && TVMODTEMPTYPE == EntryControl) {
            setProperty(control, Prop::Alrt, stdAction);
            item.USESTDACTION = stdAction;
            setProperty(control, Prop::Cursor, handCursor());
            item.USEEVENT = 15; // AlertKey
        }
    }
    insertLink();
    const LinkItem& added = link();
    const auto n = [](long long value) { return QString::number(value); };
    DebugLog(QStringLiteral("In AddItem: ") + n(control) + QStringLiteral(" URL: ") + added.URL.clipped() +
             QStringLiteral(" Norm: ") + n(added.NORMAL) + QStringLiteral(" Brt: ") + n(added.BRIGHT) +
             QStringLiteral(" InActCol: ") + n(added.INACTIVECOLOR) + QStringLiteral(" Style: ") + n(added.STYLE) +
             QStringLiteral(" Col: ") + n(added.COLUMN) + QStringLiteral(" UnderLine: ") + n(added.UNDERLINE) +
             QStringLiteral(" Event: ") + n(added.USEEVENT) + QStringLiteral(" Cur: ") + n(added.HANDCURSOR) +
             QStringLiteral(" NStl: ") + n(added.NORMALSTYLE) + n(added.BRIGHTSTYLE) + QStringLiteral(" StdA: ") +
             n(added.USESTDACTION));
    // firstTime 1 paints the new link. For types without mouse events it also creates their
    // overlay region.
    SetControlProperties(control, 1);
}

void HyperlinkManager::AddLink(int control, std::optional<QString> url, std::optional<LONG> normal,
                               std::optional<LONG> bright, std::optional<LONG> normalStyle,
                               std::optional<LONG> brightStyle, std::optional<LONG> /*spare*/)
{
    if (!ITEMQ) {
        return;
    }
    // Unlike AddItem, this starts from an empty record: there is no running style number and
    // INACTIVECOLOR stays 0. Types other than strings and prompts are stored with only CONTROL and
    // ACTIVE.
    link() = LinkItem{};
    LinkItem& item = link();
    item.ACTIVE = 1;
    item.CONTROL = control;
    const LONG type = readType(control);
    if (isString(type) || type == PromptControl) {
        // A missing or blank url falls back to the text the control shows.
        item.URL = url && !ClipView(*url).isEmpty() ? *url : property(control, Prop::ScreenText);
        if (normal) {
            item.NORMAL = *normal;
            setProperty(control, Prop::FontColor, *normal);
        } else {
            item.NORMAL = number(control, Prop::FontColor);
        }
        if (bright) {
            item.BRIGHT = *bright;
        }
        if (normalStyle) {
            item.NORMALSTYLE = *normalStyle;
            setProperty(control, Prop::FontStyle, *normalStyle);
        } else {
            item.NORMALSTYLE = number(control, Prop::FontStyle);
        }
        if (brightStyle) {
            item.BRIGHTSTYLE = *brightStyle;
        }
    }
    insertLink();
    SetControlProperties(control, 1);
}

void HyperlinkManager::SetControlProperties(int control, std::optional<LONG> firstTime)
{
    if (!ITEMQ) {
        return;
    }
    // The values come from the current link, not from a search. Callers must first load the
    // control's record into the buffer, as AddItem, AddLink and verifyItemURL do.
    const bool first = firstTime.value_or(0) != 0;
    const LinkItem& item = link();
    switch (readType(control)) {
    case ButtonControl:
    case ItemControl:
        return;
    case EntryControl:
    case ComboControl:
    case TextControl: {
        const LONG key = item.USESTDACTION;
        // Entry, combo and text controls keep their own look and get colour, underline, cursor and
        // alert key from the record.
        if (item.ACTIVE != 0) {
            setProperty(control, Prop::FontColor, item.NORMAL);
            if (item.UNDERLINE != 0) {
                setProperty(control, Prop::FontStyle, number(control, Prop::FontStyle) | UnderlineStyle);
            }
            if (key != 0) {
                setProperty(control, Prop::Cursor, handCursor());
                // The key goes into the first empty slot, unless a slot before it holds it already.
                for (int slot = 1; slot <= 255; ++slot) {
                    if (number(control, Prop::Alrt, slot) == 0) {
                        setProperty(control, Prop::Alrt, key, slot);
                    }
                    if (number(control, Prop::Alrt, slot) == key) {
                        break;
                    }
                }
            }
        } else {
            // When the link is inactive, the registration-time colour returns and only the
            // underline bit is removed, leaving the other style bits.
            setProperty(control, Prop::FontColor, item.INACTIVECOLOR);
            setProperty(control, Prop::FontStyle, number(control, Prop::FontStyle) & ~UnderlineStyle);
            if (key != 0) {
                setProperty(control, Prop::Cursor, QString());
                // This clears each slot holding the key and stops at the first slot that reads 0.
                for (int slot = 1; slot <= 255; ++slot) {
                    if (number(control, Prop::Alrt, slot) == key) {
                        setProperty(control, Prop::Alrt, QString(), slot);
                    }
                    if (number(control, Prop::Alrt, slot) == 0) {
                        break;
                    }
                }
            }
        }
        return;
    }
    case RegionControl:
        // A region control is its own hit area, so no overlay is needed. Inactive state takes its
        // cursor and disables it.
        if (first) {
            setProperty(control, Prop::Cursor, handCursor());
            setProperty(control, Prop::Imm, 1);
        } else if (item.ACTIVE == 0) {
            setProperty(control, Prop::Cursor, QString());
            setProperty(control, Prop::Disable, 1);
        } else if (property(control, Prop::Cursor) != handCursor()) {
            // Active again: the inactive state took the cursor and disabled the region.
            setProperty(control, Prop::Cursor, handCursor());
            setProperty(control, Prop::Disable, 0);
        }
        return;
    case ListControl:
        // For example, STYLE 6 and COLUMN 3 give style 6 underline and the NORMAL colour, and
        // column 3 shows style 6. setHoverStyle then fills style 7.
        if (item.NORMAL != 0) {
            setProperty(control, Prop::StyleFontStyle, UnderlineStyle, item.STYLE);
            setProperty(control, Prop::StyleFontColor, item.NORMAL, item.STYLE);
            setProperty(control, Prop::ColumnStyle, item.STYLE, item.COLUMN);
            setHoverStyle();
        }
        return;
    default:
        // All other types get an overlay region numbered control + RegionOffset.
        showOverlaid(control, first);
        return;
    }
}

void HyperlinkManager::setHoverStyle()
{
    // Everything, the control included, comes from the current link.
    const LinkItem& item = link();
    if (item.BRIGHT != 0) {
        setProperty(item.CONTROL, Prop::StyleFontStyle, UnderlineStyle, item.STYLE + 1);
        setProperty(item.CONTROL, Prop::StyleFontColor, item.BRIGHT, item.STYLE + 1);
    }
}

// Strings, prompts, images and the like have no mouse events: a region over them gives them some.
void HyperlinkManager::showOverlaid(int control, bool firstTime)
{
    // For example, control 12 gets region 2812.
    const int overlay = control + RegionOffset;
    const LONG type = TVMODTEMPTYPE;
    if (firstTime && (isString(type) || type == PromptControl)) {
        // This reloads the control's stored record. Sorting by CONTROL alone lets the single-field
        // key lookup find it. The style written below depends on that record, and a failed lookup
        // gets style 400.
        ITEMQ->SortQueueByFields(&LinkItem::CONTROL);
        link().CONTROL = control;
        const int error = ITEMQ->GetQueueByKey(&LinkItem::CONTROL);
        if (error == 0 && link().ACTIVE != 0) {
            if (link().UNDERLINE != 0) {
                setProperty(control, Prop::FontStyle, number(control, Prop::FontStyle) | UnderlineStyle);
            }
            if (link().NORMALSTYLE != 0) {
                setProperty(control, Prop::FontStyle, link().NORMALSTYLE);
            }
        } else {
            setProperty(control, Prop::FontStyle, 400);
        }
        DebugLog(QStringLiteral("Setting control properties: \r\nError getting from queue: %1\r\nStyle: %2")
                     .arg(error)
                     .arg(property(control, Prop::FontStyle)));
    }
    const LinkItem& item = link();
    if (firstTime) {
        {
            const TargetScope target(m_window);
            // The overlay is created under the control's parent so that it can cover the control.
            CreateControl(overlay, RegionControl, number(control, Prop::Parent));
        }
        setProperty(overlay, Prop::Cursor, handCursor());
        setProperty(overlay, Prop::Imm, 1);
        setProperty(control, Prop::LinkRegion, overlay); // the keyboard and a screen reader reach it there
    } else if (item.ACTIVE == 0) {
        setProperty(overlay, Prop::Cursor, QString());
        setProperty(overlay, Prop::Disable, 1);
    } else if (property(overlay, Prop::Cursor) != handCursor()) {
        setProperty(overlay, Prop::Cursor, handCursor());
        setProperty(overlay, Prop::Disable, property(control, Prop::Disable));
    }
    // The colour is set only while the control itself is enabled. A disabled parent wins over
    // every other state. An inactive link copies the parent's colour and style. Hover (WORKING 1)
    // shows the bright pair, and otherwise the normal pair is shown.
    if (number(control, Prop::Disable) == 0) {
        const int parent = number(control, Prop::Parent);
        if (parent != 0 && number(parent, Prop::Disable) != 0) {
            setProperty(control, Prop::FontColor, property(parent, Prop::FontColor));
        } else if (item.ACTIVE == 0) {
            setProperty(control, Prop::FontColor, property(parent, Prop::FontColor));
            setProperty(control, Prop::FontStyle, property(parent, Prop::FontStyle));
        } else if (item.WORKING == 1) {
            setProperty(control, Prop::FontColor, item.BRIGHT);
            setProperty(control, Prop::FontStyle, item.BRIGHTSTYLE);
        } else {
            setProperty(control, Prop::FontColor, item.NORMAL);
            setProperty(control, Prop::FontStyle, item.NORMALSTYLE);
        }
    }
    {
        const TargetScope target(m_window);
        // The overlay is placed on the control's rectangle and copies its Hide value on every
        // call, so moves and hiding follow at each refresh.
        SetControlPosition(overlay, number(control, Prop::Xpos), number(control, Prop::Ypos),
                           number(control, Prop::Width), number(control, Prop::Height));
    }
    setProperty(overlay, Prop::Hide, property(control, Prop::Hide));
}

QString HyperlinkManager::FormatLink(const QString& url, const QString& /*text*/, LONG style)
{
    const QString target = ClipView(url).toString();
    QString prefix;
    QString suffix;
    // An input that already holds an anchor is returned clipped and unchanged.
    if (style == 0) {
        if (url.contains(QLatin1String("<a href="))) {
            return target;
        }
        const bool quoted = url.startsWith(u'"');
        prefix = quoted ? QStringLiteral("<a href=") : QStringLiteral("<a href=\"");
        suffix = quoted ? QStringLiteral(">") : QStringLiteral("\">");
    } else if (style == 1) {
        prefix = suffix = QStringLiteral("\"");
    }
    QString body;
    if (url.contains(u'@')) {
        body = url.contains(QLatin1String("mailto:")) ? target : QStringLiteral("mailto:") + target;
    } else {
        body = url.contains(QLatin1String("http://")) ? target : QStringLiteral("http://") + target;
    }
    return prefix + body.left(1023) + suffix;
}

void HyperlinkManager::RefreshItem(int control)
{
    if (!ITEMQ) {
        return;
    }
    // Control 0 refreshes every link in queue order, loading each into the buffer first. The count
    // is read once, before the loop.
    if (control == 0) {
        const int count = ITEMQ->QueueCount();
        for (int position = 1; position <= count; ++position) {
            ITEMQ->GetQueueEntry(position);
            refreshOneItem();
        }
        return;
    }
    {
        const TargetScope target(m_window);
        // The control is redisplayed even when it has no link. Only a found record is refreshed.
        DisplayControls(control);
    }
    if (findByControl(control) == 0) {
        refreshOneItem();
    }
}

int HyperlinkManager::findByControl(int control)
{
    // The key is written into the buffer before the lookup. An answer of 0 means found, and the
    // buffer then holds the record.
    link().CONTROL = control;
    return ITEMQ->GetQueueByKey(&LinkItem::CONTROL);
}

void HyperlinkManager::refreshOneItem()
{
    // Buttons, items, lists, combos and texts are not touched by a refresh.
    switch (readType(link().CONTROL)) {
    case ButtonControl:
    case ItemControl:
    case ListControl:
    case ComboControl:
    case TextControl:
        return;
    case EntryControl:
        // An entry's target is whatever text it currently shows.
        link().URL = property(link().CONTROL, Prop::ScreenText);
        verifyItemURL();
        return;
    default:
        verifyItemURL();
        return;
    }
}

void HyperlinkManager::verifyItemURL()
{
    // With CHECKURLS set, a link stays active only if GetOpenProgram finds a registered program.
    // The result is written back to the queue.
    if (CHECKURLS != 0 && TVMODTEMPTYPE != ListControl) {
        link().ACTIVE = GetOpenProgram(link().URL.text());
        if (link().ACTIVE == 0) {
            DebugLog(QStringLiteral("Failed Reg Check on: ") + link().URL.clipped());
        }
        ITEMQ->PutQueueEntry();
    }
    // No firstTime here, so a region or overlay only switches its cursor and disabled state.
    SetControlProperties(link().CONTROL);
}

void HyperlinkManager::SetURL(int control, std::optional<QString> url)
{
    // List links have no URL of their own, so they are skipped.
    if (!ITEMQ || readType(control) == ListControl) {
        return;
    }
    // The lookup runs on a queue sorted by control and then column.
    ITEMQ->SortQueueByFields(&LinkItem::CONTROL, &LinkItem::COLUMN);
    if (findByControl(control) != 0) {
        return;
    }
    const QString wanted = url ? ClipView(*url).toString() : QString();
    // An unchanged URL causes no write and no refresh. A missing url stores an empty one, and
    // RefreshItem then re-verifies the link.
    if (link().URL == wanted) {
        return;
    }
    link().URL = wanted;
    ITEMQ->PutQueueEntry();
    RefreshItem(control);
}

BYTE HyperlinkManager::SetActive(int control, BYTE flag)
{
    if (!ITEMQ || findByControl(control) != 0) {
        return 0;
    }
    // The flag is written only when it differs, but the answer is 1 either way.
    if (link().ACTIVE != flag) {
        link().ACTIVE = flag;
        ITEMQ->PutQueueEntry();
    }
    return 1;
}
