#pragma once
// A string that shows a variable (the locator's typed text, a result line) as a screen reader reads
// it: a read-only text named by its caption, whose text is what it shows.

#include "platform/view/readonlytextaccessible.h"

class QLabel;

class DisplayedValueAccessible : public ReadOnlyTextAccessible
{
public:
    explicit DisplayedValueAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    // Marks a label as showing a variable; tells a screen reader that its text changed.
    static void markAsDisplayedValue(QLabel& label);
    static bool isDisplayedValue(const QObject* object);
    static void textChanged(QLabel& label, const QString& before);

private:
    QString shown() const;
};
