#pragma once
// The hidden header that places a flat list's rows. All its rows are one height, which lets it keep room
// for rows added at the top of a long list.

#include <QHeaderView>

class RowsHeader : public QHeaderView
{
public:
    explicit RowsHeader(QWidget* parent = nullptr);

    // Called once the rows are in place after a reset. Qt keeps a header's sections in one array that
    // grows at its end: the first row added at the top of a long list would copy all of it into new
    // memory (about 5 ms at a million rows). One section added at the top and the surplus dropped at the
    // end, once each time the list has grown, leaves the array room at its top.
    void keepRoomAtTop();

private:
    int m_roomFor = 0; // the most rows room was made for
};
