// How links react to the window's events: hover on and off, launching, and following the mouse on
// the tracking event.

#include "desktop/hyperlinkmanager.h"
#include "desktop/targetscope.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"

namespace {

// Controls of these types receive mouse events themselves; any other control is hit-tested through
// its overlay region at control + RegionOffset.
bool hasOwnMouseEvents(LONG type)
{
    return type == EntryControl || type == ComboControl || type == TextControl || type == RegionControl ||
           type == ButtonControl || type == ItemControl;
}

} // namespace

// Does nothing here. trackLink calls it with the old row when the hover leaves a styled list
// link's row, and with the new row and STYLE + 1 when the hover enters a row.
void HyperlinkManager::ItemLeft(int /*control*/, LONG /*column*/, LONG /*row*/, LONG /*style*/) {}

QString HyperlinkManager::GetListCellURL(int /*control*/, const QString& /*column*/, std::optional<QString> /*text1*/,
                                         std::optional<QString> /*text2*/)
{
    // With an empty answer, launchItem finds no target for a list link and runs nothing.
    return {};
}

void HyperlinkManager::TakeEvent()
{
    // Without a link queue the event is ignored entirely, including the mouse tracking.
    if (!ITEMQ) {
        return;
    }
    const int event = CurrentEvent();
    int control = EventControl();
    // The link of a control found by its number, else any link whose control is the event's.
    auto react = [&](int linked) {
        // When a link is found for the control, only that link reacts; otherwise each link whose
        // CONTROL equals the event's control reacts.
        if (findByControl(linked) == 0) {
            reactToEvent(control, event);
        } else {
            reactToEachItem(control, event);
        }
    };
    switch (readType(control)) {
    case RegionControl:
        // An overlay region stands for the control below it.
        if (control > RegionOffset) {
            control -= RegionOffset;
        }
        react(control);
        break;
    case ItemControl:
    case ButtonControl:
    case EntryControl:
    case ComboControl:
    case TextControl:
        react(control);
        break;
    case ListControl: {
        // On acceptance in a list, the controls are redisplayed with the manager's window as the
        // target; the scope restores the previous target before RefreshItem runs.
        if (event == Event::Accepted) {
            {
                const TargetScope target(m_window);
                DisplayControls();
            }
            RefreshItem(0);
        }
        // A list link is chosen by the column under the mouse-up; when no link exists for that
        // column, nothing reacts.
        const LONG column = number(control, Prop::MouseUpField);
        link().CONTROL = control;
        link().COLUMN = column;
        const int error = ITEMQ->GetQueueByKey(&LinkItem::CONTROL, &LinkItem::COLUMN);
        // The /TVDebugList switch logs each lookup and whether it failed.
        if (CommandLineSwitch(QStringLiteral("/TVDebugList"))) {
            DebugLog(QStringLiteral("UpField: %1 error: %2")
                         .arg(column)
                         .arg(error == 0 ? QString() : QStringLiteral("entry not found")));
        }
        if (error == 0) {
            reactToEvent(control, event);
        }
        break;
    }
    default:
        // Any other control reacts only when its number lies above RegionOffset, meaning it is an
        // overlay region.
        if (control > RegionOffset) {
            react(control - RegionOffset);
        }
        break;
    }
    if (event == Event::Selected) {
        // This is updated after the reaction, so reactToEvent still compares against the previous
        // selection and can tell a first click apart.
        LASTFIELDSELECTED = EventControl();
    }
    if (event == Event::Sized) {
        RefreshItem(0);
    }
    // TrackMouse runs after every event, but it acts only on the tracking event.
    TrackMouse();
}

void HyperlinkManager::reactToEachItem(int eventControl, int event)
{
    // Each GetQueueEntry loads the link buffer that reactToEvent reads.
    const int count = ITEMQ->QueueCount();
    for (int position = 1; position <= count; ++position) {
        ITEMQ->GetQueueEntry(position);
        if (link().CONTROL == eventControl) {
            reactToEvent(eventControl, event);
        }
    }
}

