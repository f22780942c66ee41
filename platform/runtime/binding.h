#pragma once
// Variables bound to controls of the target window, and showing them.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variablebinding.h"
#include "platform/runtime/windowoperations.h"

#include <QString>
#include <memory>

class QueueBase;

template <class T>
class TypedBinding : public VariableBinding
{
public:
    explicit TypedBinding(T& variable) : m_variable(variable) {}
    QString text() const override { return ToText(m_variable); }
    void assign(const QString& text) override { FromText(m_variable, text); }
    int capacity() const override
    {
        if constexpr (requires { T::size(); }) {
            return T::size(); // fixed-length text
        } else if constexpr (requires { T::capacity(); }) {
            return T::capacity(); // zero-terminated text
        } else {
            return 0;
        }
    }

private:
    T& m_variable;
};

void BindVariable(int control, std::unique_ptr<VariableBinding> binding);
// The control shows the variable through its picture; accepting the control stores what the user typed.
template <class T>
void Bind(int control, T& variable)
{
    BindVariable(control, std::make_unique<TypedBinding<T>>(variable));
}
void Unbind(int control);
// A list or combo shows the queue's rows through its format.
void BindQueue(int control, QueueBase& queue);

// Shows the variables again in their controls: all, one, or a range in field order.
void DisplayControls();
void DisplayControls(int control);
void DisplayControls(int first, int last);
// A list shown while its rows are read: showSoFar() shows the rows its queue holds so far, showWhole()
// the list once they are all read. From the first until the thread next waits for input, the view holds
// the keys typed for the thread, so that none acts on a list read in part.
class ListShownInPart
{
public:
    explicit ListShownInPart(int control) : m_control(control) {}
    ~ListShownInPart();
    ListShownInPart(const ListShownInPart&) = delete;
    ListShownInPart& operator=(const ListShownInPart&) = delete;

    void showSoFar();
    void showWhole();

private:
    int m_control;
    bool m_inPart = false;
};

// Puts what the user typed into the variables of all (or one) bound controls; false when an input
// was refused.
bool UpdateFromScreen();
bool UpdateFromScreen(int control);

// SetProperty from a variable's text.
template <class T>
void SetPropertyFromVariable(int control, int property, const T& variable)
{
    SetProperty(control, property, ToText(variable));
}
