#pragma once
// A radio of an option. The option's value, not the toolkit, decides which radio shows as chosen, so
// the radios are not exclusive among themselves; yet a person meets them as radios: a click anywhere
// in the radio's box chooses it, and pressing the chosen radio again (a click, Space) leaves it
// chosen, never the group without a choice.

#include "platform/view/wholeboxbutton.h"

#include <QRadioButton>

class OptionRadio : public WholeBoxButton<QRadioButton>
{
public:
    explicit OptionRadio(QWidget* parent);

protected:
    void nextCheckState() override;
};