void HyperlinkManager::reactToEvent(int eventControl, int event)
{
    LONG type = readType(link().CONTROL);
    // An entry with URL checking on, whose screen text differs from its stored URL, is refreshed
    // first and its type read again.
    if (type == EntryControl && CHECKURLS != 0 && link().URL.clipped() != property(link().CONTROL, Prop::ScreenText)) {
        // The entry's text is its target: take it and verify it again.
        RefreshItem(link().CONTROL);
        type = readType(link().CONTROL);
    }
    LinkItem& item = link();
    DebugLog(QStringLiteral("In TakeEvent: Ctrl: %1(%2) Event: %3 UseEvent: %4 LastSel: %5")
                 .arg(eventControl)
                 .arg(item.CONTROL)
                 .arg(event)
                 .arg(item.USEEVENT)
                 .arg(LASTFIELDSELECTED));
    // Inactive links and null events do nothing.
    if (item.ACTIVE == 0 || event == Event::Null) {
        return;
    }
    switch (event) {
    case Event::MouseIn:
    case Event::MouseMove:
        // A bright string link records its normal font colour on its first hover, while NORMAL is
        // still below 1.
        if (item.BRIGHT > 0 && (type == SmartStringControl || type == StringControl) && item.WORKING == 0 &&
            item.NORMAL < 1) {
            item.NORMAL = number(item.CONTROL, Prop::FontColor);
            ITEMQ->PutQueueEntry();
        }
        // Hover starts only once: WORKING is set to 1, stored, and the control refreshed. List
        // links use WORKING for the hovered row instead (see trackLink).
        if (type != ListControl && item.WORKING == 0) {
            item.WORKING = 1;
            ITEMQ->PutQueueEntry();
            RefreshItem(item.CONTROL);
        }
        return;
    case Event::MouseOut:
        if (type != ListControl) {
            item.WORKING = 0;
            ITEMQ->PutQueueEntry();
            RefreshItem(item.CONTROL);
        }
        return;
    case Event::Accepted:
        // The window's accept-all pass accepts every control: no link opens then.
        if (number(0, Prop::AcceptAll) == 0 && (item.USEEVENT == 0 || item.USEEVENT == 1)) {
            launchItem();
        }
        return;
    default:
        // Any other event opens the link only when it is the link's chosen event.
        if (event != item.USEEVENT) {
            return;
        }
        // The first click on an entry without focus only gives it the focus.
        if (LASTFIELDSELECTED != eventControl && item.USESTDACTION == 1) {
            const TargetScope target(m_window);
            SelectControl(eventControl);
        } else {
            launchItem();
        }
        return;
    }
}

void HyperlinkManager::launchItem()
{
    const LinkItem& item = link();
    QString target;
    const LONG type = readType(item.CONTROL);
    // An entry's screen text is used even when the link has a stored URL.
    if (type == EntryControl) {
        target = property(item.CONTROL, Prop::ScreenText);
    } else if (type == ListControl) {
        // A list cell opens only when the mouse-up was on the link's own column.
        if (number(item.CONTROL, Prop::MouseUpField) == item.COLUMN) {
            target = GetListCellURL(item.CONTROL, QString::number(item.COLUMN));
        }
    } else if (!item.URL.isBlank()) {
        target = item.URL.text();
    } else if (type == SmartStringControl || type == StringControl || type == ComboControl) {
        target = property(item.CONTROL, Prop::ScreenText);
    } else {
        target = property(item.CONTROL, Prop::Text);
    }
    URLTORUN = ClipView(target).toString();
    // A target that is blank after clipping runs nothing.
    if (!URLTORUN.isBlank()) {
        RunURL(item.CONTROL, 0);
    }
}

