/*
 * Implements the engine that the start-up code and every window share through GlobalStyle.
 * DetectColorDepth fixes COLORDEPTH from the display or the profile. LoadStyle then reads each of
 * the sixteen kinds' sections of the chosen set from ININAME into the per-kind tables. It relies
 * on GRAPHICSPATH already naming the style's folder, so that image names resolve against it. The
 * painting and cool-button operations keep no state of their own: they hand the loaded values to
 * StylePainter or CoolButtons. The free functions at the end forward to GlobalStyle.
 */
#include "appearance/styleengine.h"

#include "appearance/applicationmanifest.h"
#include "appearance/coolbuttons.h"
#include "appearance/stylepainter.h"
#include "platform/host/host.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/paths.h"

#include <array>
#include <limits>

// Default-constructed, so COLORDEPTH is 0 and styling stays off until start-up has measured the
// display and loaded a set.
StyleEngine GlobalStyle;

namespace {

// When this switch is on the command line, DetectColorDepth shows the measured display figures and
// LoadStyle shows the file and paths it uses.
const QString DebugSwitch = QStringLiteral("/DebugVelmora");
// Default for the background colour and both tab colours when a section lacks the key; the other
// colour keys default to -1.
constexpr LONG LightGrey = 12632256;

// Indexed by kind minus 1, so the order must match the kinds 1 to 16; for example, set "Basic2"
// and kind 3 (FrameKind) give the section "Basic2 Frame".
const std::array<const char*, 16> Suffixes = {" Browse",  " Form",   " Frame",      " Window", " Lookup", " Wizard",
                                              " Process", " Report", " Background", " About",  " Splash", " Viewer",
                                              " Other1",  " Other2", " Other3",     " Toolbox"};

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

QString StyleEngine::SectionSuffix(LONG kind)
{
    // For example, kind 5 gives " Lookup"; 0 or 17 gives an empty suffix.
    return isKind(kind) ? QString::fromLatin1(Suffixes[std::size_t(kind - 1)]) : QString();
}

QString StyleEngine::CursorName(const QString& value)
{
    // An empty value is returned unchanged, so a missing key gives no cursor rather than a bare
    // "~". For example, "Hand" becomes "~Hand", while "!Hand" stays as it is.
    if (value.isEmpty() || value.front() == u'~' || value.front() == u' ' || value.front() == u'!') {
        return value;
    }
    return u'~' + value;
}

QString StyleEngine::ImageName(const QString& value) const
{
    // For example, "C:\x.bmp" is kept because of the ':' at index 1, while "wall.bmp" under
    // GRAPHICSPATH "styles/myblue/" becomes "styles/myblue/wall.bmp".
    const bool keeps =
        (!value.isEmpty() && (value.front() == u'~' || isSeparator(value.front()) || value.front() == u'.')) ||
        (value.size() >= 2 && value.at(1) == u':');
    return keeps ? value : GRAPHICSPATH.clipped() + value;
}

QString StyleEngine::BasicSetName() const
{
    // For example, depth 2 gives "Basic2"; a depth forced to 7 by the profile gives "Basic7".
    return QStringLiteral("Basic") + QString::number(COLORDEPTH);
}

void StyleEngine::DetectColorDepth()
{
    const DisplayFacts facts = CurrentHost().displayFacts();
    // Zero planes are counted as one, so that the bit count follows bits per pixel: 1 plane × 16
    // bits gives depth 3, and 4 planes × 1 bit gives depth 1.
    const int planes = facts.planes == 0 ? 1 : facts.planes;
    const long long bits = static_cast<long long>(planes) * facts.bitsPerPixel;
    COLORDEPTH = bits <= 4 ? 1 : bits <= 8 ? 2 : 3;

    // A depth the profile forces; only a positive LONG makes sense as a set number.
    const qint64 forced = WideNumberFromText(ReadIniString("Velmora", "ColorDepth", "0", QString()));
    // The default "0", negative values and values beyond LONG leave the measured depth in place.
    if (forced > 0 && forced <= std::numeric_limits<LONG>::max()) {
        COLORDEPTH = static_cast<LONG>(forced);
    }
    if (CommandLineSwitch(DebugSwitch)) {
        StopWithMessage(QStringLiteral("V2.0 : 32 bit - Color Depth = %1 planes = %2 bits = %3 SizePallette = %4 "
                                       "ColorRes = %5")
                            .arg(COLORDEPTH)
                            .arg(planes)
                            .arg(facts.bitsPerPixel)
                            .arg(facts.paletteSize)
                            .arg(facts.colorResolution));
    }
}

void StyleEngine::LoadStyle(const QString& setName)
{
    // XP is refreshed here because the painter reads it to decide whether check and radio boxes
    // become transparent.
    CheckManifest(0);
    if (CommandLineSwitch(DebugSwitch)) {
        ShowMessage(QStringLiteral("Velmora using Stylefile - ") + ININAME.clipped(), QString());
        ShowMessage(QStringLiteral("The current path is set to ") + ShortPathOf(QString()), QString());
        ShowMessage(QStringLiteral("The Graphics path is set to ") + GRAPHICSPATH.clipped(), QString());
    }
    const QString folder = GRAPHICSPATH.clipped();
    // The trailing separator lets ImageName join folder and name by plain concatenation, so
    // "styles/myblue" becomes "styles/myblue/". An empty folder stays empty, so image names stay
    // relative.
    if (!folder.isEmpty() && !isSeparator(folder.back())) {
        GRAPHICSPATH = folder + u'/';
    }
    SETNAME = setName;
    const QString set = SETNAME.clipped();
    // Every kind is read on each call, so each per-kind value of a previously loaded set is
    // overwritten.
    for (LONG kind = PerKind<LONG>::First; kind <= PerKind<LONG>::Last; ++kind) {
        loadKind(kind, set + SectionSuffix(kind));
    }
}

void StyleEngine::loadKind(LONG kind, const QString& section)
{
    const QString file = ININAME.clipped();
    auto read = [&](const char* key, const QString& defaultValue = QString()) {
        return ReadIniString(section, QString::fromLatin1(key), defaultValue, file);
    };
    // Byte keys default to "0", so a missing key turns the option off.
    auto byte = [&](const char* key) { return ToByte(WideNumberFromText(read(key, QStringLiteral("0")))); };
    // The default is passed as number text, so a missing key parses back to exactly that number.
    auto colour = [&](const char* key, LONG defaultValue) {
        return NumberFromText(read(key, QString::number(defaultValue)));
    };

    WALLPAPER[kind] = ImageName(read("WallPaper"));
    BUTTONCURSOR[kind] = CursorName(read("ButtonCursor"));
    const QString unlit = read("CoolButton");
    const QString lit = read("CoolButtonSelected");
    COOLBUTTON[kind] = ImageName(unlit);
    // A blank selected image falls back to the unlit one, so a set that gives only CoolButton
    // shows the same picture in both states.
    COOLBUTTONSELECTED[kind] = ImageName(lit.isEmpty() ? unlit : lit);
    // The toolbar settings are single values rather than per kind; only the Frame section supplies
    // them.
    if (kind == FrameKind) {
        TOOLBARBACKGROUND = ImageName(read("ToolBarBackground"));
        TOOLBARBACKGROUNDTYPE = byte("ToolBarBackgroundType");
        TOOLBARBEVELED = byte("ToolBarBeveled");
    }
    WALLPAPERTYPE[kind] = byte("WallPaperType");
    BACKGROUNDCOLOR[kind] = colour("BackGroundColor", LightGrey);
    ACTIVETABCOLOR[kind] = colour("ActiveTabColor", LightGrey);
    INACTIVETABCOLOR[kind] = colour("InActiveTabColor", LightGrey);
    ENTRYCOLOR[kind] = colour("EntryColor", -1);
    READONLYCOLOR[kind] = colour("ReadOnlyColor", -1);
    REQUIREDENTRYCOLOR[kind] = colour("RequiredEntryColor", -1);
    LISTCOLOR[kind] = colour("ListColor", -1);
    FLATBUTTONS[kind] = byte("FlatButtons");
    COOLBUTTONS[kind] = byte("CoolButtons");
    TRANSPARENTSHEET[kind] = byte("TransparentSheet");
    ACTIVETABFONTCOLOR[kind] = colour("ActiveTabFontColor", -1);
    INACTIVETABFONTCOLOR[kind] = colour("InactiveTabFontColor", -1);
    BUTTONFONTCOLOR[kind] = colour("ButtonFontColor", -1);
    TEXTFONTCOLOR[kind] = colour("TextFontColor", -1);
    ONTABFONTCOLOR[kind] = colour("OnTabFontColor", -1);
}

void StyleEngine::CheckManifest(BYTE create)
{
    // LoadStyle passes 0, which only checks; StartStyling passes 1 afterwards so that a missing
    // manifest gets written.
    XP = ApplicationManifest::Check(create) ? 1 : 0;
}

void StyleEngine::ApplyStyle(LONG kind) const
{
    // Each call builds a fresh painter over this engine, so nothing carries over between calls.
    StylePainter(*this).paint(kind);
}

LONG StyleEngine::TabChanged(LONG kind, LONG previousTab, LONG sheet) const
{
    return StylePainter(*this).tabChanged(kind, previousTab, sheet);
}

void StyleEngine::SyncCoolButtons() const
{
    // Depth 0 means styling is off, so the companions are not moved.
    if (COLORDEPTH != 0) {
        CoolButtons::sync();
    }
}

void StyleEngine::TakeCoolButtonEvent(LONG kind, LONG& coolLitImage, LONG& coolLastSelected) const
{
    // coolLitImage and coolLastSelected belong to the caller and carry the lit state from one
    // event to the next.
    CoolButtons::takeEvent(*this, kind, CurrentEvent(), SelectedControl(), coolLitImage, coolLastSelected);
}

// Window procedures call these free functions, which act on the shared GlobalStyle.
void ApplyStyle(LONG kind)
{
    GlobalStyle.ApplyStyle(kind);
}

LONG TabChanged(LONG kind, LONG previousTab, LONG sheet)
{
    return GlobalStyle.TabChanged(kind, previousTab, sheet);
}

void SyncCoolButtons()
{
    GlobalStyle.SyncCoolButtons();
}

void TakeCoolButtonEvent(LONG kind, LONG& coolLitImage, LONG& coolLastSelected)
{
    GlobalStyle.TakeCoolButtonEvent(kind, coolLitImage, coolLastSelected);
}
