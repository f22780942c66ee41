#include "appearance/fontchanger.h"

#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <functional>

namespace {

LONG number(int control, int property, int index = 0)
{
    return NumberFromText(GetProperty(control, property, index));
}

// An attribute that is not set reads as the value that means "none of its own".
LONG numberOr(const QString& text, LONG otherwise)
{
    return text.isEmpty() ? otherwise : NumberFromText(text);
}

bool isList(int type)
{
    return type == ListControl || type == ComboControl;
}

// Menus and the toolbar keep their font and place; 270 and 271 are forms of lists the platform
// reports with numbers of their own.
bool isSkipped(int control)
{
    switch (number(control, Prop::Type)) {
    case MenuControl:
    case ItemControl:
    case MenuBarControl:
    case ToolbarControl:
    case 270:
    case 271:
        return true;
    default:
        return number(control, Prop::InToolbar) == 1;
    }
}

// Runs f with the window in pixel measure, then switches it back through its own measure (which makes
// the platform take the window's units afresh) and leaves it in the measure it had.
void inPixels(const std::function<void()>& f)
{
    const bool pixels = number(0, Prop::Pixels) == 1;
    SetProperty(0, Prop::Pixels, 1);
    f();
    SetProperty(0, Prop::Pixels, 0);
    if (pixels) {
        SetProperty(0, Prop::Pixels, 1);
    }
}

FontChanger::Font controlFont(int control)
{
    QString name;
    FontChanger::Font font;
    int size = 0, colour = 0, style = 0, charset = 0;
    GetControlFont(control, name, size, colour, style, charset);
    font.NAME = name;
    font.SIZE = size;
    font.COLOUR = colour;
    font.STYLE = style;
    font.CHARSET = charset;
    return font;
}

FontChanger::Font columnFont(int control, int column)
{
    FontChanger::Font font;
    font.NAME = GetProperty(control, Prop::ColumnFontName, column);
    font.SIZE = numberOr(GetProperty(control, Prop::ColumnFontSize, column), 0);
    font.COLOUR = numberOr(GetProperty(control, Prop::ColumnFontColor, column), -1);
    font.STYLE = numberOr(GetProperty(control, Prop::ColumnFontStyle, column), -1);
    font.CHARSET = numberOr(GetProperty(control, Prop::ColumnFontCharset, column), 0);
    return font;
}

void setColumnFont(int control, int column, const FontChanger::Font& font)
{
    SetProperty(control, Prop::ColumnFontName, column, font.NAME.clipped());
    SetProperty(control, Prop::ColumnFontColor, column, QString::number(font.COLOUR));
    SetProperty(control, Prop::ColumnFontStyle, column, QString::number(font.STYLE));
    SetProperty(control, Prop::ColumnFontCharset, column, QString::number(ToByte(font.CHARSET)));
    SetProperty(control, Prop::ColumnFontSize, column, QString::number(font.SIZE));
}

// Column 1 shows the list's own font where the column gives none of its own.
FontChanger::Font firstColumnFont(int control, FontChanger::Font font)
{
    const FontChanger::Font own = controlFont(control);
    if (font.NAME.isBlank()) {
        font.NAME = own.NAME;
    }
    for (auto member : {&FontChanger::Font::COLOUR, &FontChanger::Font::STYLE, &FontChanger::Font::CHARSET,
                        &FontChanger::Font::SIZE}) {
        if (font.*member <= 0) {
            font.*member = own.*member;
        }
    }
    return font;
}

} // namespace

void FontChanger::SetWindowFont(const QString& name, LONG size, LONG colour, LONG style, LONG charset, BYTE keepName,
                                BYTE listsOnly)
{
    OLDFONT = controlFont(0);
    const FixedText<31> given(name);
    NEWFONT.NAME = keepName == 1 || given.isBlank() ? OLDFONT.NAME : given;
    NEWFONT.SIZE = size == -1 ? OLDFONT.SIZE : size;
    NEWFONT.COLOUR = colour == -1 ? OLDFONT.COLOUR : colour;
    NEWFONT.STYLE = style == -1 ? OLDFONT.STYLE : style;
    NEWFONT.CHARSET = charset == -1 ? OLDFONT.CHARSET : charset;

    CTRLQ = std::make_unique<std::vector<ControlLayout>>();
    CaptureLayout();
    ApplyFont();
    ToggleMeasure();
    RestoreLayout(listsOnly);
    CTRLQ.reset();
}

void FontChanger::ToggleMeasure()
{
    inPixels([] {});
}

void FontChanger::CaptureLayout()
{
    CLIENTH = number(0, Prop::ClientHeight);
    inPixels([this] {
        WXPOS = number(0, Prop::Xpos);
        WYPOS = number(0, Prop::Ypos);
        WW = number(0, Prop::Width);
        WH = number(0, Prop::Height);
    });

    CTRLQ->clear();
    int control = 0;
    do {
        if (!isSkipped(control)) {
            ControlLayout entry;
            entry.CTRL = control;
            entry.XPOS = number(control, Prop::Xpos);
            entry.YPOS = number(control, Prop::Ypos);
            entry.WIDTH = number(control, Prop::Width);
            entry.HEIGHT = number(control, Prop::Height);
            if (control == 0) {
                entry.MINWIDTH = number(0, Prop::MinWidth);
                entry.MINHEIGHT = number(0, Prop::MinHeight);
            }
            if (isList(number(control, Prop::Type))) {
                entry.LINEHEIGHT = number(control, Prop::LineHeight);
                while (entry.NUMCOLS < MaxColumns && number(control, Prop::ColumnPresent, entry.NUMCOLS + 1) != 0) {
                    entry.COLWIDTH[entry.NUMCOLS] = number(control, Prop::ColumnWidth, entry.NUMCOLS + 1);
                    ++entry.NUMCOLS;
                }
            }
            CTRLQ->push_back(entry);
        }
        control = number(0, Prop::NextField, control);
    } while (control != 0);
}

