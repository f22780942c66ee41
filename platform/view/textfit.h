#pragma once
// Keeps a control's text whole in the place the window's design gives it. Places scale with the
// window's font, but texts do not scale exactly with it (nor does a control's own larger font, nor a
// check box's mark): a text that would be cut off or run under its neighbour is set a little smaller,
// down to three fifths of its size, rather than overflow.

class QFont;
class QWidget;

// Gives a label, button, check box, radio or group the designed font, or the largest smaller one
// whose text fits into width pixels.
void FitText(QWidget& widget, const QFont& designed, int width);
