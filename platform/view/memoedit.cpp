#include "platform/view/memoedit.h"

#include <QTextCursor>

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    return text.first(end);
}

} // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves to the next control, as in every other box: a keyboard user can leave the notes.
    setTabChangesFocus(true);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { cutToMaxLength(); });
}

void MemoEdit::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
    cutToMaxLength();
}

void MemoEdit::showText(const QString& text)
{
    const QString shown = withoutTrailingBlanks(text);
    if (withoutTrailingBlanks(toPlainText()) != shown) {
        setPlainText(shown);
    }
}

// What was typed or pasted beyond the limit goes again: the characters just before the cursor.
void MemoEdit::cutToMaxLength()
{
    const qsizetype excess = m_maxLength > 0 ? toPlainText().size() - m_maxLength : 0;
    if (excess <= 0) {
        return;
    }
    QTextCursor cursor = textCursor();
    const int end = std::max(cursor.position(), int(excess));
    cursor.setPosition(end - int(excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}
