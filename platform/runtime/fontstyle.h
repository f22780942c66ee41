#pragma once
// Font styles as the window definitions and the settings hold them: the weight (400 regular,
// 700 bold) plus 0x1000 italic, 0x2000 underline and 0x4000 strike-out. -1 leaves a control's
// own style.

#include "platform/runtime/numbers.h"

#include <QFont>

constexpr LONG FontStyleOwn = -1;
constexpr LONG FontWeightRegular = 400;
constexpr LONG FontWeightBold = 700;
constexpr LONG FontStyleItalic = 0x1000;
constexpr LONG FontStyleUnderline = 0x2000;
constexpr LONG FontStyleStrikeOut = 0x4000;
constexpr LONG FontStyleWeightMask = 0xFFF;

// Gives font the weight and attributes of style. A negative style leaves font as it is; a weight
// of 0 is regular.
void ApplyFontStyle(QFont& font, LONG style);

LONG FontStyleOf(const QFont& font);
