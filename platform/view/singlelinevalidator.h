#pragma once
// Keeps a one-line edit free of control characters: whatever is typed, pasted or dropped into it loses
// them before the edit shows it or reports it edited.

#include <QValidator>

class SingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
