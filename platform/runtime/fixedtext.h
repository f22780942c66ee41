#pragma once
// Text variables of the data: FixedText<N> holds exactly N characters, blank-padded, and
// CString<N> at most N-1 characters without padding. Assignment cuts what does not fit.
//
// Widths count UTF-16 characters (QChar), as the view's length limits do, but a cut never
// splits a surrogate pair: such a character is dropped whole, and a FixedText pads the gap.
//
// Comparisons between any of these texts, QString and const char* (UTF-8) ignore trailing
// blanks on both sides, are case-sensitive and compare character codes; leading blanks count.

#include "platform/runtime/numbers.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <compare>
#include <concepts>
#include <cstring>

// The length of the longest start of text that holds at most limit characters, without
// splitting a surrogate pair.
inline qsizetype CutLength(QStringView text, qsizetype limit)
{
    if (limit <= 0) {
        return 0;
    }
    if (text.size() <= limit) {
        return text.size();
    }
    return text[limit - 1].isHighSurrogate() && text[limit].isLowSurrogate() ? limit - 1 : limit;
}

// text without its trailing blanks
inline QStringView ClipView(QStringView text)
{
    // A memo's padding runs to thousands of blanks: it is passed over a block at a time.
    static constexpr qsizetype Block = 64;
    static const QString blanks(Block, u' ');
    qsizetype length = text.size();
    while (length >= Block &&
           std::memcmp(text.data() + length - Block, blanks.constData(), Block * sizeof(QChar)) == 0) {
        length -= Block;
    }
    while (length > 0 && text[length - 1] == u' ') {
        --length;
    }
    return text.first(length);
}

inline std::strong_ordering CompareClipped(QStringView left, QStringView right)
{
    return ClipView(left).compare(ClipView(right), Qt::CaseSensitive) <=> 0;
}

// What FixedText and CString share: assignment and comparisons. Derived provides text() and
// assign().
template <class Derived>
class TextValue;

template <class T>
concept IsTextValue = std::derived_from<T, TextValue<T>>;

template <class Derived>
class TextValue
{
public:
    Derived& operator=(const QString& text)
    {
        derived().assign(text);
        return derived();
    }
    Derived& operator=(const char* text) { return *this = QString::fromUtf8(text); }
    template <IsTextValue Other>
    Derived& operator=(const Other& other)
    {
        return *this = other.text();
    }

    QString clipped() const { return clippedView().toString(); }
    QStringView clippedView() const { return ClipView(value()); }
    bool isBlank() const { return clippedView().isEmpty(); }

    bool operator==(const QString& other) const { return CompareClipped(value(), other) == 0; }
    bool operator==(const char* other) const { return *this == QString::fromUtf8(other); }
    template <IsTextValue Other>
    bool operator==(const Other& other) const
    {
        return CompareClipped(value(), other.text()) == 0;
    }

    std::strong_ordering operator<=>(const QString& other) const { return CompareClipped(value(), other); }
    std::strong_ordering operator<=>(const char* other) const { return *this <=> QString::fromUtf8(other); }
    template <IsTextValue Other>
    std::strong_ordering operator<=>(const Other& other) const
    {
        return CompareClipped(value(), other.text());
    }

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    const QString& value() const { return static_cast<const Derived&>(*this).text(); }
};

template <int N>
class FixedText : public TextValue<FixedText<N>>
{
    static_assert(N > 0, "a fixed-length text holds at least one character");

public:
    using TextValue<FixedText>::operator=;

    FixedText() : m_text(N, u' ') {}
    FixedText(const QString& text) { assign(text); }
    FixedText(const char* text) { assign(QString::fromUtf8(text)); }
    template <IsTextValue Other>
    FixedText(const Other& other)
    {
        assign(other.text());
    }

    static constexpr int size() { return N; }
    // all N characters, padding included
    const QString& text() const { return m_text; }
    void clear() { m_text.fill(u' ', N); }

private:
    friend class TextValue<FixedText>;

    // One allocation: rows are read into fixed texts a hundred thousand at a time.
    void assign(const QString& text)
    {
        const qsizetype kept = CutLength(text, N);
        if (kept == N && text.size() == N) {
            m_text = text;
            return;
        }
        QString padded(N, Qt::Uninitialized);
        std::copy_n(text.constData(), kept, padded.data());
        std::fill(padded.data() + kept, padded.data() + N, u' ');
        m_text = std::move(padded);
    }

    QString m_text;
};

template <int N>
class CString : public TextValue<CString<N>>
{
    static_assert(N > 1, "a zero-terminated text of N holds N-1 characters");

public:
    using TextValue<CString>::operator=;

    CString() = default;
    CString(const QString& text) { assign(text); }
    CString(const char* text) { assign(QString::fromUtf8(text)); }
    template <IsTextValue Other>
    CString(const Other& other)
    {
        assign(other.text());
    }

    static constexpr int capacity() { return N - 1; }
    const QString& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    friend class TextValue<CString>;

    // A text that fits is shared, not copied.
    void assign(const QString& text)
    {
        const qsizetype kept = CutLength(text, N - 1);
        m_text = kept == text.size() ? text : text.first(kept);
    }

    QString m_text;
};

// Binding to controls: a FixedText shows all its characters, padding included.
template <IsTextValue T>
QString ToText(const T& variable)
{
    return variable.text();
}

template <IsTextValue T>
void FromText(T& variable, const QString& text)
{
    variable = text;
}
