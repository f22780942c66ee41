#include "platform/view/childarrangement.h"

#include "platform/runtime/windowplacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace ChildArrangement {

namespace {

using Arrange = std::vector<QRect> (*)(const std::vector<WindowPlacement::Arranged>&, const QRect&, int);

// The open children (in the order given) back at their normal state, placed as the rule says.
void arrange(QMdiArea& area, QMdiArea::WindowOrder order, Arrange rule)
{
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* sub : area.subWindowList(order)) {
        if (sub->isVisible() && !sub->isMinimized()) {
            sub->showNormal();
            children.push_back(sub);
        }
    }
    std::vector<WindowPlacement::Arranged> windows;
    for (QMdiSubWindow* sub : children) {
        windows.push_back({sub->size(), minimumOf(*sub), isResizable(*sub)});
    }
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const std::vector<QRect> places = rule(windows, area.viewport()->rect(), step);
    for (std::size_t i = 0; i < children.size() && i < places.size(); ++i) {
        // The child tells the model its new place and size itself.
        children[i]->setGeometry(places[i]);
        children[i]->raise();
    }
}

} // namespace

QSize minimumOf(const QMdiSubWindow& child)
{
    return child.minimumSize().expandedTo(child.minimumSizeHint());
}

bool isResizable(const QMdiSubWindow& child)
{
    return child.minimumSize() != child.maximumSize();
}

void tile(QMdiArea& area)
{
    arrange(area, QMdiArea::CreationOrder, WindowPlacement::tiled);
}

// Bottom to top as they lie, so that the one the user worked in ends on top.
void cascade(QMdiArea& area)
{
    arrange(area, QMdiArea::StackingOrder, WindowPlacement::cascaded);
}

void arrangeIcons(QMdiArea& area)
{
    int x = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (sub->isMinimized()) {
            sub->move(x, area.viewport()->height() - sub->height());
            x += sub->width();
        }
    }
}

} // namespace ChildArrangement
