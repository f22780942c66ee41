#pragma once
// JPEG pictures through the libjpeg 6b interface, so that a window that asks for a 256-colour palette
// gets the decoder's own two-pass colour quantisation, as the themes were designed for.

#include <QByteArray>
#include <QImage>
#include <QString>

class JpegDecoder
{
public:
    // No picture the program shows needs more: a header that claims more (a few hundred bytes can
    // claim gigabytes) is refused before anything is allocated for it.
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

    static bool looksLikeJpeg(const QByteArray& data);
    // A null image, with the reason in *error, when the data is no JPEG the decoder can read or
    // claims more than MaxPixels.
    // paletteColours between 2 and 256 gives an indexed image of at most that many colours.
    static QImage decode(const QByteArray& data, int paletteColours = 0, QString* error = nullptr);
};
