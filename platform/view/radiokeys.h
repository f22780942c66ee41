#pragma once
// The arrow keys on a radio: Down and Right go to the next radio of its group and choose it, Up and
// Left to the one before, as the group's reading order says (see RadioGroup).

#include <QObject>

class ViewWindow;

class RadioKeys : public QObject
{
public:
    RadioKeys(ViewWindow& owner, int radio, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ViewWindow& m_owner;
    int m_radio;
};
