#pragma once
// The underlined letters of a window's own controls. In a child window they win over the frame's menu
// titles that share a letter: Alt with the letter presses the button or moves the focus to the control
// that the prompt names, as a person pressing the letter they see expects. Two controls of the window
// with one letter take the focus in turn, as the desktop's own mnemonics do. GUI thread only.

class QKeySequence;
class QWidget;

namespace OwnMnemonics {

// Acts on the visible, enabled control of the window whose mnemonic is the key; false when none has it.
bool activate(QWidget& window, const QKeySequence& key);

} // namespace OwnMnemonics
