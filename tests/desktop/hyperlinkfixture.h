#pragma once
// A small window with one control of each kind a link can stand on, opened on a thread of its own
// with a HyperlinkManager bound to it, and a recording host that answers the lookups and records
// the launches.

#include "desktop/hyperlinkmanager.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace links {

constexpr int EMAIL = 1;
constexpr int WEBSITE = 2;
constexpr int ENTRY = 3;
constexpr int LIST = 4;
constexpr int BUTTON = 5;
constexpr int GROUP = 6;
constexpr int INSIDE = 7; // a string in GROUP
constexpr int PROMPT = 8;

constexpr int blue = 0xFF0000;
constexpr int red = 0x0000FF;
constexpr int black = 0;
const QString hand = QStringLiteral("~hand2.cur");
const QString caption = QStringLiteral("Links");

inline int overlay(int control)
{
    return control + HyperlinkManager::RegionOffset;
}

inline WindowDefinition linksWindow()
{
    WindowDefinition window;
    window.name = QStringLiteral("Links");
    window.caption = caption;
    window.width = 300;
    window.height = 200;
    auto add = [&](int number, int type, const QString& text, int y, int parent = 0) {
        ControlDefinition control;
        control.number = number;
        control.type = type;
        control.text = text;
        control.parent = parent;
        control.x = 10;
        control.y = y;
        control.width = 120;
        control.height = 10;
        window.controls.push_back(control);
    };
    add(EMAIL, StringControl, QStringLiteral("info@kelvory.example"), 10);
    add(WEBSITE, StringControl, QStringLiteral("www.kelvory.example"), 25);
    add(ENTRY, EntryControl, QString(), 40);
    add(LIST, ListControl, QString(), 55);
    add(BUTTON, ButtonControl, QStringLiteral("docs/readme.txt"), 70);
    add(GROUP, GroupControl, QStringLiteral("Group"), 85);
    add(INSIDE, StringControl, QStringLiteral("www.inside.example"), 90, GROUP);
    add(PROMPT, PromptControl, QStringLiteral("Prompt"), 105);
    return window;
}

// What ItemLeft was told.
struct ItemLeftCall
{
    int control;
    LONG column;
    LONG row;
    LONG style;
    bool operator==(const ItemLeftCall&) const = default;
};

// A manager as a window that links list cells would derive it: the cell's target names its column.
class RecordingLinks : public HyperlinkManager
{
public:
    void ItemLeft(int control, LONG column, LONG row, LONG style) override
    {
        HyperlinkManager::ItemLeft(control, column, row, style);
        itemLeft.push_back({control, column, row, style});
    }
    QString GetListCellURL(int control, const QString& column, std::optional<QString> text1,
                           std::optional<QString> text2) override
    {
        HyperlinkManager::GetListCellURL(control, column, text1, text2);
        return QStringLiteral("www.cell%1.example").arg(column);
    }

    std::vector<ItemLeftCall> itemLeft;
};

class HyperlinkTest : public testing::Test
{
protected:
    HyperlinkTest() : m_before(SetHost(&host)) { SetCommandLine(QStringList{QStringLiteral("password")}); }
    ~HyperlinkTest() override
    {
        SetHost(m_before);
        SetCommandLine(QStringList{QStringLiteral("password")});
    }

    // Opens the window in pixels, binds `links` to it with the hand cursor and Init(trackEvent),
    // runs setUp, then hands every event to beforeEvent (if any) and TakeEvent until the window
    // closes. The test reads `links` only once the program has ended.
    VirtualUser start(HyperlinkManager& links, std::optional<LONG> trackEvent,
                      std::function<void(HyperlinkManager&)> setUp, std::function<void()> beforeEvent = {})
    {
        return VirtualUser::startThread([&links, trackEvent, setUp, beforeEvent] {
            Window window = BuildWindow(linksWindow());
            OpenWindowObject(window);
            SetProperty(0, Prop::Pixels, 1);
            links.HANDCURSORTOUSE = hand;
            links.Init(trackEvent);
            setUp(links);
            while (AcceptEvents()) {
                if (beforeEvent) {
                    beforeEvent();
                }
                links.TakeEvent();
            }
            DisposeWindowObject(window);
        });
    }

    static void finish(VirtualUser& user)
    {
        user.window(caption).close();
        EXPECT_EQ(user.exitCode(), 0);
    }

    RecordingHost host;

private:
    Host* m_before;
};

} // namespace links
