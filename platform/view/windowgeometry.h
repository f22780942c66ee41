#pragma once
// Where a window lies and how big it is, kept in step with the model: the controls' places in pixels,
// the client area's size (fixed, or growing from the size it opened with), the frame's size around its
// bars, the first place on the screen, the minimised and maximised states; and the size the user gives a
// window and the place it lies at, told to the model. GUI thread only.

#include <QRect>
#include <QSize>
#include <map>

class ViewWindow;

class WindowGeometry
{
public:
    explicit WindowGeometry(ViewWindow& window);

    QRect controlRect(int control) const; // pixels on the client area
    QSize modelClientSize() const;        // the window's size as the model holds it, in pixels
    // A message box's controls lie where the view laid them out, not where the model says.
    void setLaidOut(std::map<int, QRect> places) { m_laidOut = std::move(places); }
    bool isLaidOut() const { return !m_laidOut.empty(); }

    // The opening window's size and place.
    void place();
    void applyClientSize(bool opening = true);
    void applyMinimumSize();
    void applyWindowState();
    // The client area was resized: a size the user gave goes to the model.
    void clientResized();
    // The window lies somewhere else on the screen, where the desktop placed it or the user moved it:
    // the model learns the place, so that a place saved when it closes is where it was seen.
    void moved();

private:
    ViewWindow& m_window;
    std::map<int, QRect> m_laidOut;
};
