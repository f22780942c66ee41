#pragma once
// The theme chooser: six themes as radios; OK writes the chosen style file, under the working
// directory, into the user's profile, where the next start reads it.

#include <QString>

// Started on a thread of its own.
void mychoosestyle();

// The theme's name as the chooser shows it: the folder after "styles" in the style file's path, at
// most 16 characters.
QString themeNameOf(const QString& theme);
