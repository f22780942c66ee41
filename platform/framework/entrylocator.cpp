#include "platform/framework/entrylocator.h"

#include "platform/framework/browsepasswordview.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/keycode.h"

namespace {

// The signs of a US keyboard: unshifted and shifted character of each sign key.
struct SignKey
{
    int key;
    char plain;
    char shifted;
};

constexpr SignKey SignKeys[] = {
    {Key::Semicolon, ';', ':'},    {Key::Equal, '=', '+'},       {Key::Comma, ',', '<'},
    {Key::Minus, '-', '_'},        {Key::Period, '.', '>'},      {Key::Slash, '/', '?'},
    {Key::Backquote, '`', '~'},    {Key::BracketLeft, '[', '{'}, {Key::Backslash, '\\', '|'},
    {Key::BracketRight, ']', '}'}, {Key::Apostrophe, '\'', '"'},
};

constexpr char ShiftedDigits[] = ")!@#$%^&*(";

} // namespace

void EntryLocator::init(int control, const QString& fieldName, int noCase, BrowseList* list)
{
    m_control = control;
    m_fieldName = fieldName.mid(fieldName.indexOf(u':') + 1);
    NOCASE = BYTE(noCase);
    m_list = list;
    m_text.clear();
}

QChar EntryLocator::characterOf(int key)
{
    if ((key & (Key::Ctrl | Key::Alt)) != 0) {
        return {};
    }
    const bool shift = (key & Key::Shift) != 0;
    const int plain = key & Key::VirtualKeyMask;
    if (plain >= Key::A && plain <= Key::Z) {
        return QChar(shift ? plain : plain + ('a' - 'A'));
    }
    if (plain >= Key::Digit0 && plain <= Key::Digit9) {
        return QChar(shift ? ShiftedDigits[plain - Key::Digit0] : plain);
    }
    if (plain == Key::Space) {
        return QChar(u' ');
    }
    for (const SignKey& sign : SignKeys) {
        if (sign.key == plain) {
            return QChar(shift ? sign.shifted : sign.plain);
        }
    }
    return {};
}

QList<int> EntryLocator::keys()
{
    QList<int> all{Key::Backspace, Key::Space, Key::Space | Key::Shift};
    auto both = [&all](int key) { all << key << (key | Key::Shift); };
    for (int key = Key::A; key <= Key::Z; ++key) {
        both(key);
    }
    for (int key = Key::Digit0; key <= Key::Digit9; ++key) {
        both(key);
    }
    for (const SignKey& sign : SignKeys) {
        both(sign.key);
    }
    return all;
}

bool EntryLocator::TakeKey(int key)
{
    if (key == Key::Backspace) {
        if (m_text.isEmpty()) {
            return false;
        }
        m_text.chop(1);
        return true;
    }
    const QChar character = characterOf(key);
    if (character.isNull() || m_text.size() >= MaxLength) {
        return false;
    }
    m_text += character;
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
    view.setFilter(FilterId, ViewFilter{m_fieldName, ViewFilter::ContainsUpper, m_text});
}

bool EntryLocator::admits() const
{
    if (FLOATRIGHT != 0 || m_text.isEmpty() || !m_fetch) {
        return true;
    }
    return fieldText().startsWith(m_text, NOCASE != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive);
}
