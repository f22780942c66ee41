// Pictures, icons and cursors by name, and JPEG decoding with the 256-colour palette.

#include "platform/view/imageloader.h"
#include "platform/view/jpegdecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A colourful picture, so that quantisation has work to do.
QImage gradient(int width, int height)
{
    // Red rises across the picture, green down it, and blue is (x + y) % 256, so it wraps. For
    // example, pixel (70, 50) of an 80 × 60 picture is red 70*255/80 = 223, green 50*255/60 = 212
    // and blue 120.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 256));
        }
    }
    return image;
}

// Encodes at quality 90 into memory. If the save fails, the calling test is marked failed, but
// whatever bytes were written are still returned.
QByteArray jpegOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 90));
    return data;
}

// A small JPEG whose header claims the size given: its frame header's height and width patched.
QByteArray jpegClaiming(int width, int height)
{
    // A 16 × 16 source keeps the data small, and the refusal test relies on that by checking it
    // stays under 1000 bytes.
    QByteArray data = jpegOf(gradient(16, 16));
    // This is the JPEG baseline frame marker. After it come a two-byte length and a one-byte
    // precision, so the big-endian height sits at +5 and +6 and the width at +7 and +8.
    const qsizetype frame = data.indexOf(QByteArray("\xFF\xC0", 2));
    // The marker cannot sit at offset 0, because the start-of-image marker comes first.
    EXPECT_GT(frame, 0);
    // Height and width are written high byte first. For example, 9000 = 0x2328 becomes 0x23 then
    // 0x28, and 60000 = 0xEA60 becomes 0xEA then 0x60.
    data[frame + 5] = char(height >> 8);
    data[frame + 6] = char(height & 0xFF);
    data[frame + 7] = char(width >> 8);
    data[frame + 8] = char(width & 0xFF);
    return data;
}

// Builds a throwaway resource folder and points ImageLoader at it. The folder holds two red icons,
// one under icons/std, a mixed-case images/Themes/Wall.jpg and an empty cursors folder. The
// loader's folder is set through a static call, so TearDown puts the previous one back for the
// tests that follow.
class ResourceFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("icons/std");
        // "Themes" and "Wall" are capitalised on disk so that lookups by lower-case names test
        // case-insensitivity.
        QDir(m_dir.path()).mkpath("images/Themes");
        QDir(m_dir.path()).mkpath("cursors");
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        ASSERT_TRUE(icon.save(m_dir.filePath("icons/lock3-t.ico"), "ICO"));
        ASSERT_TRUE(icon.save(m_dir.filePath("icons/std/copy.ico"), "ICO"));
        ASSERT_TRUE(gradient(64, 48).save(m_dir.filePath("images/Themes/Wall.jpg"), "JPEG"));
        // The previous folder is read before it is replaced, so TearDown can restore it.
        m_previous = ImageLoader::resourceFolder();
        ImageLoader::setResourceFolder(m_dir.path());
    }
    void TearDown() override { ImageLoader::setResourceFolder(m_previous); }

    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

TEST(JpegDecoder, DecodesInFullColourOrQuantisedToThePaletteAsked)
{
    const QByteArray data = jpegOf(gradient(80, 60));
    const QImage full = JpegDecoder::decode(data);
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full.size(), QSize(80, 60));
    EXPECT_NE(full.format(), QImage::Format_Indexed8);

    // Each palette size must give an 8-bit indexed picture with no more colours than asked for.
    // More than 2 colours rules out a picture collapsed to near-flat.
    for (int colours : {256, 16}) {
        const QImage quantised = JpegDecoder::decode(data, colours);
        ASSERT_EQ(quantised.format(), QImage::Format_Indexed8) << colours;
        EXPECT_LE(quantised.colorCount(), colours);
        EXPECT_GT(quantised.colorCount(), 2);
        // Quantised, the picture still looks like itself.
        const QColor before = full.pixelColor(70, 50), after = quantised.pixelColor(70, 50);
        // Red and green differences are summed at one sample pixel, and up to 79 is allowed
        // between them.
        EXPECT_LT(std::abs(before.red() - after.red()) + std::abs(before.green() - after.green()), 80) << colours;
    }
}

TEST(JpegDecoder, RefusesDataThatIsNoJpegOrIsCutShortWithAReason)
{
    QString error;
    // Data that does not start as a JPEG gives a null image and fills in the error text.
    EXPECT_TRUE(JpegDecoder::decode("GIF89a....", 0, &error).isNull());
    EXPECT_FALSE(error.isEmpty());

    const QByteArray whole = jpegOf(gradient(40, 40));
    // The first input is cut after 20 bytes. The second keeps only the two-byte start marker,
    // followed by 200 0xFF bytes.
    for (const QByteArray& broken : {whole.left(20), whole.left(2) + QByteArray(200, '\xFF')}) {
        // A cut picture fails with a reason or decodes with its missing part filled in; never more.
        error.clear();
        const QImage image = JpegDecoder::decode(broken, 256, &error);
        EXPECT_TRUE(image.isNull() || !error.isEmpty() || image.size() == QSize(40, 40));
    }
}