void HyperlinkManager::TrackMouse()
{
    // Without a tracking event there is nothing to track on.
    if (!ITEMQ || HANDCURSOR == 0 || CurrentEvent() != HANDCURSOR) {
        return;
    }
    const int mouseX = EventMouseX();
    const int mouseY = EventMouseY();
    bool handSet = false;
    // Holds the last list link seen with a non-empty cursor; its cursor is cleared only when no
    // list link took the hand cursor on this pass.
    int listToClear = 0;
    const int count = ITEMQ->QueueCount();
    for (int position = 1; position <= count; ++position) {
        ITEMQ->GetQueueEntry(position);
        trackLink(mouseX, mouseY, handSet, listToClear);
    }
    if (!handSet && listToClear != 0) {
        setProperty(listToClear, Prop::Cursor, QString());
    }
}

void HyperlinkManager::trackLink(int mouseX, int mouseY, bool& handSet, int& listToClear)
{
    // The position is kept so setWorking can reload this entry after the hooks have read others.
    const int position = ITEMQ->currentPosition();
    LinkItem& item = link();
    const LONG type = readType(item.CONTROL);
    if (type != ListControl) {
        // A control that is not a list is checked only while it is hovered.
        if (item.WORKING == 0) {
            return;
        }
        const int tested = hasOwnMouseEvents(type) ? item.CONTROL : item.CONTROL + RegionOffset;
        const LONG x = number(tested, Prop::Xpos);
        const LONG y = number(tested, Prop::Ypos);
        // The edges count as inside. The hover ends when the posted MouseOut comes back.
        if (mouseX < x || mouseX > x + number(tested, Prop::Width) || mouseY < y ||
            mouseY > y + number(tested, Prop::Height)) {
            QueueEvent(Event::MouseOut, tested);
        }
        return;
    }
    const LONG column = number(item.CONTROL, Prop::MouseDownField);
    // The hand cursor is shown only over the link's column, at mouse-down zone 0, for a link that
    // asks for it; it is set only when it differs, to avoid setting it again on every move.
    if (column == item.COLUMN && number(item.CONTROL, Prop::MouseDownZone) == 0 && item.HANDCURSOR != 0) {
        if (property(item.CONTROL, Prop::Cursor) != handCursor()) {
            setProperty(item.CONTROL, Prop::Cursor, handCursor());
        }
        handSet = true;
    } else if (!property(item.CONTROL, Prop::Cursor).isEmpty()) {
        listToClear = item.CONTROL;
    }
    // A list link with STYLE 0 does no row tracking.
    if (item.STYLE == 0) {
        return;
    }
    const LONG x = number(item.CONTROL, Prop::Xpos);
    const LONG width = number(item.CONTROL, Prop::Width);
    const LONG row = number(item.CONTROL, Prop::MouseDownRow);
    // Unlike the check for other controls, both horizontal edges count as outside here. Leaving
    // the column clears the hovered row only if a row was set.
    if (column != item.COLUMN || mouseX >= x + width || mouseX <= x) {
        if (item.WORKING != 0) {
            // A copy is passed because the hook may reload the link buffer.
            const LinkItem left = item;
            ItemLeft(left.CONTROL, left.COLUMN, left.WORKING, left.STYLE);
            setWorking(position, 0);
        }
        return;
    }
    // Staying on the same row changes nothing.
    if (row == item.WORKING) {
        return;
    }
    const LinkItem moved = item;
    ItemLeft(moved.CONTROL, moved.COLUMN, moved.WORKING, moved.STYLE);
    // The new row is announced with STYLE + 1; the row just left is announced with the plain
    // STYLE.
    ItemLeft(moved.CONTROL, moved.COLUMN, row, moved.STYLE + 1);
    setWorking(position, row);
}

// The hooks may have read other links meanwhile.
void HyperlinkManager::setWorking(int position, LONG row)
{
    // The entry is reloaded at its saved position before writing, so the hover row is never stored
    // into another link.
    ITEMQ->GetQueueEntry(position);
    link().WORKING = row;
    ITEMQ->PutQueueEntry();
}
