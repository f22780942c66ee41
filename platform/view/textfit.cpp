#include "platform/view/textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace {

// The text as shown: without mnemonic marks, its widest line.
int textWidth(const QFontMetrics& metrics, QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QChar(1), QChar(u'&'));
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

struct Need
{
    QString text;
    int besides = 0; // room the control takes besides its text
};

// What the widget must show, or an empty text when it is not one whose text is fitted.
Need needOf(const QWidget& widget)
{
    const QStyle* style = widget.style();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() || label->text().isEmpty()) {
            return {};
        }
        return {label->text(), 2 * label->margin() + 2 * label->frameWidth() + std::max(0, label->indent())};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return {group->title(), 4 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget) + 8};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (qobject_cast<const QCheckBox*>(&widget)) {
            return {button->text(), icon + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &widget) +
                                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget)};
        }
        if (qobject_cast<const QRadioButton*>(&widget)) {
            return {button->text(), icon + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &widget) +
                                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &widget)};
        }
        return {button->text(), icon + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget) +
                                    2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget)};
    }
    return {};
}

} // namespace

void FitText(QWidget& widget, const QFont& designed, int width)
{
    const Need need = needOf(widget);
    QFont font = designed;
    if (!need.text.trimmed().isEmpty() && designed.pointSizeF() > 0) {
        // The largest size, in half points down to 60 % of the designed one, at which the text fits:
        // found by halving the range, so that the steps stay few whatever size the font was given.
        const auto fits = [&](int steps) {
            font.setPointSizeF(designed.pointSizeF() - 0.5 * steps);
            return need.besides + textWidth(QFontMetrics(font), need.text) <= width;
        };
        int fitting = int(std::min(designed.pointSizeF() * 0.4 / 0.5, 1e6));
        int tooLarge = -1;
        if (!fits(0)) {
            tooLarge = 0;
            while (fitting - tooLarge > 1) {
                const int middle = tooLarge + (fitting - tooLarge) / 2;
                (fits(middle) ? fitting : tooLarge) = middle;
            }
        } else {
            fitting = 0;
        }
        font.setPointSizeF(designed.pointSizeF() - 0.5 * fitting);
    }
    if (widget.font() != font) {
        widget.setFont(font);
    }
}
