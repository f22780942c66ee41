/*
 * A radio that a press only ever checks, never unchecks.
 */
#include "platform/view/optionradio.h"

OptionRadio::OptionRadio(QWidget* parent) : WholeBoxButton<QRadioButton>(parent)
{
    setAutoExclusive(false);
}

void OptionRadio::nextCheckState()
{
    setChecked(true);
}
