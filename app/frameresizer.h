#pragma once
// The resizer of the windows that have one: after laying the controls out it moves the cool
// buttons' images with their buttons.

#include "platform/framework/windowresizer.h"

class FrameResizer : public WindowResizer
{
public:
    void ResizeNow() override;
};
