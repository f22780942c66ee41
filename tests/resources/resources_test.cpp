// The shipped resources: every picture the windows and themes name is there and loads, the style
// files carry what the style engine reads and stay readable, and every help topic has its page.

#include "platform/host/helppages.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString resourcesFolder()
{
    return programResourceFolder(); // the checkout's own, since no installed copy lies beside the tests
}

// The file of an icon or cursor named as the design names it, by the rule of resources/README.md.
QString pictureFile(QString name)
{
    // A leading '~' is dropped before the name is mapped, so "~SMCD.ICO" is looked up as
    // icons/SMCD.ICO.
    if (name.startsWith('~')) {
        name.remove(0, 1);
    }
    // Names with the STD: prefix map into icons/std, matched regardless of case: "STD:HELP"
    // becomes icons/std/HELP.ico.
    if (name.startsWith("STD:", Qt::CaseInsensitive)) {
        return "icons/std/" + name.mid(4) + ".ico";
    }
    // A trailing _ICO stands for the extension, so "LOCK3-T_ICO" becomes LOCK3-T.ico. Names ending
    // in .cur go under cursors/ and every other name under icons/.
    if (name.endsWith("_ICO", Qt::CaseInsensitive)) {
        name = name.chopped(4) + ".ico";
    }
    return (name.endsWith(".cur", Qt::CaseInsensitive) ? "cursors/" : "icons/") + name;
}

QString shipped(const QString& relative)
{
    // Resolves a name relative to the resource folder. The style pictures use the same function
    // with the style file's folder as the base instead.
    return ResolveShippedFile(relative, resourcesFolder());
}

// Walks the whole JSON tree, so an "icon" key is found at any depth, inside arrays or nested
// objects. Blank and non-string values are skipped.
void collectIcons(const QJsonValue& value, QSet<QString>& icons)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            collectIcons(item, icons);
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == "icon" && it.value().isString() && !it.value().toString().isEmpty()) {
                icons.insert(it.value().toString());
            }
            collectIcons(it.value(), icons);
        }
    }
}

// Every icon the window definitions give a window or control.
QSet<QString> iconsOfWindowDefinitions()
{
    QSet<QString> icons;
    // Only the top level of windows/ is read, because the iterator is not asked to enter
    // subfolders.
    QDirIterator files(resourcesFolder() + "/windows", {"*.json"}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        // A file that fails to parse gives an empty object and adds no icons. The caller fails
        // only if no file yields any icon at all.
        collectIcons(QJsonDocument::fromJson(file.readAll()).object(), icons);
    }
    return icons;
}

QColor fromStyleValue(qint64 value)
{
    // Style colours hold red in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000
    // is blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

double luminance(const QColor& colour)
{
    // The usual relative-luminance formula. Each channel is linearised before it is weighted, so
    // white gives 1 and black gives 0.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white, which is 1.05 / 0.05. The
    // 0.05 keeps the ratio finite when one colour is black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of the opaque part of a picture.
QColor meanColour(const QImage& image)
{
    // Each pixel counts by its opacity, so transparent areas don't pull the mean towards whatever
    // colour they store. A fully transparent picture gives an invalid QColor.
    double r = 0, g = 0, b = 0, weight = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            const double alpha = qAlpha(pixel) / 255.0;
            r += qRed(pixel) * alpha;
            g += qGreen(pixel) * alpha;
            b += qBlue(pixel) * alpha;
            weight += alpha;
        }
    }
    return weight == 0 ? QColor() : QColor(int(r / weight), int(g / weight), int(b / weight));
}

// Each kind starts with a blank because the section name is built as "Basic" + depth + kind, as in
// "Basic2 Form".
const QStringList styledKinds = {" Browse", " Form", " Frame", " Window", " Report"};

// One section of a style file, with the style engine's name rules for pictures and cursors.
class StyleSection
{
public:
    StyleSection(const QString& file, int depth, const QString& kind)
        : m_file(file), m_section("Basic" + QString::number(depth) + kind)
    {}

