#pragma once
// Event numbers. Control events lie below 0x200, window events from 0x200 up; the numbers without a
// fixed value elsewhere are ours and avoid every fixed one.

struct Event
{
    static constexpr int Null = 0; // no event is current

    // Control events
    static constexpr int Accepted = 1;
    static constexpr int NewSelection = 2;
    static constexpr int Rejected = 3; // an entry refused its input, or a required one was empty
    static constexpr int MouseIn = 11;
    static constexpr int MouseOut = 12;
    static constexpr int MouseMove = 13;
    static constexpr int AlertKey = 15;
    static constexpr int MouseDown = 0x20;
    static constexpr int MouseUp = 0x21;
    static constexpr int Selected = 0x101;

    // Window events
    static constexpr int CloseDown = 0x202;
    static constexpr int LoseFocus = 0x205;
    static constexpr int GainFocus = 0x206;
    static constexpr int Timer = 0x20B;
    static constexpr int OpenWindow = 0x210;
    static constexpr int CloseWindow = 0x211;
    static constexpr int Notify = 0x212;
    static constexpr int Maximize = 0x213;
    static constexpr int Iconize = 0x214;
    static constexpr int Restore = 0x215;
    static constexpr int Completed = 0x220;    // the accept-all pass found every control good
    static constexpr int CloseRequest = 0x221; // for controllers that post their own close request
    static constexpr int Sized = 0x231;

    static constexpr bool isWindowEvent(int event) { return event >= 0x200; }
};
