#pragma once
// One window as the virtual user sees it. Every action waits, afterwards, until the program is idle
// again, so that what it caused can be read at once. A refused action throws VirtualUserError.

#include "platform/runtime/controlmodel.h"
#include "platform/runtime/userinput.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <stdexcept>
#include <vector>

class VirtualUserError : public std::runtime_error
{
public:
    explicit VirtualUserError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A control named by its number, its label ("?LOC:PASSWORD" or "LOC:PASSWORD") or its text ("&OK" or "OK").
class ControlRef
{
public:
    ControlRef(int number) : m_number(number) {}
    ControlRef(const QString& name) : m_name(name) {}
    ControlRef(const char* name) : m_name(QString::fromUtf8(name)) {}
    int number() const { return m_number; }
    const QString& name() const { return m_name; }

private:
    int m_number = 0;
    QString m_name;
};

class VirtualWindow
{
public:
    VirtualWindow(int id, std::chrono::milliseconds timeout);

    int id() const { return m_id; }
    int control(const ControlRef& control) const; // throws when there is none

    // Acting
    void type(const ControlRef& control, const QString& text);
    void press(const ControlRef& button);             // a button, a menu or toolbar item
    void pressKey(int key, const QString& text = {}); // text: the characters the key typed
    void pressKey(const QString& keyName);            // "Enter", "Esc", "F1", "Ctrl+'"
    // Each character pressed as a keyboard types it: the key a US keyboard types it with (or the
    // character key) carrying the character.
    void typeKeys(const QString& text);
    void focus(const ControlRef& control);
    void selectRow(const ControlRef& list, int row);
    void selectTab(const ControlRef& tab);
    void selectRadio(const ControlRef& radio);
    void tick(const ControlRef& checkBox, bool on = true);
    void close(); // the close box
    void mouse(const ControlRef& control, int event, int x, int y);
    void mouse(const ControlRef& list, int event, int x, int y, const ListPoint& at); // over a list's row and column
    void movePointer(int x, int y); // pixels in the window; later events without a place of their own carry it

    // Reading
    bool isOpen() const;
    bool isActive() const;
    QString caption() const;
    QString text(const ControlRef& control) const; // what the control shows
    bool enabled(const ControlRef& control) const;
    bool hidden(const ControlRef& control) const;
    bool checked(const ControlRef& checkBox) const;
    std::vector<QStringList> rows(const ControlRef& list) const;
    ListCellMark cellMark(const ControlRef& list, int row, int column) const; // icon and tree level
    QString property(const ControlRef& control, int property, int index = 0) const;
    QString refusal(const ControlRef& control) const; // why the control refused its last input, or empty
    int focused() const;

private:
    void done(const InputResult& result) const;

    int m_id;
    std::chrono::milliseconds m_timeout;
};
