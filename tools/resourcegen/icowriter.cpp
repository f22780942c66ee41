/*
 * Builds an ICO or CUR file in memory: a six-byte header, one sixteen-byte directory entry per
 * image, then the PNG bytes of each image in the same order, with all numbers little-endian. The
 * two public functions differ only in the header's type word and in what the middle two words of
 * each entry hold: planes and bit depth for icons, the hot spot for cursors. The PNGs are encoded
 * first because each entry needs its image's byte length and starting offset.
 */
#include "icowriter.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace {

enum class Kind : quint16
{
    Icon = 1,
    Cursor = 2
};

void putWord(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLong(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return data;
}

bool writeDirectory(const QString& path, const QList<QImage>& images, Kind kind, QPoint hotSpot)
{
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        pngs.append(pngOf(image));
    }
    QByteArray out;
    putWord(out, 0);
    putWord(out, static_cast<quint16>(kind));
    putWord(out, static_cast<quint16>(images.size()));
    // Image data starts right after the header and directory. With two images the first PNG starts
    // at 6 + 16 * 2 = 38, and the second starts at 38 plus the first PNG's length.
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    // The value 1 for an empty list only keeps the division defined, because the loop then never
    // runs.
    const int firstSize = images.isEmpty() ? 1 : images.first().width();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        // One byte cannot hold 256, so the format writes 0 for it.
        out.append(static_cast<char>(size >= 256 ? 0 : size));
        out.append(static_cast<char>(size >= 256 ? 0 : images[i].height()));
        out.append('\0'); // no palette
        out.append('\0');
        if (kind == Kind::Icon) {
            putWord(out, 1);  // planes
            putWord(out, 32); // bits per pixel
        } else {
            // The hot spot is scaled from the first image's width with integer division: (6, 2)
            // given for 32 pixels becomes (3, 1) at 16.
            putWord(out, static_cast<quint16>(hotSpot.x() * size / firstSize));
            putWord(out, static_cast<quint16>(hotSpot.y() * size / firstSize));
        }
        putLong(out, static_cast<quint32>(pngs[i].size()));
        putLong(out, offset);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs) {
        out.append(png);
    }
    QFile file(path);
    // Returns false when the file cannot be opened or not all bytes are written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

} // namespace

bool writeIconFile(const QString& path, const QList<QImage>& images)
{
    return writeDirectory(path, images, Kind::Icon, QPoint());
}

bool writeCursorFile(const QString& path, const QList<QImage>& images, QPoint hotSpot)
{
    return writeDirectory(path, images, Kind::Cursor, hotSpot);
}
