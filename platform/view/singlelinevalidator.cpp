/*
 * Always accepts: strips control characters through SingleLineText, moving the cursor when
 * anything was dropped.
 */
#include "platform/view/singlelinevalidator.h"

#include "platform/runtime/singlelinetext.h"

#include <algorithm>

QValidator::State SingleLineValidator::validate(QString& input, int& position) const
{
    const QString kept = SingleLineText(input);
    if (kept.size() != input.size()) {
        // The cursor stays after what was before it.
        const qsizetype before = std::clamp<qsizetype>(position, 0, input.size());
        // Two characters dropped before a cursor at 5 leave the cursor at 3.
        position = int(SingleLineText(input.first(before)).size());
        input = kept;
    }
    return Acceptable;
}
