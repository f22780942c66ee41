/*
 * Builds the text that no-case keys compare. ASCII-only text just has A-Z lowered. Other text is
 * decomposed, loses the nonspacing marks that follow Latin, Greek or Common-script characters, and
 * has some letters spelt out. It is then case folded and recomposed. sortKey() adds a "\x01" and
 * the case-folded text when that differs, so variants sort beside their base form but stay
 * distinct values.
 */
#include "platform/filedriver/textkey.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace {

bool isAscii(QStringView text)
{
    // Tests UTF-16 units, so any surrogate pair makes the text non-ASCII.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Letters with no canonical decomposition that readers still take for their base letters.
QStringView spelledOut(char32_t c)
{
    switch (c) {
    case U'ß':
    case U'ẞ':
        return u"ss";
    case U'æ':
    case U'Æ':
        return u"ae";
    case U'œ':
    case U'Œ':
        return u"oe";
    case U'ø':
    case U'Ø':
        return u"o";
    case U'ł':
    case U'Ł':
        return u"l";
    case U'đ':
    case U'Đ':
    case U'ð':
    case U'Ð':
        return u"d";
    case U'þ':
    case U'Þ':
        return u"th";
    case U'ı':
        return u"i";
    case U'ħ':
    case U'Ħ':
        return u"h";
    default:
        return {};
    }
}

bool marksAreAccents(char32_t base)
{
    const QChar::Script script = QChar::script(base);
    // Marks after any other script are kept. For example, Cyrillic "й" decomposes to "и" plus a
    // breve, and the breve stays.
    return script == QChar::Script_Latin || script == QChar::Script_Greek || script == QChar::Script_Common;
}

} // namespace

namespace TextKey {

QString asciiLowered(QStringView text)
{
    QString lowered = text.toString();
    for (QChar& c : lowered) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return lowered;
}

QString folded(QStringView text)
{
    // For pure ASCII, case folding is the same as lowering A-Z, and there are no marks or special
    // letters to handle.
    if (isAscii(text)) {
        return asciiLowered(text);
    }
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    char32_t base = 0;
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing && marksAreAccents(base)) {
            continue;
        }
        // Only non-marks move the base, so every mark in a run is tested against the same letter.
        if (QChar::category(c) != QChar::Mark_NonSpacing) {
            base = c;
        }
        if (const QStringView spelled = spelledOut(c); !spelled.isEmpty()) {
            kept.append(spelled);
        } else {
            kept.append(QString::fromUcs4(&c, 1));
        }
    }
    // Recomposing joins the marks that were kept back onto their letters.
    return kept.toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString sortKey(QStringView text)
{
    QString key = folded(text);
    // ASCII text folds to its own case-folded form, so no suffix is needed.
    if (isAscii(text)) {
        return key;
    }
    const QString caseFolded = text.toString().toCaseFolded().normalized(QString::NormalizationForm_C);
    // For "Äpfel", the folded text is "apfel" and the case-folded text is "äpfel", so the key
    // becomes "apfel\x01äpfel".
    if (caseFolded != key) {
        key += u'\x01';
        key += caseFolded;
    }
    return key;
}

} // namespace TextKey
