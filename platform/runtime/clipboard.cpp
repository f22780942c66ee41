/*
 * Keeps the program's clipboard text in the runtime core, guarded by the model mutex. Only a
 * change made by the program is passed on to view observers; a desktop change is stored without
 * telling them.
 */
#include "platform/runtime/clipboard.h"

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/viewobserver.h"

void SetClipboardText(const QString& text)
{
    const QString clipped = ClipView(text).toString();
    RuntimeCore& core = RuntimeCore::instance();
    {
        std::lock_guard lock(core.modelMutex);
        core.clipboard = clipped;
    }
    // Observers are told after the lock is released, and they get the clipped text that was
    // stored.
    core.notify([&clipped](ViewObserver& o) { o.clipboardChanged(clipped); });
}

QString GetClipboardContents()
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    return core.clipboard;
}

void SetClipboardFromDesktop(const QString& text)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    core.clipboard = text;
}
