/*
 * Base layout first, then cool-button images are moved to match.
 */
#include "app/frameresizer.h"

#include "appearance/styleengine.h"

void FrameResizer::ResizeNow()
{
    WindowResizer::ResizeNow();
    SyncCoolButtons();
}
