#include "platform/view/optionradio.h"

OptionRadio::OptionRadio(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
}

bool OptionRadio::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void OptionRadio::nextCheckState()
{
    setChecked(true);
}
