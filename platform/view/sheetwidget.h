#pragma once
// A sheet of tabs as the styling engine colours it: each tab in a colour and font colour of its own,
// the page under the tabs in the selected tab's colour, or, for a transparent sheet, only outlines
// over the window's wallpaper.

#include <QColor>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

class SheetWidget : public QTabWidget
{
public:
    struct TabLook
    {
        QColor colour;     // invalid: the sheet's own
        QColor fontColour; // invalid: the sheet's own
    };

    explicit SheetWidget(QWidget* parent);

    void setTabLooks(std::vector<TabLook> looks, bool transparent);
    bool isTransparent() const { return m_transparent; }
    // The colour a tab is drawn in (invalid when the toolkit's own).
    QColor tabColour(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class TabBar;
    std::vector<TabLook> m_looks;
    bool m_transparent = false;
};
