#pragma once
// One control of a window model (control 0 is the window itself). Guarded by the model mutex.

#include "platform/runtime/listrows.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct ControlModel
{
    int number = 0;
    int type = 0;
    int parent = 0;
    QString label;
    int x = 0, y = 0, width = 0, height = 0; // pixels
    std::map<int, QString> properties;
    std::map<std::pair<int, int>, QString> indexed; // (property, index)
    std::shared_ptr<const ListRows> rows;           // list and combo: the rows as shown; null: none
    int pointerX = 0, pointerY = 0;                 // window: where the pointer was last seen, in pixels
};
