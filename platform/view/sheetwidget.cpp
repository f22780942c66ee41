/*
 * Draws tabs and the page under them from the looks given in setTabLooks. The tab bar asks the
 * sheet for each tab's colour and for the transparent flag, so a new set of looks only takes
 * effect through a repaint of both widgets.
 */
#include "platform/view/sheetwidget.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace {

// Fills every role the style paints tab shapes and frames with, so the style's own drawing comes
// out in the colour.
void paintIn(QPalette& palette, const QColor& colour)
{
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Light, QPalette::Midlight}) {
        palette.setColor(role, colour);
    }
}

} // namespace

class SheetWidget::TabBar : public QTabBar
{
public:
    explicit TabBar(SheetWidget& sheet) : m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        // The selected tab last: it overlaps its neighbours.
        for (int i = 0; i < count(); ++i) {
            if (i != currentIndex()) {
                paintTab(painter, i);
            }
        }
        if (currentIndex() >= 0) {
            paintTab(painter, currentIndex());
        }
    }

private:
    void paintTab(QStylePainter& painter, int index)
    {
        // Hidden tabs and tabs without a valid rectangle are not drawn.
        if (!isTabVisible(index)) {
            return;
        }
        QStyleOptionTab option;
        initStyleOption(&option, index);
        if (!option.rect.isValid()) {
            return;
        }
        if (m_sheet.isTransparent()) {
            // Only an outline: the wallpaper shows through; the selected tab's is the stronger.
            const bool selected = index == currentIndex();
            painter.setPen(QPen(option.palette.color(QPalette::WindowText), selected ? 2 : 1));
            painter.setBrush(Qt::NoBrush);
            // For a rect (0,0,100,30), the selected outline runs from y 1 to 31 and the others
            // from y 3 to 29. The selected tab stands taller and reaches down over the page's
            // edge.
            const QRect outline = option.rect.adjusted(1, selected ? 1 : 3, -1, selected ? 2 : 0);
            painter.drawRoundedRect(outline, 3, 3);
        } else {
            // A tab without a colour keeps the style's palette.
            if (const QColor colour = m_sheet.tabColour(index); colour.isValid()) {
                paintIn(option.palette, colour);
            }
            painter.drawControl(QStyle::CE_TabBarTabShape, option);
        }
        // The label is drawn in both modes, over the shape or the outline.
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    }

    SheetWidget& m_sheet;
};

SheetWidget::SheetWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new TabBar(*this));
}

void SheetWidget::setTabLooks(std::vector<TabLook> looks, bool transparent)
{
    for (int i = 0; i < count(); ++i) {
        // Tabs beyond the looks get an invalid colour, which sends them back to the tab bar's
        // default text colour.
        const QColor font = std::size_t(i) < looks.size() ? looks[std::size_t(i)].fontColour : QColor();
        tabBar()->setTabTextColor(i, font);
    }
    m_looks = std::move(looks);
    m_transparent = transparent;
    update();
    // Both repaint: the page takes the selected tab's colour, and the tab bar draws the tabs.
    tabBar()->update();
}

QColor SheetWidget::tabColour(int index) const
{
    // An index of -1, as when there is no current tab, gives an invalid colour.
    if (index >= 0 && std::size_t(index) < m_looks.size() && m_looks[std::size_t(index)].colour.isValid()) {
        return m_looks[std::size_t(index)].colour;
    }
    return QColor();
}

void SheetWidget::paintEvent(QPaintEvent*)
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    // Only the pane is painted; the tab bar paints itself.
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    QPainter painter(this);
    if (m_transparent) {
        painter.setPen(option.palette.color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one so the one-pixel pen stays inside the pane.
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        return;
    }
    // The page takes the selected tab's colour, as if the tab went on down, inside the style's frame.
    const QColor colour = tabColour(currentIndex());
    if (colour.isValid()) {
        paintIn(option.palette, colour);
    }
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    if (colour.isValid()) {
        // Inset by 2 so the frame the style drew stays visible around the fill.
        painter.fillRect(option.rect.adjusted(2, 2, -2, -2), colour);
    }
}
