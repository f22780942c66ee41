/*
 * Holds the six themes as data and turns each one into a folder of files. StyleWriter builds the
 * style file's text line by line in a single buffer: three colour depths, each with one section
 * per window kind. Each section chooses which wallpaper, toolbar, button and colour keys it
 * writes. writeTheme creates the folder and writes that text as <folder>.ini. It then renders the
 * two wallpapers, the toolbar tile and the two button faces under the file names the style file
 * refers to, stopping at the first failure.
 */
#include "theme.h"

#include <QDir>
#include <QFile>

namespace {

// A section is named Basic<depth> plus one of these suffixes. A kind's number is its position
// counting from 1, so kind 3 is Frame and kind 16 is Toolbox.
const QStringList kindSuffixes = {" Browse",  " Form",   " Frame",      " Window", " Lookup", " Wizard",
                                  " Process", " Report", " Background", " About",  " Splash", " Viewer",
                                  " Other1",  " Other2", " Other3",     " Toolbox"};

// StyleWriter writes these names into the style file, and writeTheme saves the pictures under the
// same names, so the file and the pictures always agree.
const QString frameWallpaper = "frame.jpg";
const QString windowWallpaper = "window.jpg";
const QString toolbarBackground = "toolbar.jpg";
const QString buttonImage = "button.png";
const QString litButtonImage = "buttonlit.png";

QColor c(const char* hex)
{
    return QColor(QString::fromLatin1(hex));
}

// Style files hold colours as numbers with red in the low byte, then green, then blue.
qint64 colourValue(const QColor& colour)
{
    // For example, #10284a gives 0x10 | 0x28 << 8 | 0x4a << 16 = 4859920.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

ThemeColours sixteenColours(const char* background, const char* activeTab, const char* inactiveTab, const char* text,
                            const char* onTab, const char* inactiveTabFont, const char* button)
{
    // Fills the twelve ThemeColours fields in declaration order. Entry, read-only, required and
    // list take fixed white and grey, and onTab serves as both activeTabFont and onTabFont.
    return {c(background), c(activeTab), c(inactiveTab),     c("#ffffff"), c("#c0c0c0"), c("#ffffff"),
            c("#ffffff"),  c(onTab),     c(inactiveTabFont), c(button),    c(text),      c(onTab)};
}

class StyleWriter
{
public:
    explicit StyleWriter(const Theme& theme) : m_theme(theme) {}

    // Call this only once per writer, because each call appends to the same buffer. It writes
    // three header lines, then 3 x 16 = 48 sections.
    QByteArray text()
    {
        line("; The \"" + m_theme.title +
             "\" theme. Made by tools/resourcegen: change the generator and run it again.");
        line("; Basic1: sixteen colours, no pictures. Basic2: 256 colours, pictures only on the frame, plain buttons.");
        line("; Basic3: full colour, wallpapers and image buttons. Colours are blue * 65536 + green * 256 + red.");
        for (int depth = 1; depth <= 3; ++depth) {
            for (int kind = 1; kind <= kindSuffixes.size(); ++kind) {
                section(depth, kind);
            }
        }
        return m_out;
    }

private:
    void line(const QString& text) { m_out += text.toUtf8() + '\n'; }
    void key(const QString& name, const QString& value) { line(name + '=' + value); }
    void key(const QString& name, qint64 value) { key(name, QString::number(value)); }
    void colour(const QString& name, const QColor& value) { key(name, colourValue(value)); }

    void section(int depth, int kind)
    {
        // Kind 3 is the Frame suffix. Only that kind gets flat buttons and the toolbar keys.
        const bool frame = kind == 3;
        // Depth 1 uses the sixteen-colour set; depths 2 and 3 share the full set.
        const ThemeColours& colours = depth == 1 ? m_theme.sixteen : m_theme.full;
        line(QString());
        line("[Basic" + QString::number(depth) + kindSuffixes[kind - 1] + ']');
        // Depth 3 puts a wallpaper on every kind, depth 2 only on the frame, and depth 1 on none.
        // The frame takes frame.jpg and every other kind takes window.jpg.
        if (depth == 3 || (depth == 2 && frame)) {
            key("WallPaper", frame ? frameWallpaper : windowWallpaper);
            key("WallPaperType", 2);
        }
        if (depth >= 2) {
            key("ButtonCursor", m_theme.buttonCursor);
        }
        // Image buttons appear only at depth 3 and never on the frame, whose buttons are flat.
        const bool coolButtons = depth == 3 && !frame;
        key("FlatButtons", frame ? 1 : 0);
        key("CoolButtons", coolButtons ? 1 : 0);
        if (coolButtons) {
            key("CoolButton", buttonImage);
            key("CoolButtonSelected", litButtonImage);
        }
        if (frame) {
            // At depth 1 the frame still gets a beveled toolbar, but with no background picture.
            if (depth >= 2) {
                key("ToolBarBackground", toolbarBackground);
                key("ToolBarBackgroundType", 2);
            }
            key("ToolBarBeveled", 1);
        }
        key("TransparentSheet", depth == 3 && m_theme.transparentSheet ? 1 : 0);
        colour("BackGroundColor", colours.background);
        colour("ActiveTabColor", colours.activeTab);
        colour("InActiveTabColor", colours.inactiveTab);
        colour("EntryColor", colours.entry);
        colour("ReadOnlyColor", colours.readOnly);
        colour("RequiredEntryColor", colours.required);
        colour("ListColor", colours.list);
        colour("ActiveTabFontColor", colours.activeTabFont);
        colour("InactiveTabFontColor", colours.inactiveTabFont);
        // The button font suits the image buttons; plain buttons of 256 colours keep the system's.
        if (depth == 2) {
            // The value -1 is written as a plain number and does not pass through colourValue.
            key("ButtonFontColor", -1);
        } else {
            colour("ButtonFontColor", colours.buttonFont);
        }
        colour("TextFontColor", colours.textFont);
        colour("OnTabFontColor", colours.onTabFont);
    }

    const Theme& m_theme;
    QByteArray m_out;
};

bool saveImage(const QImage& image, const QString& path)
{
    const bool jpeg = path.endsWith(".jpg");
    // Chooses JPEG at quality 82 for names ending in .jpg, and otherwise PNG at Qt's default. Only
    // the three tile files end in .jpg.
    return image.save(path, jpeg ? "JPG" : "PNG", jpeg ? 82 : -1);
}

} // namespace

QList<Theme> themes()
{
    // Each entry follows Theme's field order: title, folder, full colours, sixteen colours, the
    // frame, window and toolbar textures, the normal and lit buttons, the cursor file and the
    // transparent sheet flag. Each texture has its own seed, so every tile gets its own pattern.
    // Only Air sets the transparent sheet flag, so only its Basic3 sections write
    // TransparentSheet=1.
    return {
        {"My Blue",
         "myblue",
         {c("#d6e2f0"), c("#eef3fa"), c("#c3d3e8"), c("#ffffff"), c("#e9eef5"), c("#fff7d6"), c("#fafcff"),
          c("#10284a"), c("#3a557a"), c("#10284a"), c("#14305a"), c("#14305a")},
         sixteenColours("#c0c0c0", "#ffffff", "#c0c0c0", "#000080", "#000080", "#000080", "#000080"),
         {Grain::Weave, c("#3d6ba4"), c("#5686c0"), 11},
         {Grain::Weave, c("#d9e5f2"), c("#e8eff8"), 12},
         {Grain::Weave, c("#bccfe6"), c("#d2e0ef"), 13},
         {c("#fdfeff"), c("#c6d7ee"), c("#6f8fb8")},
         {c("#ffffff"), c("#a6c4ea"), c("#2f6db5")},
         "hand2.cur",
         false},
        {"Classic Wood",
         "classicwood",
         {c("#e8d9bf"), c("#f4eadb"), c("#d9c3a0"), c("#fffdf8"), c("#efe6d8"), c("#fff4d0"), c("#fffdf8"),
          c("#3b2412"), c("#5a3a1e"), c("#fff6e6"), c("#3b2412"), c("#3b2412")},
         sixteenColours("#c0c0c0", "#ffffff", "#c0c0c0", "#800000", "#800000", "#800000", "#800000"),
         {Grain::Wood, c("#57331a"), c("#8a5632"), 21},
         {Grain::Wood, c("#e0cdab"), c("#ede0c8"), 22},
         {Grain::Wood, c("#c9a677"), c("#dcc096"), 23},
         {c("#966540"), c("#5c3719"), c("#3a220e")},
         {c("#9a6438"), c("#5e371a"), c("#e0b050")},
         "hand2.cur",
         false},
        {"Earth",
         "earth",
         {c("#e6dcc8"), c("#f2ebdd"), c("#d4c3a3"), c("#fffefa"), c("#ede6d8"), c("#fbefd2"), c("#fffefa"),
          c("#3d2e1c"), c("#5b4a30"), c("#ffffff"), c("#3d2e1c"), c("#3d2e1c")},
         sixteenColours("#c0c0c0", "#ffffff", "#c0c0c0", "#000000", "#000000", "#800000", "#800000"),
         {Grain::Earth, c("#654a30"), c("#947050"), 31},
         {Grain::Earth, c("#e0d4bc"), c("#ede5d4"), 32},
         {Grain::Earth, c("#cdb993"), c("#ddceae"), 33},
         {c("#b06440"), c("#8a4424"), c("#5e2c14")},
         {c("#a05532"), c("#783a1c"), c("#f0c080")},
         "button.cur",
         false},
        {"Smooth Wood",
         "smooth wood",
         {c("#efe3cf"), c("#f8f0e3"), c("#e0ccaa"), c("#ffffff"), c("#f2eadd"), c("#fff6da"), c("#ffffff"),
          c("#4a3220"), c("#6a4e36"), c("#4a3220"), c("#4a3220"), c("#4a3220")},
         sixteenColours("#c0c0c0", "#ffffff", "#c0c0c0", "#000000", "#000000", "#000000", "#000000"),
         {Grain::Smooth, c("#a97d4e"), c("#d0a675"), 41},
         {Grain::Smooth, c("#eadac0"), c("#f5ebdb"), 42},
         {Grain::Smooth, c("#dac09a"), c("#ead7b6"), 43},
         {c("#f8ead0"), c("#d8ba8c"), c("#a07e50")},
         {c("#fff3dc"), c("#e4c28a"), c("#c08a30")},
         "hand2.cur",
         false},
        {"Air",
         "air",
         {c("#eef6fb"), c("#ffffff"), c("#ddebf5"), c("#ffffff"), c("#f2f6f9"), c("#fffbea"), c("#ffffff"),
          c("#1e4660"), c("#3b5f7a"), c("#1e4660"), c("#1e4660"), c("#1e4660")},
         sixteenColours("#ffffff", "#ffffff", "#c0c0c0", "#008080", "#008080", "#000000", "#008080"),
         {Grain::Clouds, c("#86b7dd"), c("#eef6fc"), 51},
         {Grain::Clouds, c("#eaf3fa"), c("#fbfdff"), 52},
         {Grain::Clouds, c("#dcecf7"), c("#f7fbfe"), 53},
         {c("#ffffff"), c("#ddecf7"), c("#9cc0da")},
         {c("#ffffff"), c("#c6e0f4"), c("#4a9ad0")},
         "button.cur",
         true},
        {"Blue Velvet",
         "blue velvet",
         {c("#d9d6ee"), c("#eceaf8"), c("#c4bfe3"), c("#ffffff"), c("#eceaf4"), c("#fff6df"), c("#fbfaff"),
          c("#221a4e"), c("#433a78"), c("#ffffff"), c("#221a4e"), c("#221a4e")},
         sixteenColours("#000080", "#ffffff", "#c0c0c0", "#ffffff", "#000080", "#000080", "#000080"),
         {Grain::Velvet, c("#1c1846"), c("#3b3388"), 61},
         {Grain::Velvet, c("#d2cdea"), c("#e3e0f5"), 62},
         {Grain::Velvet, c("#c8c3e5"), c("#dbd7f0"), 63},
         {c("#5345a6"), c("#2c2366"), c("#1c1646")},
         {c("#6a5cc4"), c("#372c80"), c("#b8aef0")},
         "hand2.cur",
         false},
    };
}

QByteArray styleFile(const Theme& theme)
{
    return StyleWriter(theme).text();
}

bool writeTheme(const Theme& theme, const QString& stylesFolder)
{
    // The folder name may contain a space, as in "smooth wood", and the style file inside is named
    // after the folder.
    const QString folder = stylesFolder + '/' + theme.folder;
    if (!QDir().mkpath(folder)) {
        return false;
    }
    QFile file(folder + '/' + theme.folder + ".ini");
    const QByteArray text = styleFile(theme);
    // The style file is written before any picture, so a picture that fails to save leaves behind
    // a style file that names it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        return false;
    }
    // Wallpapers are 256 x 256, the toolbar tile is 128 x 64 and the button faces are 96 x 28. The
    // && chain stops at the first picture that fails to save.
    return saveImage(tileTexture(theme.frame, QSize(256, 256)), folder + '/' + frameWallpaper) &&
           saveImage(tileTexture(theme.window, QSize(256, 256)), folder + '/' + windowWallpaper) &&
           saveImage(tileTexture(theme.toolbar, QSize(128, 64)), folder + '/' + toolbarBackground) &&
           saveImage(buttonFace(theme.button, QSize(96, 28)), folder + '/' + buttonImage) &&
           saveImage(buttonFace(theme.litButton, QSize(96, 28)), folder + '/' + litButtonImage);
}
