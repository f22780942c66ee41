#pragma once
// The program's own small pictures: icons and cursors, each drawn in a 32 x 32 box so that one
// drawing serves every size.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

class QPainter;

using Drawing = void (*)(QPainter&);

struct Picture
{
    QString file; // path below the resources folder, e.g. "icons/smdisk.ico"
    Drawing draw;
    QPoint hotSpot = {}; // cursors: in the 32 x 32 box
};

QList<Picture> iconPictures();
QList<Picture> cursorPictures();

// The drawing at size x size pixels, transparent around it.
QImage renderPicture(Drawing draw, int size);
