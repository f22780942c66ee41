/*
 * Turns a mouse-up on a list into the header column under the pointer. It takes the list's
 * position away from the event's and walks the column widths from left to right.
 */
#include "platform/framework/listheader.h"

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

namespace {

constexpr int HeaderHeight = 8; // window units

} // namespace

int ListColumnCount(int listControl)
{
    return int(ParseListFormat(GetProperty(listControl, Prop::Format)).size());
}

int HeaderColumnClicked(int listControl)
{
    // The mouse is placed in the window; the header is the top of the list.
    const int y = EventMouseY() - NumberFromText(GetProperty(listControl, Prop::Ypos));
    // Only the top HeaderHeight window units count as header: y 0 to 7 is a header click, and y 8
    // is on the rows.
    if (CurrentEvent() != Event::MouseUp || EventControl() != listControl || y < 0 || y >= HeaderHeight) {
        return 0;
    }
    const int x = EventMouseX() - NumberFromText(GetProperty(listControl, Prop::Xpos));
    const int count = ListColumnCount(listControl);
    int right = 0;
    for (int column = 1; column <= count; ++column) {
        right += NumberFromText(GetProperty(listControl, Prop::ColumnWidth, column));
        // Each column's right edge is the sum of the widths so far. With widths 40 and 30, x 45
        // gives column 2, and any x past the last edge still gives the last column.
        if (x < right || column == count) {
            return column;
        }
    }
    return 0;
}
