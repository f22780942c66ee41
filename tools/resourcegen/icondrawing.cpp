/*
 * Draws the resource generator's icons and cursors as QPainter vector shapes in a 32 by 32 unit
 * square, and lists which resource path each drawing fills. renderPicture sets up a transparent
 * image and scales the painter from 32 units to the requested pixel size, so one drawing serves
 * every size. Composite drawings reuse smaller ones under save, translate or scale and restore, so
 * the inner drawing keeps its own coordinates. shape() sets both pen and brush on each call, so
 * code that then calls drawRect, drawEllipse or drawLine directly sets its own pen or brush first.
 */
#include "icondrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor outline(40, 40, 48);

// The gradient runs along y only, so it colours a shape the same at any x; `from` lies at `top`,
// `to` at `bottom`.
QLinearGradient vertical(double top, double bottom, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Round caps and joins keep corners and line ends smooth. The pen and brush stay set on the
// painter after the call.
void shape(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& line, double width = 1.6)
{
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// Uses one radius for both corners' axes, in the same units as the rectangle.
QPainterPath roundedRect(double x, double y, double w, double h, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

// Closing the subpath makes the stroke also draw the edge from the last point back to the first.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// A solid arrow along +x from the origin, length and head given.
void arrow(QPainter& p, QPointF from, double angle, double length, const QColor& colour)
{
    // save/restore keeps the translation and rotation from reaching later drawing.
    p.save();
    p.translate(from);
    p.rotate(angle);
    // The head takes 45% of the length: for length 15 the shaft ends at 8.25. The shaft is 4.4
    // units thick and the head 12 units wide.
    const double head = length * 0.45;
    shape(p,
          polygon({{0, -2.2},
                   {length - head, -2.2},
                   {length - head, -6},
                   {length, 0},
                   {length - head, 6},
                   {length - head, 2.2},
                   {0, 2.2}}),
          colour, colour.darker(160), 1.2);
    p.restore();
}

void padlock(QPainter& p)
{
    QPainterPath shackle;
    shackle.moveTo(10, 15);
    shackle.lineTo(10, 10);
    // Starts at the left of the rectangle and sweeps -180 degrees over the top to its right side,
    // forming the shackle's bow.
    shackle.arcTo(QRectF(10, 3, 12, 13), 180, -180);
    shackle.lineTo(22, 15);
    p.setBrush(Qt::NoBrush);
    // The shackle is stroked twice, thick and dark then thin and light, giving a light bar with a
    // dark rim. Flat caps leave square ends, and the body drawn next covers them.
    p.setPen(QPen(QColor(70, 74, 84), 5.2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    p.setPen(QPen(QColor(200, 204, 212), 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    shape(p, roundedRect(5, 14, 22, 16, 3), vertical(14, 30, QColor(250, 222, 120), QColor(196, 142, 36)),
          QColor(120, 84, 16));
    // The keyhole is a circle and a slot drawn with no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(QPointF(16, 20.5), 2.6, 2.6);
    p.drawRect(QRectF(15, 21, 2, 5.5));
}

void shieldWithLock(QPainter& p)
{
    QPainterPath shield;
    shield.moveTo(16, 1.5);
    shield.lineTo(28, 6);
    shield.lineTo(28, 15);
    shield.cubicTo(28, 22, 23, 27, 16, 30.5);
    shield.cubicTo(9, 27, 4, 22, 4, 15);
    shield.lineTo(4, 6);
    shield.closeSubpath();
    shape(p, shield, vertical(1, 31, QColor(92, 152, 224), QColor(24, 70, 140)), QColor(16, 48, 100));
    // Scaling by 0.53 after moving by (7.5, 7) puts the padlock body, x 5 to 27, at about 10.2 to
    // 21.8, centred near x 16 on the shield.
    p.save();
    p.translate(7.5, 7);
    p.scale(0.53, 0.53);
    padlock(p);
    p.restore();
}

// A key lying along +x: the bow at the origin.
void key(QPainter& p, QPointF at, double angle, const QColor& metal)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), 6, 6);
    // The bow circle, the shank and two teeth are united into one outline, so the stroke follows
    // only the outer edge.
    body = body.united(roundedRect(4, -1.8, 19, 3.6, 1));
    body = body.united(polygon({{16, 1}, {16, 5.5}, {18.5, 5.5}, {18.5, 1}}));
    body = body.united(polygon({{20, 1}, {20, 4.5}, {22.5, 4.5}, {22.5, 1}}));
    QPainterPath hole;
    hole.addEllipse(QPointF(-1.5, 0), 2.1, 2.1);
    // The shine's centre lies up and to the left of the bow, so the highlight stays on the same
    // side of the key at any rotation.
    QRadialGradient shine(-2, -3, 9);
    shine.setColorAt(0, metal.lighter(150));
    shine.setColorAt(1, metal);
    // Subtracting the hole leaves it transparent, so whatever lies behind shows through.
    shape(p, body.subtracted(hole), shine, metal.darker(220), 1.3);
    p.restore();
}

void twoKeys(QPainter& p)
{
    key(p, {7.5, 8}, 42, QColor(212, 170, 60));
    key(p, {8, 23}, -22, QColor(170, 176, 188));
}

void keysOnCard(QPainter& p)
{
    shape(p, roundedRect(10, 2, 19, 25, 1.5), QColor(252, 252, 248), QColor(110, 110, 120), 1.3);
    p.setPen(QPen(QColor(150, 170, 200), 1.4));
    // Draws lines at y 8, 12, 16 and 20; the loop stops before 24.
    for (double y = 8; y < 24; y += 4) {
        p.drawLine(QPointF(14, y), QPointF(26, y));
    }
    key(p, {7, 15}, 30, QColor(212, 170, 60));
}

void diskette(QPainter& p)
{
    shape(p, polygon({{4, 3}, {25, 3}, {29, 7}, {29, 29}, {4, 29}}),
          vertical(3, 29, QColor(70, 110, 200), QColor(30, 60, 140)), QColor(18, 36, 90));
    shape(p, roundedRect(9, 3.5, 14, 9, 0.8), QColor(200, 204, 212), QColor(90, 94, 104), 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 54, 64));
    p.drawRect(QRectF(18, 5, 3, 6));
    shape(p, roundedRect(8, 17, 17, 11, 1), QColor(250, 250, 246), QColor(150, 150, 160), 1.0);
    p.setPen(QPen(QColor(160, 170, 190), 1.2));
    p.drawLine(QPointF(10.5, 21), QPointF(22.5, 21));
    p.drawLine(QPointF(10.5, 24.5), QPointF(22.5, 24.5));
}

void backup(QPainter& p)
{
    p.save();
    // The diskette shrunk to 0.85 spans about 27 units, moved down 4 to leave room for the arrow
    // above it.
    p.translate(0, 4);
    p.scale(0.85, 0.85);
    diskette(p);
    p.restore();
    // A 90 degree rotation turns the arrow down: from (18, 3), length 15, its tip lands at (18,
    // 18).
    arrow(p, {18, 3}, 90, 15, QColor(60, 170, 70));
}

// `top` moves the whole disk up or down: it spans top to top + 15, so a top of 8 centres it, and a
// top of 2 leaves room below for the network cable.
void hardDisk(QPainter& p, double top)
{
    shape(p, polygon({{3, top + 6}, {9, top}, {29, top}, {29, top + 2}, {23, top + 8}, {3, top + 8}}),
          QColor(220, 222, 228), QColor(80, 84, 94), 1.2);
    shape(p, roundedRect(3, top + 6, 22, 9, 1),
          vertical(top + 6, top + 15, QColor(200, 204, 212), QColor(130, 134, 146)), QColor(70, 74, 84), 1.3);
    shape(p, polygon({{25, top + 7}, {29, top + 2}, {29, top + 10}, {25, top + 15}}), QColor(150, 154, 166),
          QColor(70, 74, 84), 1.2);
    p.setPen(QPen(QColor(80, 84, 94), 1.2));
    p.drawLine(QPointF(6, top + 11), QPointF(16, top + 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 220, 80));
    p.drawEllipse(QPointF(21, top + 11), 1.6, 1.6);
}

void fixedDisk(QPainter& p)
{
    // With a top of 8 the disk spans y 8 to 23, centred in the 32-unit square.
    hardDisk(p, 8);
}

void networkDisk(QPainter& p)
{
    hardDisk(p, 2);
    p.setPen(QPen(QColor(40, 44, 54), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(14, 17), QPointF(14, 26));
    p.drawLine(QPointF(3, 26), QPointF(29, 26));
    shape(p, roundedRect(10.5, 23, 7, 6, 1), QColor(90, 150, 220), QColor(30, 60, 120), 1.2);
}

void compactDisc(QPainter& p)
{
    // The stops at 0, 0.5 and 1 share one colour, so the conical gradient has no visible seam
    // where it wraps around.
    QConicalGradient rainbow(16, 16, 30);
    rainbow.setColorAt(0.00, QColor(230, 232, 240));
    rainbow.setColorAt(0.15, QColor(190, 220, 250));
    rainbow.setColorAt(0.30, QColor(235, 200, 240));
    rainbow.setColorAt(0.50, QColor(230, 232, 240));
    rainbow.setColorAt(0.65, QColor(250, 240, 190));
    rainbow.setColorAt(0.80, QColor(190, 240, 210));
    rainbow.setColorAt(1.00, QColor(230, 232, 240));
    QPainterPath disc;
    disc.addEllipse(QPointF(16, 16), 14, 14);
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 3, 3);
    shape(p, disc.subtracted(hole), rainbow, QColor(100, 104, 120), 1.4);
    p.setPen(QPen(QColor(160, 164, 180), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 6, 6);
}

void ramChip(QPainter& p)
{
    shape(p, roundedRect(2, 8, 28, 16, 1), vertical(8, 24, QColor(60, 150, 80), QColor(30, 100, 50)),
          QColor(20, 60, 30), 1.2);
    // Places three chips, at x 4.5, 13 and 21.5.
    for (double x = 4.5; x < 26; x += 8.5) {
        shape(p, roundedRect(x, 10.5, 6, 8, 0.6), QColor(40, 40, 46), QColor(20, 20, 24), 0.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 184, 70));
    // Draws eight pins, at x 4, 7, 10, up to 25.
    for (double x = 4; x < 28; x += 3) {
        p.drawRect(QRectF(x, 20.5, 1.8, 3.5));
    }
}

void closedFolder(QPainter& p)
{
    const QColor line(150, 110, 20);
    shape(p, polygon({{3, 7}, {12, 7}, {14.5, 10}, {29, 10}, {29, 27}, {3, 27}}),
          vertical(7, 27, QColor(252, 220, 120), QColor(226, 176, 50)), line);
    p.setPen(QPen(QColor(255, 240, 190), 1.2));
    p.drawLine(QPointF(4.5, 13), QPointF(27.5, 13));
}

void openFolder(QPainter& p)
{
    const QColor line(150, 110, 20);
    // The back panel is drawn first so the front panel drawn next overlaps it.
    shape(p, polygon({{3, 7}, {12, 7}, {14.5, 10}, {26, 10}, {26, 14}, {3, 27}}), QColor(214, 164, 46), line);
    shape(p, polygon({{8, 14}, {31, 14}, {26, 27}, {3, 27}}),
          vertical(14, 27, QColor(255, 232, 150), QColor(236, 190, 70)), line);
}

void folderChooser(QPainter& p)
{
    closedFolder(p);
    // A small box with a down-pointing triangle is drawn over the folder's lower right corner.
    shape(p, roundedRect(18, 18, 13, 13, 2), QColor(245, 245, 250), QColor(90, 94, 110), 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 34, 44));
    p.drawPolygon(QPolygonF({QPointF(20.5, 22), QPointF(28.5, 22), QPointF(24.5, 27.5)}));
}

void parentFolder(QPainter& p)
{
    openFolder(p);
    QPainterPath bend;
    bend.moveTo(26, 24);
    bend.lineTo(26, 14);
    bend.quadTo(26, 8, 20, 8);
    bend.lineTo(15, 8);
    p.setBrush(Qt::NoBrush);
    // The same two-pass stroke as the padlock's shackle. The arrowhead drawn last covers the
    // line's flat end at (15, 8).
    p.setPen(QPen(QColor(20, 90, 30), 5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(bend);
    p.setPen(QPen(QColor(70, 190, 80), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(bend);
    shape(p, polygon({{16, 2}, {16, 14}, {9, 8}}), QColor(70, 190, 80), QColor(20, 90, 30), 1.2);
}

void exitDoor(QPainter& p)
{
    shape(p, QPainterPath(roundedRect(4, 3, 16, 26, 0.5)), QColor(70, 60, 50), QColor(40, 30, 24), 1.4);
    shape(p, polygon({{4, 3}, {14, 6}, {14, 31}, {4, 29}}), vertical(3, 31, QColor(200, 140, 80), QColor(140, 84, 40)),
          QColor(80, 46, 20), 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 100));
    p.drawEllipse(QPointF(11.5, 17.5), 1.3, 1.3);
    // Points right from the door's middle: its tip lands at x 31.
    arrow(p, {15, 16}, 0, 16, QColor(220, 50, 40));
}

void helpMark(QPainter& p)
{
    QRadialGradient ball(12, 10, 18);
    ball.setColorAt(0, QColor(110, 170, 240));
    ball.setColorAt(1, QColor(24, 80, 170));
    QPainterPath circle;
    circle.addEllipse(QPointF(16, 16), 14, 14);
    shape(p, circle, ball, QColor(16, 50, 110), 1.4);
    QPainterPath mark;
    mark.moveTo(11.5, 12);
    // Sweeping -220 degrees from the left runs over the top and 40 degrees down the right side;
    // the curve then bends to the stem's foot at (16, 19).
    mark.arcTo(QRectF(11.5, 6.5, 9, 9), 180, -220);
    mark.quadTo(16, 15.5, 16, 19);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 24), 2.2, 2.2);
}

void page(QPainter& p, double x, double y)
{
    shape(p, polygon({{x, y}, {x + 12, y}, {x + 17, y + 5}, {x + 17, y + 21}, {x, y + 21}}), QColor(252, 252, 250),
          QColor(90, 94, 110), 1.3);
    p.setPen(QPen(QColor(140, 160, 200), 1.3));
    // Draws text lines at y + 8, 11.5, 15 and 18.5.
    for (double line = y + 8; line < y + 19; line += 3.5) {
        p.drawLine(QPointF(x + 3, line), QPointF(x + 14, line));
    }
}

void copyPages(QPainter& p)
{
    page(p, 3, 2);
    // The second page is drawn later, so it lies over the first.
    page(p, 12, 9);
}

void pasteBoard(QPainter& p)
{
    shape(p, roundedRect(3, 4, 20, 26, 2), vertical(4, 30, QColor(200, 150, 90), QColor(150, 100, 50)),
          QColor(90, 56, 20));
    shape(p, roundedRect(8, 2, 10, 6, 1.5), QColor(200, 204, 214), QColor(80, 84, 96), 1.2);
    page(p, 13, 10);
}

void pointingHand(QPainter& p)
{
    // The fingers, palm and thumb are united and then simplified, so the outline is stroked only
    // around the whole hand.
    QPainterPath hand = roundedRect(9, 1, 5.5, 18, 2.75);
    hand = hand.united(roundedRect(13.5, 10, 5, 9, 2.5));
    hand = hand.united(roundedRect(17.5, 11, 5, 9, 2.5));
    hand = hand.united(roundedRect(21.5, 12.5, 4.5, 8.5, 2.25));
    hand = hand.united(roundedRect(9, 16, 17, 13, 4));
    QPainterPath thumb = roundedRect(-3, -2.4, 10, 4.8, 2.4);
    // The thumb is built around the origin, so the -50 degree rotation turns it about its own
    // centre before it moves to (8, 20).
    thumb = QTransform().translate(8, 20).rotate(-50).map(thumb);
    hand = hand.united(thumb);
    shape(p, hand.simplified(), Qt::white, Qt::black, 1.5);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // The lines between the folded fingers.
    p.drawLine(QPointF(13.9, 12), QPointF(13.9, 17));
    p.drawLine(QPointF(17.8, 13), QPointF(17.8, 18));
    p.drawLine(QPointF(21.8, 14), QPointF(21.8, 19));
}

void pointerWithButton(QPainter& p)
{
    shape(p, roundedRect(14, 19, 16, 10, 2.5), vertical(19, 29, QColor(230, 236, 246), QColor(160, 176, 204)),
          QColor(50, 60, 90), 1.3);
    // The pointer is drawn after the button, so it lies over the button's corner.
    shape(p, polygon({{1.5, 1.5}, {1.5, 22}, {6.5, 17.5}, {10, 25.5}, {13.2, 24}, {9.8, 16.3}, {16.5, 16.3}}),
          Qt::white, Qt::black, 1.5);
}

} // namespace

QList<Picture> iconPictures()
{
    return {
        {"icons/secur08.ico", shieldWithLock}, {"icons/lock3-t.ico", padlock},      {"icons/keys2-t.ico", twoKeys},
        {"icons/keys2.ico", keysOnCard},       {"icons/backup2.ico", backup},       {"icons/exitx.ico", exitDoor},
        {"icons/dirpop.ico", folderChooser},   {"icons/dirprev.ico", parentFolder}, {"icons/smdsket.ico", diskette},
        {"icons/smdisk.ico", fixedDisk},       {"icons/smnetwrk.ico", networkDisk}, {"icons/smcd.ico", compactDisc},
        {"icons/smram.ico", ramChip},          {"icons/smopen.ico", openFolder},    {"icons/smclose.ico", closedFolder},
        {"icons/std/help.ico", helpMark},      {"icons/std/copy.ico", copyPages},   {"icons/std/paste.ico", pasteBoard},
    };
}

QList<Picture> cursorPictures()
{
    // Each cursor also carries a point: (11, 1) is the top of the raised finger drawn by
    // pointingHand, and (1, 1) is the arrow's tip in pointerWithButton.
    return {
        {"cursors/hand2.cur", pointingHand, QPoint(11, 1)},
        {"cursors/button.cur", pointerWithButton, QPoint(1, 1)},
    };
}

QImage renderPicture(Drawing draw, int size)
{
    // A freshly made QImage holds no defined pixels, so it is filled with transparent before
    // drawing.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit drawing space to `size` pixels: for size 16 the factor is 0.5, so the
    // drawing's (16, 16) lands on pixel (8, 8).
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    // Ending the painter finishes all drawing on the image before it is returned.
    painter.end();
    return image;
}
