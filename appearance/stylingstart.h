#pragma once
// Starting the styling engine once per run, and its module initialisation.

// Sets up GlobalStyle: the style file named by the profile's "password" "Theme" (by default the
// shipped "My Blue" theme; a theme folder missing where the path points is taken from the shipped
// themes by the same path below "styles", in any case), its folder as the graphics path, the display's colour depth,
// styling off when the profile's "password" "Enabled" is 0, the style set "Basic" with the depth, and the application
// manifest, written when missing.
void StartStyling();

// Process start: styling off, every field blank.
void StyleModuleInit();
