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
#include <compare>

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
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == u' ') {
        --length;
    }
    return text.first(length);
}

inline std::strong_ordering CompareClipped(QStringView left, QStringView right)
{
    return ClipView(left).compare(ClipView(right), Qt::CaseSensitive) <=> 0;
}

template <int N>
class CString;

template <int N>
class FixedText
{
    static_assert(N > 0, "a fixed-length text holds at least one character");

public:
    FixedText() : m_text(N, u' ') {}
    FixedText(const QString& text) { assign(text); }
    FixedText(const char* text) { assign(QString::fromUtf8(text)); }
    template <int M>
    FixedText(const FixedText<M>& other)
    {
        assign(other.text());
    }

    FixedText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text)
    {
        assign(QString::fromUtf8(text));
        return *this;
    }
    template <int M>
    FixedText& operator=(const FixedText<M>& other)
    {
        assign(other.text());
        return *this;
    }
    template <int M>
    FixedText& operator=(const CString<M>& other)
    {
        assign(other.text());
        return *this;
    }

    static constexpr int size() { return N; }
    // all N characters, padding included
    const QString& text() const { return m_text; }
    QString clipped() const { return clippedView().toString(); }
    QStringView clippedView() const { return ClipView(m_text); }
    bool isBlank() const { return clippedView().isEmpty(); }
    void clear() { m_text.fill(u' ', N); }

    bool operator==(const QString& other) const { return CompareClipped(m_text, other) == 0; }
    bool operator==(const char* other) const { return *this == QString::fromUtf8(other); }
    template <int M>
    bool operator==(const FixedText<M>& other) const
    {
        return CompareClipped(m_text, other.text()) == 0;
    }
    template <int M>
    bool operator==(const CString<M>& other) const
    {
        return CompareClipped(m_text, other.text()) == 0;
    }

    std::strong_ordering operator<=>(const QString& other) const { return CompareClipped(m_text, other); }
    std::strong_ordering operator<=>(const char* other) const { return *this <=> QString::fromUtf8(other); }
    template <int M>
    std::strong_ordering operator<=>(const FixedText<M>& other) const
    {
        return CompareClipped(m_text, other.text());
    }
    template <int M>
    std::strong_ordering operator<=>(const CString<M>& other) const
    {
        return CompareClipped(m_text, other.text());
    }

private:
    void assign(const QString& text)
    {
        m_text = text.first(CutLength(text, N));
        m_text.resize(N, u' ');
    }

    QString m_text;
};

template <int N>
class CString
{
    static_assert(N > 1, "a zero-terminated text of N holds N-1 characters");

public:
    CString() = default;
    CString(const QString& text) { assign(text); }
    CString(const char* text) { assign(QString::fromUtf8(text)); }
    template <int M>
    CString(const CString<M>& other)
    {
        assign(other.text());
    }

    CString& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    CString& operator=(const char* text)
    {
        assign(QString::fromUtf8(text));
        return *this;
    }
    template <int M>
    CString& operator=(const CString<M>& other)
    {
        assign(other.text());
        return *this;
    }
    template <int M>
    CString& operator=(const FixedText<M>& other)
    {
        assign(other.text());
        return *this;
    }

    static constexpr int capacity() { return N - 1; }
    const QString& text() const { return m_text; }
    QString clipped() const { return clippedView().toString(); }
    QStringView clippedView() const { return ClipView(m_text); }
    bool isBlank() const { return clippedView().isEmpty(); }
    void clear() { m_text.clear(); }

    bool operator==(const QString& other) const { return CompareClipped(m_text, other) == 0; }
    bool operator==(const char* other) const { return *this == QString::fromUtf8(other); }
    template <int M>
    bool operator==(const CString<M>& other) const
    {
        return CompareClipped(m_text, other.text()) == 0;
    }

    std::strong_ordering operator<=>(const QString& other) const { return CompareClipped(m_text, other); }
    std::strong_ordering operator<=>(const char* other) const { return *this <=> QString::fromUtf8(other); }
    template <int M>
    std::strong_ordering operator<=>(const CString<M>& other) const
    {
        return CompareClipped(m_text, other.text());
    }

private:
    void assign(const QString& text) { m_text = text.first(CutLength(text, N - 1)); }

    QString m_text;
};

// Binding to controls: a FixedText shows all its characters, padding included.
template <int N>
QString ToText(const FixedText<N>& variable)
{
    return variable.text();
}

template <int N>
void FromText(FixedText<N>& variable, const QString& text)
{
    variable = text;
}

template <int N>
QString ToText(const CString<N>& variable)
{
    return variable.text();
}

template <int N>
void FromText(CString<N>& variable, const QString& text)
{
    variable = text;
}
