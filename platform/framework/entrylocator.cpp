/*
 * Turns keys pressed in a browse list into a locator text and checks rows against it. TakeKey
 * edits m_text by code points, charactersOf filters what a key types, and keys lists every key
 * worth registering. applyFilter puts the text into the view as a folded "contains" filter. admits
 * then narrows each fetched row to a prefix match unless FLOATRIGHT is set. The typed Init stores
 * two closures over the record field, so UpdateWindow can write it and admits can read it.
 */
#include "platform/framework/entrylocator.h"

#include "platform/filedriver/textkey.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/keycode.h"

void EntryLocator::init(int control, const QString& fieldName, int noCase, BrowseList* list)
{
    m_control = control;
    // Keeps only the part after the colon ("PAS:COMPANY" gives "COMPANY"), the name the view's
    // filter expects.
    m_fieldName = fieldName.mid(fieldName.indexOf(u':') + 1);
    NOCASE = BYTE(noCase);
    m_list = list;
    m_text.clear();
}

QString EntryLocator::charactersOf(int key, const QString& text)
{
    if ((key & (Key::Ctrl | Key::Alt)) != 0) {
        return {};
    }
    if (text.isEmpty()) {
        const QChar character = CharacterOfKey(key);
        return character.isNull() ? QString() : QString(character);
    }
    QString printable;
    // Iterates by code point so a character outside the BMP is kept or dropped whole;
    // non-printable ones are dropped.
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isPrint(character)) {
            printable += QString::fromUcs4(&character, 1);
        }
    }
    return printable;
}

QList<int> EntryLocator::keys()
{
    QList<int> all{Key::Backspace, Key::Character};
    // Every virtual key, plain and with Shift, that CharacterOfKey maps to a character, plus
    // Backspace and the generic character key.
    for (int key = 1; key <= Key::VirtualKeyMask; ++key) {
        for (const int code : {key, key | Key::Shift}) {
            if (!CharacterOfKey(code).isNull()) {
                all << code;
            }
        }
    }
    return all;
}

bool EntryLocator::TakeKey(int key, const QString& text)
{
    if (key == Key::Backspace) {
        if (m_text.isEmpty()) {
            return false;
        }
        // A trailing low surrogate means a surrogate pair, and the pair is removed as one
        // character.
        m_text.chop(m_text.size() >= 2 && m_text.back().isLowSurrogate() ? 2 : 1);
        return true;
    }
    const QString typed = charactersOf(key, text);
    // room is how much of typed CutLength lets fit into what remains of MaxLength; when it gives
    // 0, the text stays as it was and false is returned.
    const qsizetype room = CutLength(typed, MaxLength - m_text.size());
    if (room == 0) {
        return false;
    }
    m_text += typed.first(room);
    return true;
}

void EntryLocator::Reset()
{
    m_text.clear();
}

void EntryLocator::UpdateWindow()
{
    if (m_store) {
        m_store(m_text);
    }
    if (m_control != 0) {
        DisplayControls(m_control);
    }
}

void EntryLocator::applyFilter(BrowsePasswordView& view) const
{
    if (m_text.isEmpty()) {
        view.removeFilter(FilterId);
        return;
    }
    // The filter always matches "contains", folded; the prefix rule without FLOATRIGHT is left to
    // admits.
    view.setFilter(FilterId, ViewFilter{m_fieldName, ViewFilter::ContainsFolded, m_text});
}

bool EntryLocator::admits() const
{
    // With FLOATRIGHT the view's filter already decided; an empty text or a field not set up by
    // Init admits every row.
    if (FLOATRIGHT != 0 || m_text.isEmpty() || !m_fetch) {
        return true;
    }
    // Without NOCASE the prefix comparison is exact; with it, both sides are folded the way
    // TextKey folds the no-case keys.
    if (NOCASE == 0) {
        return fieldText().startsWith(m_text);
    }
    return TextKey::folded(fieldView()).startsWith(TextKey::folded(m_text));
}
