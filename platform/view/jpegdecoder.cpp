/*
 * Decodes JPEG bytes into a QImage through libjpeg, optionally quantised to an indexed palette.
 * decode checks the signature and sets up an ErrorManager whose errorExit longjmps back into
 * decodeInto. decodeInto then runs the libjpeg sequence: create, memory source, header, size and
 * colour-space checks, start, rows, finish, destroy. Each failure path destroys the decompressor
 * before returning false, and decode turns the message left in ErrorManager, if there is one, into
 * *error.
 */
#include "platform/view/jpegdecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// base must stay the first member, because libjpeg holds a pointer to it and errorExit casts that
// pointer back to the whole ErrorManager.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default would exit the process; jump back to the decoder instead.
void errorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Replaces libjpeg's output_message, so warnings are dropped rather than printed to stderr.
void silentMessage(j_common_ptr /*info*/) {}

// Kept free of C++ objects with destructors: longjmp skips them.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& data, int colours, QImage& image)
{
    // setjmp returns nonzero only when errorExit jumps back here after a libjpeg error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Widened to 64 bits so the product cannot overflow. 8192 x 8192 is exactly MaxPixels and
    // passes; 65536 x 65536 would wrap a 32-bit int, but here it is refused.
    if (qint64(info.image_width) * qint64(info.image_height) > JpegDecoder::MaxPixels) {
        std::snprintf(errors.message, sizeof errors.message, "picture of %u x %u pixels is too large", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // No message is written on this path, so decode reports "unsupported JPEG picture".
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    if (colours >= 2) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = colours;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&info);
    const bool indexed = info.quantize_colors;
    image = QImage(int(info.output_width), int(info.output_height),
                   indexed ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (indexed) {
        QList<QRgb> table;
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            table.append(qRgb(info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]));
        }
        image.setColorTable(table);
    }
    while (info.output_scanline < info.output_height) {
        // Reads one row at a time, straight into the image, because QImage pads each scan line and
        // its rows are not contiguous.
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool JpegDecoder::looksLikeJpeg(const QByteArray& data)
{
    return data.size() > 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

QImage JpegDecoder::decode(const QByteArray& data, int paletteColours, QString* error)
{
    if (!looksLikeJpeg(data)) {
        if (error) {
            *error = QStringLiteral("not a JPEG picture");
        }
        return {};
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = silentMessage;
    QImage image;
    // Values over 256 are clamped to 256; below 2, decodeInto leaves quantising off.
    const int colours = paletteColours > 256 ? 256 : paletteColours;
    if (!decodeInto(info, errors, data, colours, image)) {
        if (error) {
            *error =
                errors.message[0] ? QString::fromLocal8Bit(errors.message) : QStringLiteral("unsupported JPEG picture");
        }
        return {};
    }
    return image;
}
