/*
 * Presents a QTextEdit help page to a screen reader as a read-only, multi-line document, named by
 * the document's title when the widget has no accessible name of its own. Offsets are character
 * positions in the QTextDocument. Every offset that comes in is clamped to 0..characterCount(), a
 * count that leaves out the document's closing paragraph mark. Index 0 is the one selection there
 * is, and it is the text cursor's own, so setting or clearing it moves the caret the person sees.
 * markAsHelpPage sets a dynamic property that isHelpPage reads.
 */
#include "platform/view/helppageaccessible.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

const char* const HelpPageProperty = "accessibleHelpPage";

} // namespace

HelpPageAccessible::HelpPageAccessible(QTextEdit* page) : ReadOnlyTextAccessible(page, QAccessible::Document) {}

QTextEdit* HelpPageAccessible::page() const
{
    // The constructor only takes a QTextEdit, so the cast holds.
    return static_cast<QTextEdit*>(widget());
}

QAccessible::State HelpPageAccessible::state() const
{
    QAccessible::State state = ReadOnlyTextAccessible::state();
    state.multiLine = true;
    return state;
}

QString HelpPageAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return page()->documentTitle();
    }
    // Other kinds of text, and a name set on the widget, come from the widget as usual.
    return QAccessibleWidget::text(t);
}

void HelpPageAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    const QTextCursor cursor = page()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int HelpPageAccessible::selectionCount() const
{
    return page()->textCursor().hasSelection() ? 1 : 0;
}

void HelpPageAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void HelpPageAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        QTextCursor cursor = page()->textCursor();
        cursor.clearSelection();
        page()->setTextCursor(cursor);
    }
}

void HelpPageAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) {
        return;
    }
    const int last = characterCount();
    QTextCursor cursor = page()->textCursor();
    // The anchor goes to the start and the caret to the end, so an end before the start gives a
    // backward selection; setSelection(0, -5, 10) on 8 characters selects 0..8.
    cursor.setPosition(std::clamp(startOffset, 0, last));
    cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
    page()->setTextCursor(cursor);
}

int HelpPageAccessible::cursorPosition() const
{
    return page()->textCursor().position();
}

void HelpPageAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = page()->textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    page()->setTextCursor(cursor);
}

QString HelpPageAccessible::text(int startOffset, int endOffset) const
{
    const int last = characterCount();
    QTextCursor cursor(page()->document());
    cursor.setPosition(std::clamp(startOffset, 0, last));
    // An end offset below zero reads to the end of the text.
    cursor.setPosition(endOffset < 0 ? last : std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
    // A paragraph's end is a line's end to a screen reader.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

int HelpPageAccessible::characterCount() const
{
    // An empty document still counts its closing mark, 1, which gives 0 here.
    return std::max(0, page()->document()->characterCount() - 1); // without the closing paragraph mark
}

QRect HelpPageAccessible::characterRect(int offset) const
{
    // Only offsets of real characters have a rectangle; the rest get an empty one.
    if (offset < 0 || offset >= characterCount()) {
        return {};
    }
    QTextCursor cursor(page()->document());
    cursor.setPosition(offset);
    QRect place = page()->cursorRect(cursor);
    cursor.setPosition(offset + 1);
    const QRect after = page()->cursorRect(cursor);
    // The character's width is taken from the next caret place on the same line; at a line's end
    // or a wrap, the caret's own rectangle is kept.
    if (after.top() == place.top() && after.left() > place.left()) {
        place.setRight(after.left() - 1);
    }
    // cursorRect is in viewport coordinates; the screen reader wants screen ones.
    return QRect(page()->viewport()->mapToGlobal(place.topLeft()), place.size());
}

int HelpPageAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inside = page()->viewport()->mapFromGlobal(point);
    if (!page()->viewport()->rect().contains(inside)) {
        return -1;
    }
    return page()->cursorForPosition(inside).position();
}

void HelpPageAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The caret ends at endIndex, so the end of the text is scrolled into view.
    setSelection(0, startIndex, endIndex);
    page()->ensureCursorVisible();
}

void HelpPageAccessible::markAsHelpPage(QTextEdit& page)
{
    page.setProperty(HelpPageProperty, true);
}

bool HelpPageAccessible::isHelpPage(const QObject* object)
{
    return object && object->property(HelpPageProperty).toBool();
}
