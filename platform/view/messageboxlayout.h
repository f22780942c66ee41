#pragma once
// A message box's text and buttons come without places: they are laid out as a desktop box looks, the
// icon left of the text and the buttons in a row below, right-aligned.

#include <QRect>
#include <map>

class ClientArea;
class WindowModel;

struct MessageBoxLayout
{
    std::map<int, QRect> places; // each control's place on the client area, in pixels
    int text = 0;                // the control that carries the text
};

// Places the box's controls, puts its icon on the client area and gives the client area its size.
MessageBoxLayout LayOutMessageBox(const WindowModel& model, ClientArea& client);
