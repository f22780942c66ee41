#pragma once

// Life of a window model: built, opened, closing (a close was asked for and is under way), closed,
// disposed (the model stays readable through handles, but no longer belongs to the program).
enum class WindowState
{
    Built,
    Open,
    Closing,
    Closed,
    Disposed
};