    QString name() const { return QFileInfo(m_file).fileName() + " [" + m_section + "]"; }
    // A section counts as present when BackGroundColor is set. "missing" is the default that
    // ReadIniString returns when the key is absent.
    bool exists() const { return ReadIniString(m_section, "BackGroundColor", "missing", m_file) != "missing"; }
    QString text(const QString& key) const { return ReadIniString(m_section, key, "", m_file); }

    // -1 (or a missing key) is the system's colour.
    std::optional<QColor> colour(const QString& key) const
    {
        bool ok = false;
        const qint64 value = text(key).toLongLong(&ok);
        // A value that isn't a number, including an empty one, means the same as -1: the section
        // has no colour of its own there, so the contrast checks skip it.
        if (!ok || value == -1) {
            return std::nullopt;
        }
        EXPECT_TRUE(value >= 0 && value <= 0xFFFFFF) << name().toStdString() << ' ' << key.toStdString();
        return fromStyleValue(value);
    }

    // The picture a key names, taken against the style file's folder; a null image when the key is blank.
    QImage picture(const QString& key) const
    {
        const QString value = text(key);
        if (value.isEmpty()) {
            return QImage();
        }
        // Picture paths are resolved against the style file's own folder, not against the resource
        // folder.
        const QString path = ResolveShippedFile(value, QFileInfo(m_file).absolutePath());
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << name().toStdString() << ' ' << key.toStdString() << " = " << path.toStdString();
        return image;
    }

private:
    QString m_file;
    QString m_section;
};

// The style files as the theme chooser writes them into the profile, and the default one.
const QStringList styleFiles = {"\\styles\\MyBlue\\Myblue.ini", "\\styles\\Classicwood\\classicwood.ini",
                                "\\styles\\Earth\\Earth.ini",   "\\styles\\smooth wood\\smooth wood.ini",
                                "\\styles\\air\\air.ini",       "\\styles\\blue velvet\\blue velvet.ini",
                                ".\\styles\\myblue\\myblue.Ini"};

QString styleFile(const QString& designPath)
{
    // Only a leading '.' is removed, so ".\styles\myblue\myblue.Ini" is looked up like the other
    // paths. The backslashes and the mixed case are left to ResolveShippedFile.
    const QString path = shipped(QString(designPath).remove(QRegularExpression("^\\.")));
    EXPECT_TRUE(QFileInfo(path).isFile()) << designPath.toStdString();
    return path;
}

void expectReadable(const std::optional<QColor>& text, const std::optional<QColor>& background, const QString& what)
{
    if (text && background) {
        // 4.5 is the lowest ratio accepted. A pair is checked only when both colours are set,
        // because the system's colour is not known here.
        EXPECT_GE(contrast(*text, *background), 4.5) << what.toStdString();
    }
}

} // namespace

TEST(ShippedIcons, EveryIconNamedByTheDesignOrAWindowLoadsAtBothSizes)
{
    // Design names in every form that pictureFile handles: plain file names, the _ICO suffix, a
    // leading ~, and the STD: prefix.
    QSet<QString> names = {"Secur08.ico",  "lock3-t.ico",   "LOCK3-T_ICO", "Keys2-t.ico", "Keys2.ico",
                           "Backup2.ico",  "Exitx.ico",     "DirPop.ico",  "DIRPREV.ICO", "~SMDSKET.ICO",
                           "~SMDISK.ICO",  "~SMNETWRK.ICO", "~SMCD.ICO",   "~SMRAM.ICO",  "~SMOPEN.ICO",
                           "~SMCLOSE.ICO", "STD:HELP",      "STD:COPY",    "STD:PASTE"};
    const QSet<QString> ofWindows = iconsOfWindowDefinitions();
    // Guards against an empty or unreadable windows folder, which would otherwise make the union
    // add nothing and go unnoticed.
    EXPECT_FALSE(ofWindows.isEmpty());
    names.unite(ofWindows);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QImageReader reader(shipped(pictureFile(name)));
        ASSERT_TRUE(reader.canRead()) << reader.fileName().toStdString();
        QSet<int> sizes;
        // Each image in the file must be square, and the set of widths must be exactly {16, 32}. A
        // missing size fails, and so does an extra one such as 48.
        for (int i = 0; i < reader.imageCount(); ++i) {
            ASSERT_TRUE(reader.jumpToImage(i));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), image.height());
            sizes.insert(image.width());
        }
        EXPECT_EQ(sizes, QSet<int>({16, 32}));
    }
}

