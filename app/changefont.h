#pragma once
// The default-font chooser: five typefaces and five sizes; OK writes the choice into section
// "Glyphora" of the settings file, which the first window of the next run reads.

// Started on a thread of its own.
void changefont();
