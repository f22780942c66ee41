#include "platform/view/rowsheader.h"

namespace {

// Below this many rows a copy costs nothing worth saving.
constexpr int LongList = 4096;

} // namespace

RowsHeader::RowsHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(1);
}

void RowsHeader::keepRoomAtTop()
{
    const int rows = count();
    if (rows < LongList || rows <= m_roomFor) {
        return;
    }
    m_roomFor = rows;
    sectionsInserted(QModelIndex(), 0, 0);
    // Back to the model's rows: the surplus goes from the end, and as every row is alike, the sections
    // stand as they stood.
    initializeSections();
}
