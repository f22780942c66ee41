#pragma once
// What a user does to the windows, for the view and the virtual user alike. Each call changes what the
// control shows at once and queues the resulting events for the thread that owns the window; it never
// waits for that thread. A window whose thread runs another window's loop above it (a called window, a
// message box) is inactive and refuses input, as do missing, hidden and disabled controls.

#include <QString>
#include <cstdint>
#include <vector>

struct InputResult
{
    bool ok = true;
    QString reason; // why the input was refused
    explicit operator bool() const { return ok; }
    static InputResult refused(const QString& why) { return {false, why}; }
};

// The part of a list under the pointer.
enum class ListZone
{
    Text = 0,   // a cell's text: where a link may show its hand cursor
    Cell = 1,   // a cell, beside its text
    Header = 2, // the column headers
    Empty = 3,  // below the last row
};

struct ListPoint
{
    int row = 0;    // 1-based; 0 when none
    int column = 0; // 1-based; 0 when none
    ListZone zone = ListZone::Text;
};

class UserInput
{
public:
    static bool isActive(int window);

    // Typing: the control's screen text becomes `text`; the variable follows when the control is accepted.
    static InputResult type(int window, int control, const QString& text);
    // Enter in an entry, focus leaving it, a button pressed, a menu or toolbar item chosen, a region clicked.
    static InputResult accept(int window, int control);
    // A key pressed in the focused control; text: the characters it typed, if any.
    static InputResult pressKey(int window, int key, const QString& text = {});
    static InputResult focus(int window, int control);
    static InputResult selectRow(int window, int control, int row);
    static InputResult selectTab(int window, int tab);
    static InputResult selectRadio(int window, int radio);
    static InputResult tick(int window, int checkBox, bool on);
    static InputResult closeWindow(int window); // the close box
    // The desktop gave the window the focus or took it away (GainFocus / LoseFocus). Delivered even to an
    // inactive window, when its loop next runs.
    static InputResult windowFocus(int window, bool gained);
    // The window's size or place changed on the screen (the user, the desktop or the view did it). Kept
    // for every open window, active or not: a resize queues Sized for its thread; a move queues nothing,
    // the position is read when needed.
    // normalState: the window lies neither maximised nor minimised (WindowModel::setPixelSize).
    static InputResult resize(int window, int widthPixels, int heightPixels, bool normalState = true);
    static InputResult move(int window, int xPixels, int yPixels);
    static InputResult maximize(int window);
    static InputResult iconize(int window);
    static InputResult restore(int window);
    // Mouse over a control (event MouseIn/MouseMove/MouseOut/MouseDown/MouseUp), pixels in the window.
    // The event carries its own place; where the pointer is for later events is pointer()'s to say.
    static InputResult mouse(int window, int control, int event, int x, int y);
    // Mouse over a list: the row and column under the pointer (0: none) and the zone (ListZone) go into
    // the list's mouse properties first; a MouseUp also sets the column where the button went up. Event 0:
    // the pointer only moved, no event is posted.
    static InputResult mouse(int window, int list, int event, int x, int y, const ListPoint& at);
    // Where the pointer is over the window, in pixels, without an event: each later event that has no
    // place of its own (a timer's, a key's, ...) carries it.
    static InputResult pointer(int window, int x, int y);

    // Per thread, the stamp of the latest input it has not yet handled and told as idle (ViewObserver::
    // threadIdle); a view that heard of an idle stamp this large from it has shown all the input led to.
    // A started thread owes its start until it first waits for input: its window is the answer.
    struct Awaited
    {
        int thread = 0;
        std::uint64_t stamp = 0;
    };
    static std::vector<Awaited> pendingInput();
    // Whether the program is opening a window in answer to input: a thread that has not yet told the input
    // it took as idle built a window and has not waited for input since, or it is a started thread that has
    // not yet waited for input.
    static bool opensWindow();
    // Whether a list of the thread shows only the rows read so far (ListShownInPart): keys held for it
    // wait until it is idle, however long that takes.
    static bool showsListInPart(int thread);
};
