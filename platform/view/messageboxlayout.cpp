/*
 * Lays out a message box's client area from the window model: an optional 32-pixel icon at the top
 * left, the first string control's text word-wrapped beside it, and the button controls in a row
 * below. All spacing comes from the font's line height, so the box grows with its font. The
 * function creates the icon label itself but only returns places for the text and buttons, leaving
 * their widgets to the caller.
 */
#include "platform/view/messageboxlayout.h"

#include "platform/runtime/messagebox.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/accessibleroles.h"
#include "platform/view/clientarea.h"
#include "platform/view/imageloader.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <vector>

namespace {

// Any icon number other than these three gets the information image.
const char* iconName(int icon)
{
    return icon == MessageIcon::Hand          ? "STD:ERROR"
           : icon == MessageIcon::Question    ? "STD:QUESTION"
           : icon == MessageIcon::Exclamation ? "STD:WARNING"
                                              : "STD:INFORMATION";
}

} // namespace

MessageBoxLayout LayOutMessageBox(const WindowModel& model, ClientArea& client)
{
    client.setWindowFlag(Qt::Dialog, true);
    MarkAsAlert(client); // a screen reader reads it out as an alert
    const QFontMetrics metrics(client.font());
    // One line height is the margin on every side; half of it separates neighbouring buttons.
    const int margin = metrics.height();
    int textLeft = margin;
    const int iconNumber = NumberFromText(model.property(0, Prop::Icon));
    if (iconNumber != 0) {
        auto* icon = new QLabel(&client);
        icon->setObjectName(QStringLiteral("messageIcon"));
        icon->setPixmap(ImageLoader::icon(QLatin1String(iconName(iconNumber))).pixmap(32, 32));
        icon->setGeometry(margin, margin, 32, 32);
        textLeft += 32 + margin;
    }
    MessageBoxLayout layout;
    std::vector<int> buttons;
    for (int control : model.controls()) {
        const int type = model.controlType(control);
        if (type == ButtonControl) {
            buttons.push_back(control);
        } else if (type == StringControl && layout.text == 0) {
            layout.text = control;
        }
    }
    // The text column wraps at 420 pixels; the tall rectangle only lets the bounding box grow
    // downward as far as the text needs.
    const QRect textBounds =
        metrics.boundingRect(QRect(0, 0, 420, 10000), Qt::TextWordWrap, model.property(layout.text, Prop::Text));
    const int buttonHeight = metrics.height() + 12;
    int buttonsWidth = 0;
    std::vector<int> widths;
    for (int button : buttons) {
        const QString label = model.property(button, Prop::Text).remove('&');
        // Ampersands are stripped because a mnemonic marker takes no width on screen; a button is
        // its label plus 12 pixels a side, never under 80: a 30-pixel label gives 80, a 70-pixel
        // one 94.
        widths.push_back(std::max(metrics.horizontalAdvance(label) + 24, 80));
        buttonsWidth += widths.back() + margin / 2;
    }
    // The title bar shows the whole caption too: the window manager puts its icon and three buttons
    // beside it, in a bold face of about the box's size.
    QFont titleFont = client.font();
    titleFont.setBold(true);
    // Four 24-pixel slots stand for the title bar's icon and three buttons, plus a margin on each
    // side.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(model.caption()) + 4 * 24 + 2 * margin;
    const int width = std::max({textLeft + textBounds.width() + margin, buttonsWidth + margin * 2, titleWidth});
    // The text block is at least as tall as the icon, so the button row clears both.
    const int textHeight = std::max(textBounds.height(), iconNumber ? 32 : 0);
    layout.places[layout.text] = QRect(textLeft, margin, textBounds.width() + 2, textHeight);
    // buttonsWidth counts a half-margin gap after every button, the last included, so adding one
    // back right-aligns the row: width 400, margin 16, two 80-pixel buttons give buttonsWidth 176
    // and x 216, and the last button ends at 384, one margin from the edge.
    int x = width - margin - buttonsWidth + margin / 2;
    const int y = margin * 2 + textHeight;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        layout.places[buttons[i]] = QRect(x, y, widths[i], buttonHeight);
        x += widths[i] + margin / 2;
    }
    client.setFixedSize(width, y + buttonHeight + margin);
    return layout;
}
