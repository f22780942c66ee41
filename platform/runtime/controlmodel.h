#pragma once
// One control of a window model (control 0 is the window itself). Guarded by the model mutex.

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// What a list cell shows beside its text: an icon (a number into the list's IconList, 0: none) and the
// tree level the row is indented by.
struct ListCellMark
{
    int icon = 0;
    int level = 0;
    bool operator==(const ListCellMark&) const = default;
};

struct ControlModel
{
    int number = 0;
    int type = 0;
    int parent = 0;
    QString label;
    int x = 0, y = 0, width = 0, height = 0; // pixels
    std::map<int, QString> properties;
    std::map<std::pair<int, int>, QString> indexed; // (property, index)
    std::vector<QStringList> rows;                  // list and combo: the rows as shown, one text per column
    std::vector<std::vector<ListCellMark>> marks;   // per row and column; empty when no column has any
    int pointerX = 0, pointerY = 0;                 // window: where the pointer was last seen, in pixels
};
