/*
 * Shows a modal message box as a runtime window, then runs an event loop on the caller's thread
 * until it yields the MessageButton value of the chosen button. boxDefinition() lays out the text
 * and one button per requested bit, storing each button's MessageButton number as its value.
 * ShowMessage() opens the window and sets each button's underlined letter as an alert key on the
 * box. It then turns an accepted button, one of those keys, Esc or the close box, or a close-down
 * into an answer. Afterwards it disposes of the box, restores the previous target window and tells
 * view observers when the box was shown and how it was answered.
 */
#include "platform/runtime/messagebox.h"

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <array>

namespace {

// Buttons are laid out and numbered in this order, whatever order their bits came in. A close-down
// also falls back to this order.
constexpr std::array buttonOrder{MessageButton::Ok,     MessageButton::Yes,   MessageButton::No,
                                 MessageButton::Abort,  MessageButton::Retry, MessageButton::Ignore,
                                 MessageButton::Cancel, MessageButton::Help};

// Control 1 is the message text and buttons are numbered from 2 upwards, so any control from 2 up
// is a button.
constexpr int firstButtonControl = 2;

WindowDefinition boxDefinition(const QString& text, const QString& caption, int buttons, int defaultButton)
{
    WindowDefinition definition;
    definition.name = QStringLiteral("MessageBox");
    definition.caption = caption;
    definition.modal = true;
    definition.centred = true;
    definition.closeBox = true;
    ControlDefinition message;
    message.number = 1;
    message.type = StringControl;
    message.text = QString(text).replace('|', '\n');
    definition.controls.push_back(message);
    int number = firstButtonControl;
    for (int button : buttonOrder) {
        if (!(buttons & button)) {
            continue;
        }
        ControlDefinition c;
        c.number = number++;
        c.type = ButtonControl;
        c.text = MessageButtonText(button);
        // The button's MessageButton number is stored as its value text, which ShowMessage() reads
        // back as the answer.
        c.value = QString::number(button);
        c.isDefault = button == defaultButton;
        definition.controls.push_back(c);
    }
    // A default of 0, or one not among the buttons, falls to controls[1], the first button, since
    // controls[0] is the message. For example, Yes|No with default Cancel makes Yes the default.
    if (defaultButton == 0 || !(buttons & defaultButton)) {
        definition.controls[1].isDefault = true;
    }
    return definition;
}

// The answer of Esc or the close box: Cancel when the box has it, the only button of a one-button
// box; otherwise the box stays.
int escapeAnswer(int buttons)
{
    if (buttons & MessageButton::Cancel) {
        return MessageButton::Cancel;
    }
    for (int button : buttonOrder) {
        // The test holds only for a box with exactly that one button. Yes|No gives 0, and
        // ShowMessage() then cancels the close.
        if (buttons == button) {
            return button;
        }
    }
    return 0;
}

// The key of a button's underlined letter ("&Yes": Y); 0 when it has none.
int mnemonicKey(const QString& text)
{
    // "&&" is a literal ampersand, so the search resumes two characters further on; for example,
    // "R&&D &Go" gives G. Only the first real '&' counts, and if the character after it is neither
    // a letter nor a digit, the result is 0.
    for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size(); at = text.indexOf('&', at + 2)) {
        const QChar letter = text.at(at + 1).toUpper();
        if (letter != '&') {
            return (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9') ? letter.unicode() : 0;
        }
    }
    return 0;
}

// A box answers its buttons' letters alone, with Shift or with Alt, as the desktop's question boxes do.
void addLetterKeys(WindowModel& model)
{
    for (int control : model.controls()) {
        if (const int key = mnemonicKey(model.property(control, Prop::Text)); key != 0) {
            for (int modifier : {0, Key::Shift, Key::Alt}) {
                // All three codes are set on control 0, the same place the box's icon is set in
                // ShowMessage().
                model.setProperty(0, Prop::Alrt, QString::number(key | modifier));
            }
        }
    }
}

// The button whose letter the key is; 0 when none.
int buttonOfKey(const WindowModel& model, int key)
{
    for (int control : model.controls()) {
        const int letter = mnemonicKey(model.property(control, Prop::Text));
        // Shift and Alt are masked off, so the three codes set by addLetterKeys() all lead to the
        // same button.
        if (letter != 0 && (key & ~(Key::Shift | Key::Alt)) == letter) {
            return control;
        }
    }
    return 0;
}

// The answer of a close-down, which no box may refuse: the button that confirms nothing.
int closeDownAnswer(int buttons)
{
    // Cancel, No, Ignore and Ok are preferred in that order. A box with none of them, such as
    // Yes|Retry, gets its first button in buttonOrder (Yes), and a box with no known button gets
    // Ok.
    for (int button : {MessageButton::Cancel, MessageButton::No, MessageButton::Ignore, MessageButton::Ok}) {
        if (buttons & button) {
            return button;
        }
    }
    for (int button : buttonOrder) {
        if (buttons & button) {
            return button;
        }
    }
    return MessageButton::Ok;
}

} // namespace

