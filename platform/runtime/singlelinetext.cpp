/*
 * Drops the characters in Qt's Other_Control category; text without any is returned as it is. Only
 * entries, combos and spin boxes count as single-line.
 */
#include "platform/runtime/singlelinetext.h"

#include "platform/runtime/windowdefinition.h"

#include <algorithm>

namespace {

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString SingleLineText(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), isControlCharacter)) {
        return text;
    }
    QString kept = text;
    kept.removeIf(isControlCharacter);
    return kept;
}

bool IsSingleLineControlType(int type)
{
    return type == EntryControl || type == ComboControl || type == SpinControl;
}
