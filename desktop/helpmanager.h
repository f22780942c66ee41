#pragma once
// Ties a help file to a window: a topic for the window, topics for single controls, and the help key
// (with F1 made to produce it) showing the focused control's topic, else the window's, else the
// contents. Lives on the thread of the window it serves.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/window.h"

#include <QString>
#include <memory>
#include <vector>

class HelpManager
{
public:
    struct HelpTopic
    {
        LONG ICONTROL = 0; // menu and toolbar items are negative
        CString<256> SZTOPIC;
    };

    // The help key of the most recent successful Init, for every window of the program.
    static int HelpKeyCode;
    // How many managers are bound: F1 stays aliased to the help key while one is, so that closing one
    // window does not take F1 from the others.
    static int AliasUsers;

    HelpManager() = default;
    HelpManager(const HelpManager&) = delete;
    HelpManager& operator=(const HelpManager&) = delete;
    // Unregisters the handler when Kill was never called, so that the window cannot call a freed manager.
    ~HelpManager();

    // Needs the window open as the thread's target. Answers 0, after a stop box, for F1 as the help
    // key: F1 is aliased to the help key, so it cannot be the help key itself.
    BYTE Init(const QString& helpFile, int helpKey);
    BYTE Kill(); // always 1; the help key stays an alert key of the window, F1 its alias while others need it
    void SetTopic(const QString& topic);
    void AddControlTopic(const QString& topic, int control);
    int HelpKeyHandler();              // always 0: the window's own code sees the key too
    BYTE ShowControlHelp(int control); // always 0
    void ShowTopic(const QString& topic);
    void ShowContents();

    CString<256> PROCEDURETOPIC;
    std::unique_ptr<std::vector<HelpTopic>> QHELPTOPICS;
    CString<256> SZHELPFILE;
    BYTE BINITDONE = 0;

private:
    bool canShow() const;

    Window m_window; // where the handler is registered
};
