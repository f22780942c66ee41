#pragma once
// A help page as a screen reader reads it: a read-only document named by the page's title, whose
// text can be read from any place, with the caret and the selection where the page has them.

#include "platform/view/readonlytextaccessible.h"

class QTextEdit;

class HelpPageAccessible : public ReadOnlyTextAccessible
{
public:
    explicit HelpPageAccessible(QTextEdit* page);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Marks a text view as a help page.
    static void markAsHelpPage(QTextEdit& page);
    static bool isHelpPage(const QObject* object);

private:
    QTextEdit* page() const;
};
