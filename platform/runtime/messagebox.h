#pragma once
// Message boxes: modal runtime windows on the caller's thread. The caller's other windows take no
// input meanwhile; other threads' windows go on. A view draws them, a test answers them.

#include <QString>

struct MessageButton
{
    static constexpr int Ok = 1;
    static constexpr int Yes = 2;
    static constexpr int No = 4;
    static constexpr int Abort = 8;
    static constexpr int Retry = 16;
    static constexpr int Ignore = 32;
    static constexpr int Cancel = 64;
    static constexpr int Help = 128;
};

struct MessageIcon
{
    static constexpr int None = 0;
    static constexpr int Hand = 0x7F01;
    static constexpr int Question = 0x7F02;
    static constexpr int Exclamation = 0x7F03;
    static constexpr int Information = 0x7F04;
};

// Shows the box and answers the button pressed (one of MessageButton). "|" in the text breaks the line.
// buttons 0 means OK alone; defaultButton 0 means the first button.
int ShowMessage(const QString& text, const QString& caption = QString(), int icon = MessageIcon::None,
                int buttons = MessageButton::Ok, int defaultButton = 0);
// "Stop" box with "&Abort" and "&Ignore": Abort ends the program at once (ExitCode::Aborted), Ignore
// returns.
void StopWithMessage(const QString& text);
void SoundBeep(int sound = 0);

// The text the box shows on a button (with its '&').
QString MessageButtonText(int button);