QString MessageButtonText(int button)
{
    // OK and Cancel have no '&', so addLetterKeys() gives them no key. Cancel is still reached
    // through escapeAnswer() and closeDownAnswer().
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Yes:
        return QStringLiteral("&Yes");
    case MessageButton::No:
        return QStringLiteral("&No");
    case MessageButton::Abort:
        return QStringLiteral("&Abort");
    case MessageButton::Retry:
        return QStringLiteral("&Retry");
    case MessageButton::Ignore:
        return QStringLiteral("&Ignore");
    case MessageButton::Cancel:
        return QStringLiteral("Cancel");
    case MessageButton::Help:
        return QStringLiteral("&Help");
    default:
        return {};
    }
}

int ShowMessage(const QString& text, const QString& caption, int icon, int buttons, int defaultButton)
{
    if (buttons == 0) {
        buttons = MessageButton::Ok;
    }
    // The target window in place before the box is restored once the box is disposed of, when
    // there was one.
    const Window previousTarget = TargetWindow();
    Window box = BuildWindow(boxDefinition(text, caption, buttons, defaultButton));
    box.model().markMessageBox();
    box.model().setProperty(0, Prop::Icon, icon ? QString::number(icon) : QString());
    addLetterKeys(box.model());
    OpenWindowObject(box);
    // boxDefinition() flags exactly one button as default, so the focus lands on that button.
    for (int control : box.model().controls()) {
        if (box.model().flag(control, Prop::Default)) {
            box.model().setFocus(control);
        }
    }
    // The number is taken now because the box is disposed of before the answered notice is sent.
    const int id = box.id();
    RuntimeCore::instance().notify([id](ViewObserver& o) { o.messageBoxShown(id); });
    int answer = 0;
    // The loop ends on a nonzero answer or when AcceptEvents() stops. In the second case, 0 is
    // both returned and reported.
    while (answer == 0 && AcceptEvents()) {
        // Accepting a control below firstButtonControl, which is the message text, gives no
        // answer.
        if (CurrentEvent() == Event::Accepted && AcceptedControl() >= firstButtonControl) {
            answer = NumberFromText(box.model().property(AcceptedControl(), Prop::Value));
        } else if (const int button =
                       CurrentEvent() == Event::AlertKey ? buttonOfKey(box.model(), CurrentKeyCode()) : 0;
                   button >= firstButtonControl) {
            // A letter key that matches an '&' in the message text maps to control 1, which the
            // bound ignores.
            answer = NumberFromText(box.model().property(button, Prop::Value));
        } else if (CurrentEvent() == Event::CloseDown) {
            // A close-down is never refused: closeDownAnswer() always returns a button.
            answer = closeDownAnswer(buttons);
        } else if (CurrentEvent() == Event::CloseWindow) {
            answer = escapeAnswer(buttons);
            if (answer == 0) {
                // A box with several buttons and no Cancel refuses the close and keeps waiting.
                CancelClose();
            }
        }
    }
    DisposeWindowObject(box);
    if (previousTarget) {
        SetTarget(previousTarget);
    }
    RuntimeCore::instance().notify([id, answer](ViewObserver& o) { o.messageBoxAnswered(id, answer); });
    return answer;
}

void StopWithMessage(const QString& text)
{
    // Only Abort ends the program. Ignore, and the 0 of a loop that stopped, return to the caller.
    if (ShowMessage(text, QStringLiteral("Stop"), MessageIcon::Hand, MessageButton::Abort | MessageButton::Ignore,
                    MessageButton::Abort) == MessageButton::Abort) {
        AbortProgram(ExitCode::Aborted);
    }
}

void SoundBeep(int sound)
{
    // Nothing is played here; observers are only told the sound number.
    RuntimeCore::instance().notify([sound](ViewObserver& o) { o.beep(sound); });
}
