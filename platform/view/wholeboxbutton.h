#pragma once
// A radio or a check box that takes a click anywhere in its box, as its window lays it out, not only
// on its mark and text: a click beside a short text ("Air", "Use Caps") chooses or ticks it instead
// of only moving the focus there.

#include <QWidget>

template <class Button>
class WholeBoxButton : public Button
{
public:
    explicit WholeBoxButton(QWidget* parent) : Button(parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
