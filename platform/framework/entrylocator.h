#pragma once
// A browse's locator: the text the user types while the list has the focus. Every printable character
// a key or an input method types is appended (at most 39 characters), Backspace removes the last one. The text is
// copied into the locator's field, shown by its control, and narrows the view through the filter
// "3 Locator": with FLOATRIGHT the field contains the text anywhere, else it begins with it; with
// NOCASE both compare as the no-case keys do, without regard to case or accents (TextKey::folded).
// An empty text lists every row.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

#include <QChar>
#include <QList>
#include <QString>
#include <functional>

class BrowseList;
class BrowsePasswordView;

class EntryLocator
{
public:
    static constexpr int MaxLength = 39; // a zero-terminated text of 40
    static inline const QString FilterId = QStringLiteral("3 Locator");

    // control: the control that shows the text; field: the record field it is copied into, and
    // fieldName its label ("PAS:COMPANY"), which names the view's field to narrow.
    template <int N>
    void Init(int control, FixedText<N>& field, const QString& fieldName, int noCase, BrowseList* list)
    {
        m_store = [&field](const QString& text) { field = text; };
        m_fetch = [&field] { return field.clippedView(); };
        init(control, fieldName, noCase, list);
    }

    // The characters a key types into the locator: the printable ones of the text it came with, else
    // the one a US keyboard types; none while Ctrl or Alt is held.
    static QString charactersOf(int key, const QString& text = {});
    // The keys the locator takes while its list has the focus.
    static QList<int> keys();

    // A key pressed in the list, with the characters it typed: true when the text changed.
    bool TakeKey(int key, const QString& text = {});
    // Empties the text (the filter goes at the next narrowing).
    void Reset();
    // The text into the field and the field's control.
    void UpdateWindow();
    // The view narrowed by the text (or no longer narrowed, when it is empty).
    void applyFilter(BrowsePasswordView& view) const;
    // The row in the record buffer passes the locator (the view's filter finds every row that
    // contains the text; without FLOATRIGHT only those that begin with it are kept).
    bool admits() const;

    const QString& text() const { return m_text; }
    // The locator's field in the record buffer, without trailing blanks.
    QString fieldText() const { return fieldView().toString(); }
    // The same, valid until the field changes.
    QStringView fieldView() const { return m_fetch ? m_fetch() : QStringView(); }
    int control() const { return m_control; }
    // The label of the locator's field ("PAS:COMPANY").
    const QString& fieldName() const { return m_fieldName; }

    BYTE NOCASE = 0;
    BYTE FLOATRIGHT = 0;
    // Set by a column sort that leaves the locator to the key's free element only.
    BYTE USEFREEELEMENTONLY = 0;

private:
    void init(int control, const QString& fieldName, int noCase, BrowseList* list);

    std::function<void(const QString&)> m_store;
    std::function<QStringView()> m_fetch;
    QString m_fieldName;
    QString m_text;
    int m_control = 0;
    BrowseList* m_list = nullptr;
};