// The cases cover an exact name, a leading ~ with upper case, an underscore in place of the dot,
// the STD: prefix mapping into icons/std, and a backslash path in the wrong case. A missing file
// and an empty name both yield an empty QString.
TEST_F(ResourceFolder, FindsResourcesByNameWithoutRegardToCaseOrOldExtensions)
{
    const struct
    {
        QString name;
        QString file; // relative to the folder; empty: not found
    } cases[] = {
        {"lock3-t.ico", "icons/lock3-t.ico"},
        {"~LOCK3-T.ICO", "icons/lock3-t.ico"},
        {"LOCK3-T_ICO", "icons/lock3-t.ico"},
        {"STD:COPY", "icons/std/copy.ico"},
        {"themes\\wall.JPG", "images/Themes/Wall.jpg"},
        {"missing.ico", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString found = ImageLoader::findFile(c.name);
        // The expected value is the full path inside the fixture folder, so the test checks where
        // the file was found as well as whether it was found.
        EXPECT_EQ(found, c.file.isEmpty() ? QString() : QDir(m_dir.path()).filePath(c.file)) << c.name.toStdString();
    }
    EXPECT_FALSE(ImageLoader::icon("Lock3-t.ico").isNull());
    EXPECT_TRUE(ImageLoader::icon("missing.ico").isNull());
    EXPECT_FALSE(ImageLoader::icon("STD:COPY").isNull());
    // STD:PASTE has no file in the folder, yet still yields an icon.
    EXPECT_FALSE(ImageLoader::icon("STD:PASTE").isNull()) << "a standard icon not shipped comes from the toolkit";
}

TEST_F(ResourceFolder, WallpaperJpegIsQuantisedWhenThePaletteAsksForIt)
{
    // Asking for a 256-colour palette gives an indexed picture. Asking for none keeps full colour,
    // at the saved 64 × 48 size.
    EXPECT_EQ(ImageLoader::image("themes/wall.jpg", 256).format(), QImage::Format_Indexed8);
    EXPECT_NE(ImageLoader::image("themes/wall.jpg").format(), QImage::Format_Indexed8);
    EXPECT_EQ(ImageLoader::image("themes/wall.jpg").size(), QSize(64, 48));
}

TEST_F(ResourceFolder, CursorsFallBackToTheStandardOnes)
{
    // An empty name gives no cursor at all. Names with no file fall back to a standard shape: the
    // hand for ~hand2.cur and the arrow for anything else.
    EXPECT_FALSE(ImageLoader::cursor("").has_value());
    EXPECT_EQ(ImageLoader::cursor("~hand2.cur")->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ImageLoader::cursor("~other.cur")->shape(), Qt::ArrowCursor);
    QImage pointer(32, 32, QImage::Format_ARGB32);
    pointer.fill(Qt::black);
    // A real file in cursors/ takes precedence over the fallback, whatever the case of the name
    // asked for.
    ASSERT_TRUE(pointer.save(m_dir.filePath("cursors/hand2.cur"), "ICO"));
    EXPECT_EQ(ImageLoader::cursor("~HAND2.CUR")->shape(), Qt::BitmapCursor);
}

// Clicks land where the cursor's picture points, not at its top left corner.
TEST(CursorHotSpot, IsTheOneTheCursorFileGives)
{
    // Without the fixture, the loader keeps whatever resource folder it already has.
    EXPECT_EQ(ImageLoader::cursor("~hand2.cur")->hotSpot(), QPoint(11, 1));
    EXPECT_EQ(ImageLoader::cursor("~button.cur")->hotSpot(), QPoint(1, 1));
}

TEST_F(ResourceFolder, AnIconFileUsedAsCursorHasItsHotSpotAtTheCorner)
{
    QImage pointer(32, 32, QImage::Format_ARGB32);
    pointer.fill(Qt::black);
    // This is an ICO-format picture stored under a .cur name.
    ASSERT_TRUE(pointer.save(m_dir.filePath("cursors/plain.cur"), "ICO"));
    EXPECT_EQ(ImageLoader::cursor("~plain.cur")->hotSpot(), QPoint(0, 0));
}

TEST_F(ResourceFolder, APictureClaimingMoreThanItCouldMeanIsRefusedAsIfMissing)
{
    struct Case
    {
        int width;
        int height;
        bool shown;
    };
    // 9000 × 9000 and 30000 × 30000 are refused, while 60000 × 2 is shown. So the limit is not on
    // one side alone.
    for (const Case c :
         {Case{9000, 9000, false}, Case{30000, 30000, false}, Case{60000, 2, true}, Case{320, 200, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        const QByteArray data = jpegClaiming(c.width, c.height);
        // The file stays tiny, so any refusal comes from the size the header claims, not from the
        // amount of data.
        EXPECT_LT(data.size(), 1000);
        QString error;
        EXPECT_EQ(JpegDecoder::decode(data, 0, &error).isNull(), !c.shown) << error.toStdString();
        QFile file(m_dir.filePath("images/claims.jpg"));
        // Truncate clears the previous case's bytes before this case's are written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
        file.close();
        for (const int palette : {0, 256}) {
            // A full path works here in place of a resource name, and both palettes must agree
            // with the decoder's verdict.
            const QImage image = ImageLoader::image(m_dir.filePath("images/claims.jpg"), palette);
            EXPECT_EQ(image.isNull(), !c.shown) << palette;
            if (c.shown) {
                // A shown picture keeps the size its header claims, even though the data covers
                // only 16 × 16.
                EXPECT_EQ(image.size(), QSize(c.width, c.height));
            }
        }
    }
}
