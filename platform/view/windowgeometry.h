#pragma once
// Where a window lies and how big it is, kept in step with the model: the controls' places in pixels,
// the program's place and size for the window whenever they arrive, kept where a person sees the whole
// window (the frame and windows of their own on the screen, a child inside the frame's visible client
// area, a new child beside the others or cascaded), the minimised and maximised states; and what the
// user and the desktop do to the window's place and size, told to the model. GUI thread only.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <map>
#include <vector>

class QEvent;
class QObject;
class QWidget;
class ViewWindow;

class WindowGeometry
{
public:
    explicit WindowGeometry(ViewWindow& window);

    static constexpr int PlaceAndSize = 0; // for changed(): the program set both as one
    static bool isGeometry(int property);  // the window's place or size

    QRect controlRect(int control) const; // pixels on the client area
    QSize modelClientSize() const;        // the window's size as the model holds it, in pixels
    // A message box's controls lie where the view laid them out, not where the model says.
    void setLaidOut(std::map<int, QRect> places) { m_laidOut = std::move(places); }
    bool isLaidOut() const { return !m_laidOut.empty(); }

    // The opening window's size and place; owner: the window it opens over, if any.
    void place(const QWidget* owner = nullptr);
    // The program set the window's place or size (or both: PlaceAndSize); placed: the model's pixels as
    // the program left them.
    void changed(int property, const QRect& placed);
    void applyMinimumSize();
    void applyWindowState();
    // The desktop's report of a state from before the one the view asked for: used up, and asked again.
    bool lateStateReport(QObject* watched, QEvent* event);
    // Moves and sizes the user or the desktop made go to the model; answers whether the event was one.
    bool watch(QObject* watched, QEvent* event);

private:
    void applyClientSize(const QSize& size);
    void placeChild(const QRect& placed, bool position, bool size, bool opening);
    void growFrameFor(const QSize& child); // the frame's client area made large enough, where the screen allows
    // besideOthers: the window opens, and goes beside another of its own that lies exactly at its place.
    void placeOnScreen(const QSize& topSize, const QPoint* at, bool besideOthers = false);
    QSize frameTopSize(const QSize& client) const; // the frame's window around an MDI area of this size
    QSize clientSize() const;                      // the client area's size now; empty once it is gone
    QSize modelMinimumSize() const;
    std::vector<QRect> otherChildren() const;
    std::vector<QRect> otherOwnWindows(const QMargins& margins) const;
    void reportPlace();
    void reportSize(const QWidget& area); // the frame's MDI area or a window's client area

    ViewWindow& m_window;
    std::map<int, QRect> m_laidOut;
    bool m_autoPlaced = false;       // a child placed by the view, not moved since by the user or the program
    std::vector<QPoint> m_ownPlaces; // where the view put it: the program setting one of them again moves nothing
    // A window of its own placed before the desktop told the size of its frame is kept on the screen
    // again once it tells.
    bool m_fitPending = false;
    QRect m_asked; // the place and size the view last gave a window of its own, when it gave both
    static constexpr int MostPlacesAgain = 3;
    int m_placesAgain = 0; // how often it may yet give that place again, where the desktop put it elsewhere
    // The minimised or maximised state the view asked the desktop for, until the desktop tells it has it.
    bool m_stateUntold = false;
    int m_stateAsked = 0;
    static constexpr int MostStateAsks = 3;
    int m_stateAsksLeft = 0; // how often it may yet ask again, where the desktop told of another state
};
