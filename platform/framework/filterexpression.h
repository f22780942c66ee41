#pragma once
// A view's filter: a small expression over the fields bound by name ("pas:noprint=0",
// "PAS:COMPANY='Acme' AND NOT pas:noprint"). Names are matched without case; comparisons are
// = <> < > <= >=, joined by AND, OR and NOT with parentheses. Two numbers compare as numbers,
// anything else as text without trailing blanks.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class FilterExpression
{
public:
    // The value bound under a name, or nothing when no field has it.
    using Resolver = std::function<std::optional<QVariant>(const QString& name)>;

    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    // False, with the reason in error(), when the text is not an expression.
    bool parse(const QString& text);
    bool isEmpty() const { return !m_root; }
    const QString& error() const { return m_error; }

    // An empty expression lets everything pass. A name that the resolver does not know makes the
    // record fail, with the reason in error().
    bool matches(const Resolver& resolve);

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    QString m_error;
};