TEST(ShippedCursors, LoadWithTheirHotSpotOnThePicture)
{
    for (const QString name : {"~hand2.cur", "~button.cur"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = shipped(pictureFile(name));
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        // Cursors are 32 by 32, which is why the hot-spot coordinates below are clamped to 31.
        EXPECT_EQ(image.size(), QSize(32, 32));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first 14 bytes are the 6-byte file header and the start of the first directory
        // entry. Offset 2 holds the type, 2 for a cursor and 1 for an icon. Offsets 10 and 12 hold
        // the hot spot's x and y.
        const QByteArray head = file.read(14);
        ASSERT_EQ(head.size(), 14);
        EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 2), 2) << "a cursor, not an icon";
        const int x = qFromLittleEndian<quint16>(head.constData() + 10);
        const int y = qFromLittleEndian<quint16>(head.constData() + 12);
        // The hot spot is the point that clicks: it must lie on the drawn tip, not beside it.
        int alpha = 0;
        // Looks at the 2 by 2 block from the hot spot down and to the right, so a hot spot on the
        // edge of the drawn tip still passes.
        for (int dy = 0; dy <= 1; ++dy) {
            for (int dx = 0; dx <= 1; ++dx) {
                alpha = std::max(alpha, qAlpha(image.pixel(std::min(x + dx, 31), std::min(y + dy, 31))));
            }
        }
        EXPECT_GT(alpha, 128) << "hot spot " << x << "," << y;
    }
}

TEST(ShippedThemes, EveryStyleFileHasEachSetForTheUsedKindsAndItsPicturesLoad)
{
    // The sixteen standard colours. A depth-1 section may use only these, besides the system's
    // colour.
    static const QSet<QRgb> sixteenColours = [] {
        QSet<QRgb> colours;
        for (const char* name :
             {"#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#c0c0c0", "#808080",
              "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"}) {
            colours.insert(QColor(QString::fromLatin1(name)).rgb());
        }
        return colours;
    }();
    const QStringList colourKeys = {"BackGroundColor", "ActiveTabColor",     "InActiveTabColor",
                                    "EntryColor",      "ReadOnlyColor",      "RequiredEntryColor",
                                    "ListColor",       "ActiveTabFontColor", "InactiveTabFontColor",
                                    "ButtonFontColor", "TextFontColor",      "OnTabFontColor"};
    const QStringList pictureKeys = {"WallPaper", "CoolButton", "CoolButtonSelected", "ToolBarBackground"};
    for (const QString& designPath : styleFiles) {
        const QString file = styleFile(designPath);
        for (int depth = 1; depth <= 3; ++depth) {
            for (const QString& kind : styledKinds) {
                const StyleSection section(file, depth, kind);
                SCOPED_TRACE(section.name().toStdString());
                ASSERT_TRUE(section.exists());
                for (const QString& key : colourKeys) {
                    const std::optional<QColor> colour = section.colour(key);
                    // Only depth 1 is restricted. The sections for depths 2 and 3 may use any
                    // colour.
                    if (depth == 1 && colour) {
                        EXPECT_TRUE(sixteenColours.contains(colour->rgb()))
                            << key.toStdString() << " is no standard colour";
                    }
                }
                for (const QString& key : pictureKeys) {
                    const QImage picture = section.picture(key);
                    // At depth 1 every picture key must be blank. At depths 2 and 3, picture() has
                    // already checked that any named picture loads.
                    EXPECT_TRUE(depth > 1 || picture.isNull()) << key.toStdString() << " on a 16-colour display";
                }
                // A ButtonCursor value goes through the same naming rule as the design's names, so
                // "~hand2.cur" would be found under cursors/.
                if (const QString cursor = section.text("ButtonCursor"); !cursor.isEmpty()) {
                    EXPECT_FALSE(QImage(shipped(pictureFile(cursor))).isNull()) << cursor.toStdString();
                }
            }
        }
    }
}