// The window comes last, so that every control is compared with the window's font as it was.
void FontChanger::ApplyFont()
{
    for (auto entry = CTRLQ->rbegin(); entry != CTRLQ->rend(); ++entry) {
        const int control = entry->CTRL;
        const int type = number(control, Prop::Type);
        Font working = controlFont(control);
        if (type != RichTextControl) {
            SubstituteFont(working);
            SetControlFont(control, working.NAME.clipped(), working.SIZE, working.COLOUR, working.STYLE,
                           ToByte(working.CHARSET));
        }
        if (!isList(type)) {
            continue;
        }
        // Every column, present or not, so that a column shown later has the new font too.
        for (int column = 1; column <= MaxColumns; ++column) {
            Font font = column == 1 ? firstColumnFont(control, working) : columnFont(control, column);
            SubstituteFont(font);
            setColumnFont(control, column, font);
        }
    }
}

// Each attribute on its own: a control in the window's face but another size gets the new face and
// keeps its size.
void FontChanger::SubstituteFont(Font& font) const
{
    if (font.NAME == OLDFONT.NAME) {
        font.NAME = NEWFONT.NAME;
    }
    for (auto member : {&Font::COLOUR, &Font::STYLE, &Font::CHARSET, &Font::SIZE}) {
        if (font.*member == OLDFONT.*member) {
            font.*member = NEWFONT.*member;
        }
    }
}

void FontChanger::RestoreLayout(BYTE listsOnly)
{
    bool first = true;
    for (auto entry = CTRLQ->rbegin(); entry != CTRLQ->rend(); ++entry) {
        const int control = entry->CTRL;
        if (listsOnly != 1) {
            if (control == 0) {
                if (entry->MINWIDTH > 0) {
                    SetProperty(0, Prop::MinWidth, entry->MINWIDTH);
                }
                if (entry->MINHEIGHT > 0) {
                    SetProperty(0, Prop::MinHeight, entry->MINHEIGHT);
                }
            }
            place(*entry);
            if (first) {
                place(*entry);
            }
        }
        first = false;
        if (isList(number(control, Prop::Type))) {
            restoreListFigures(*entry);
        }
    }
    restoreClientHeight();
    restorePosition();
}

// A row height or column width that read as 0 was never set: the list keeps its own, where writing
// 0 would collapse the rows or the column.
void FontChanger::restoreListFigures(const ControlLayout& entry) const
{
    if (entry.LINEHEIGHT > 0) {
        SetProperty(entry.CTRL, Prop::LineHeight, entry.LINEHEIGHT);
    }
    for (int column = 1; column <= entry.NUMCOLS; ++column) {
        if (const LONG width = entry.COLWIDTH[std::size_t(column - 1)]; width > 0) {
            SetProperty(entry.CTRL, Prop::ColumnWidth, column, QString::number(width));
        }
    }
}

// A control that the platform sizes itself is left to the platform, which sizes it for the new font.
void FontChanger::place(const ControlLayout& entry) const
{
    const int control = entry.CTRL;
    SetProperty(control, Prop::Xpos, entry.XPOS);
    SetProperty(control, Prop::Ypos, entry.YPOS);
    if (number(control, Prop::DefaultWidth) == 0) {
        SetProperty(control, Prop::Width, entry.WIDTH);
    } else {
        number(control, Prop::Width);
        SetProperty(control, Prop::DefaultWidth, 1);
    }
    if (number(control, Prop::DefaultHeight) == 0) {
        SetProperty(control, Prop::Height, entry.HEIGHT);
    } else {
        number(control, Prop::Height);
        SetProperty(control, Prop::DefaultHeight, 1);
    }
}

// The frame around the client area need not scale with the font, so the client area is measured
// again; a few passes are enough, and a window that will not settle keeps the last height.
void FontChanger::restoreClientHeight() const
{
    for (int pass = 0; pass < 3; ++pass) {
        const LONG current = number(0, Prop::ClientHeight);
        if (current == CLIENTH) {
            return;
        }
        const LONG difference = CLIENTH - current;
        const LONG minimum = number(0, Prop::MinHeight);
        if (minimum > 0) {
            SetProperty(0, Prop::MinHeight, minimum + difference);
        }
        SetProperty(0, Prop::Height, number(0, Prop::Height) + difference);
    }
}

void FontChanger::restorePosition() const
{
    inPixels([this] {
        if (number(0, Prop::Centred) == 1) {
            SetProperty(0, Prop::Xpos, WXPOS + (WW - number(0, Prop::Width)) / 2);
            SetProperty(0, Prop::Ypos, WYPOS + (WH - number(0, Prop::Height)) / 2);
        } else {
            SetProperty(0, Prop::Xpos, WXPOS);
            SetProperty(0, Prop::Ypos, WYPOS);
        }
    });
}
