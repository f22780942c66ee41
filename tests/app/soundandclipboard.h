/*
 * Records each clipboard text and sound number the view layer reports to this observer, from
 * construction, which registers it, until destruction, which removes it. One mutex guards both
 * lists, and each getter returns a copy made under the lock.
 */
#pragma once
// Hears what the program does to the clipboard and which sounds it plays, while it lives.

#include "platform/runtime/viewobserver.h"

#include <QStringList>
#include <mutex>
#include <vector>

class SoundAndClipboard : public ViewObserver
{
public:
    SoundAndClipboard() { AddViewObserver(this); }
    ~SoundAndClipboard() override { RemoveViewObserver(this); }
    // Copying is deleted because registration goes by this object's address, so a copy would
    // remove an observer it never added.
    SoundAndClipboard(const SoundAndClipboard&) = delete;
    SoundAndClipboard& operator=(const SoundAndClipboard&) = delete;

    void clipboardChanged(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        m_clipboard << text;
    }
    void beep(int sound) override
    {
        std::lock_guard lock(m_mutex);
        m_beeps.push_back(sound);
    }

    QStringList clipboardTexts() const
    {
        std::lock_guard lock(m_mutex);
        return m_clipboard;
    }
    std::vector<int> beeps() const
    {
        std::lock_guard lock(m_mutex);
        return m_beeps;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_clipboard;
    std::vector<int> m_beeps;
};
