#pragma once
// The window a print runs behind: "Page 12 of 2728 printed" and a bar, moved on after each slice of
// pages, with Cancel. The pages are printed on the report's thread in short slices between the
// window's events, so every window stays drawn and Cancel is answered at once.

#include <QString>

class ReportPrinting;

class PrintProgress
{
public:
    // The window's controls.
    enum Control
    {
        Bar = 1,
        PagesText = 2,
        CancelButton = 3,
    };

    // Runs the print to its end. False with the reason in *error when it failed; false with no
    // reason when the user cancelled it (then nothing was printed and no file is left).
    static bool Run(ReportPrinting& printing, QString* error);
};
