#pragma once
// The frame values of every window procedure of the program.

#include "app/framevalues.h"

namespace frames {

extern const FrameValues Main;
extern const FrameValues BrowsePassword;
extern const FrameValues UpdatePassword;
extern const FrameValues setpass;
extern const FrameValues checkpassword;
extern const FrameValues makepw;
extern const FrameValues backup;
extern const FrameValues Printall;
extern const FrameValues printbycompany;
extern const FrameValues Printsingle2;
extern const FrameValues mychoosestyle;
extern const FrameValues changefont;
extern const FrameValues About;

// Every one of them, in the order above.
const std::vector<const FrameValues*>& all();

} // namespace frames
