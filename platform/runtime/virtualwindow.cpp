/*
 * Acts on and reads one runtime window, known only by its id. Each action turns its ControlRef
 * into a control number and hands the input to UserInput. The result goes to done, which throws
 * the refusal reason or else waits until the runtime is idle. Reads go to the window model afresh
 * through modelOf, which throws once the id names no window, so a stale VirtualWindow reports the
 * disposal instead of reading a missing model.
 */
#include "platform/runtime/virtualwindow.h"

#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowmodel.h"

namespace {

// Window::withId gives a null handle for a disposed id, which becomes an error naming the id.
Window modelOf(int id)
{
    Window window = Window::withId(id);
    if (!window) {
        throw VirtualUserError(QStringLiteral("window %1 no longer exists").arg(id));
    }
    return window;
}

void waitIdle(std::chrono::milliseconds timeout)
{
    QString busy;
    if (!RuntimeCore::instance().waitForIdle(timeout, &busy)) {
        throw VirtualUserError(QStringLiteral("the program did not become idle within %1 ms; busy threads: %2")
                                   .arg(timeout.count())
                                   .arg(busy));
    }
}

} // namespace

VirtualWindow::VirtualWindow(int id, std::chrono::milliseconds timeout) : m_id(id), m_timeout(timeout) {}

// A ControlRef without a name passes its number through unchecked. A name is tried as a label
// first, then as a text, so a label wins over another control showing the same words.
int VirtualWindow::control(const ControlRef& control) const
{
    if (control.name().isEmpty()) {
        return control.number();
    }
    const WindowModel& model = modelOf(m_id).model();
    // A result of 0 counts as no match and falls through.
    if (const int byLabel = model.controlWithLabel(control.name())) {
        return byLabel;
    }
    if (const int byText = model.controlWithText(control.name())) {
        return byText;
    }
    throw VirtualUserError(QStringLiteral("window \"%1\" has no control \"%2\"").arg(model.caption(), control.name()));
}

// A false InputResult means the runtime refused the input; on success the idle wait makes the
// action's effects readable at once.
void VirtualWindow::done(const InputResult& result) const
{
    if (!result) {
        throw VirtualUserError(result.reason);
    }
    waitIdle(m_timeout);
}

void VirtualWindow::type(const ControlRef& c, const QString& text)
{
    done(UserInput::type(m_id, control(c), text));
}

void VirtualWindow::press(const ControlRef& button)
{
    done(UserInput::accept(m_id, control(button)));
}

void VirtualWindow::pressKey(int key, const QString& text)
{
    done(UserInput::pressKey(m_id, key, text));
}

void VirtualWindow::pressKey(const QString& keyName)
{
    const int key = KeyCodeFromName(keyName);
    // KeyCodeFromName gives 0 for a name it does not know.
    if (key == 0) {
        throw VirtualUserError(QStringLiteral("no key is called \"%1\"").arg(keyName));
    }
    pressKey(key);
}

void VirtualWindow::typeKeys(const QString& text)
{
    // Sends one action per character, each with its own idle wait.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is one key with both halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // A single unit gets its own key code; a surrogate pair goes as Key::Character carrying
        // both halves. A lone trailing high surrogate is sent as one unit.
        pressKey(length == 1 ? KeyCodeOfCharacter(text[i]) : Key::Character, character);
        // Skips the low half: for "a" followed by an emoji, i=1 gives length 2, i becomes 2, then
        // the loop's ++i ends it at 3.
        i += length - 1;
    }
}

void VirtualWindow::focus(const ControlRef& c)
{
    done(UserInput::focus(m_id, control(c)));
}

void VirtualWindow::selectRow(const ControlRef& list, int row)
{
    done(UserInput::selectRow(m_id, control(list), row));
}

void VirtualWindow::selectTab(const ControlRef& tab)
{
    done(UserInput::selectTab(m_id, control(tab)));
}

void VirtualWindow::selectRadio(const ControlRef& radio)
{
    done(UserInput::selectRadio(m_id, control(radio)));
}

void VirtualWindow::tick(const ControlRef& checkBox, bool on)
{
    done(UserInput::tick(m_id, control(checkBox), on));
}

void VirtualWindow::close()
{
    done(UserInput::closeWindow(m_id));
}

void VirtualWindow::mouse(const ControlRef& c, int event, int x, int y)
{
    done(UserInput::mouse(m_id, control(c), event, x, y));
}

void VirtualWindow::mouse(const ControlRef& list, int event, int x, int y, const ListPoint& at)
{
    done(UserInput::mouse(m_id, control(list), event, x, y, at));
}

void VirtualWindow::movePointer(int x, int y)
{
    done(UserInput::pointer(m_id, x, y));
}

bool VirtualWindow::isOpen() const
{
    // Never throws: a disposed window reads as closed, unlike the readers that go through modelOf.
    Window window = Window::withId(m_id);
    return window && window.model().isOpen();
}

bool VirtualWindow::isActive() const
{
    // Asks UserInput, not the model.
    return UserInput::isActive(m_id);
}

QString VirtualWindow::caption() const
{
    return modelOf(m_id).model().caption();
}

QString VirtualWindow::text(const ControlRef& c) const
{
    return modelOf(m_id).model().property(control(c), Prop::ScreenText);
}

bool VirtualWindow::enabled(const ControlRef& c) const
{
    // The inverse of the Disable flag.
    return !modelOf(m_id).model().flag(control(c), Prop::Disable);
}

bool VirtualWindow::hidden(const ControlRef& c) const
{
    return modelOf(m_id).model().flag(control(c), Prop::Hide);
}

bool VirtualWindow::checked(const ControlRef& checkBox) const
{
    return modelOf(m_id).model().flag(control(checkBox), Prop::Checked);
}

std::vector<QStringList> VirtualWindow::rows(const ControlRef& list) const
{
    return modelOf(m_id).model().rows(control(list));
}

ListCellMark VirtualWindow::cellMark(const ControlRef& list, int row, int column) const
{
    return modelOf(m_id).model().cellMark(control(list), row, column);
}

QString VirtualWindow::property(const ControlRef& c, int property, int index) const
{
    return modelOf(m_id).model().property(control(c), property, index);
}

QString VirtualWindow::refusal(const ControlRef& c) const
{
    return modelOf(m_id).model().property(control(c), Prop::ErrorText);
}

int VirtualWindow::focused() const
{
    // The focused control's number as the model reports it, without resolving a name.
    return modelOf(m_id).model().focus();
}