TEST(ShippedThemes, TextStaysReadableOnItsBackground)
{
    for (const QString& designPath : styleFiles) {
        const QString file = styleFile(designPath);
        for (int depth = 1; depth <= 3; ++depth) {
            for (const QString& kind : styledKinds) {
                const StyleSection s(file, depth, kind);
                const QString where = s.name() + ": ";
                expectReadable(s.colour("TextFontColor"), s.colour("BackGroundColor"), where + "text on the window");
                expectReadable(s.colour("OnTabFontColor"), s.colour("ActiveTabColor"), where + "text on a tab");
                expectReadable(s.colour("ActiveTabFontColor"), s.colour("ActiveTabColor"), where + "selected tab");
                expectReadable(s.colour("InactiveTabFontColor"), s.colour("InActiveTabColor"), where + "other tabs");
                // Frame sections are checked only for their toolbar, and the continue skips the
                // wallpaper and button checks for them.
                if (kind == " Frame") {
                    // Toolbar buttons keep the system's dark text.
                    const QImage toolbar = s.picture("ToolBarBackground");
                    if (!toolbar.isNull()) {
                        expectReadable(QColor(Qt::black), meanColour(toolbar), where + "toolbar");
                    }
                    continue;
                }
                if (const QImage wallpaper = s.picture("WallPaper"); !wallpaper.isNull()) {
                    expectReadable(s.colour("TextFontColor"), meanColour(wallpaper), where + "text on the wallpaper");
                }
                // Buttons are drawn from pictures only when CoolButtons is a non-zero number. A
                // blank key converts to 0 and skips the button checks.
                if (s.text("CoolButtons").toInt() != 0) {
                    expectReadable(s.colour("ButtonFontColor"), meanColour(s.picture("CoolButton")), where + "button");
                    expectReadable(s.colour("ButtonFontColor"), meanColour(s.picture("CoolButtonSelected")),
                                   where + "lit button");
                }
            }
        }
    }
}

TEST(ShippedHelp, EveryTopicHasAPageOfItsOwnAndEveryFileItsContents)
{
    const struct
    {
        const char* file;
        const char* topic;
    } topics[] = {
        {"pwhelp2.chm", "KVW Password/Finding Your Passwords"},
        {"pwhelp2.chm", "security"},
        {"pwhelp2.chm", "Backup"},
        {"pwhelp2.chm", "MakePW Button"},
        {"pwhelp2.chm", "Copy"},
        {"pwhelp.chm", "KVW Password/Adding Items"},
    };
    for (const auto& [file, topic] : topics) {
        SCOPED_TRACE(std::string(file) + "::/" + topic);
        // The contents page of each help file must be a local index.html. Each topic must resolve
        // to an existing local file other than the contents, so a lookup that quietly falls back
        // to the contents fails.
        const QUrl contents = resolveHelpPage(file, HelpCommand::Contents, resourcesFolder());
        ASSERT_TRUE(contents.isLocalFile());
        EXPECT_TRUE(contents.toLocalFile().endsWith("/index.html"));
        // The topic is asked for the way the program asks: the file name, then "::/", then the
        // topic path.
        const QUrl page = resolveHelpPage(QString(file) + "::/" + topic, HelpCommand::Topic, resourcesFolder());
        ASSERT_TRUE(page.isLocalFile());
        EXPECT_NE(page, contents) << "the topic falls back to the contents";
        EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile());
    }
}

TEST(ShippedHelp, EveryLinkOfEveryPageLeadsToAPage)
{
    static const QRegularExpression link("href=\"([^\"]*)\"");
    QDirIterator pages(resourcesFolder() + "/help", {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (pages.hasNext()) {
        const QString page = pages.next();
        ++count;
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
        for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
            // The part after '#' is dropped, so "page.html#top" is checked as page.html, and
            // "#top" alone leaves nothing to check.
            const QString target = match.captured(1).section('#', 0, 0);
            if (target.isEmpty()) {
                continue; // a place on the same page
            }
            // Each link resolves against the page's own folder. An http link would be looked up as
            // a local file, so it would fail here.
            EXPECT_TRUE(QFileInfo(QFileInfo(page).absolutePath() + '/' + target).isFile())
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
    // Guards against an empty or missing help folder passing with no pages checked.
    EXPECT_GT(count, 0);
}
