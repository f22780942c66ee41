#pragma once
// A string that shows a variable (the locator's typed text, a result line) as a screen reader reads
// it: a read-only text named by its caption, whose text is what it shows.

#include <QAccessibleWidget>

class QLabel;

class DisplayedValueAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DisplayedValueAccessible(QLabel* label);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface: the shown text, with nothing to select and no cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Marks a label as showing a variable; tells a screen reader that its text changed.
    static void markAsDisplayedValue(QLabel& label);
    static bool isDisplayedValue(const QObject* object);
    static void textChanged(QLabel& label, const QString& before);

private:
    QString shown() const;
};
