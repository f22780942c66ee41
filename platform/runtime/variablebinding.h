#pragma once
// A variable behind a control, reached as text: ToText/FromText of its type do the conversion.

#include <QString>

class VariableBinding
{
public:
    virtual ~VariableBinding() = default;
    virtual QString text() const = 0;
    virtual void assign(const QString& text) = 0;
    // The most characters the variable holds; 0 when it sets no limit.
    virtual int capacity() const { return 0; }

    QString shown; // the variable's text when it was last shown
    bool everShown = false;
};
