#pragma once
// The box of a text control (a memo): it shows the text without the blanks that pad a fixed-length
// variable, so a click below the text lands at its end, and it takes no more characters than the
// variable keeps, so nothing typed is dropped on saving.

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit
{
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    void setMaxLength(int length); // 0: no limit
    int maxLength() const { return m_maxLength; }
    // Shows the model's text unless the box already shows it, trailing blanks aside (the user may be
    // typing a blank at the end).
    void showText(const QString& text);

private:
    void cutToMaxLength();

    int m_maxLength = 0;
};
