#include "app/about.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "desktop/hyperlinkmanager.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"
#include "windows/about_ui.h"

namespace {

// Hundredths of a second between the Timer events on which the links follow the mouse.
constexpr int TrackingPeriod = 8;
constexpr LONG LinkBlue = 0xFF0000;
// Normal weight, underlined; under the mouse the underline goes.
constexpr LONG LinkStyle = 0x2190;
constexpr LONG HoverStyle = 0x190;

class AboutLinks : public HyperlinkManager
{
public:
    void TakeEvent() override
    {
        const int event = CurrentEvent();
        if (event == Event::Accepted || event == Event::NewSelection) {
            // The targets are whatever the two strings show.
            SetURL(About_ui::EMAIL, GetProperty(About_ui::EMAIL, Prop::ScreenText));
            SetURL(About_ui::WEBSITE, GetProperty(About_ui::WEBSITE, Prop::ScreenText));
        }
        HyperlinkManager::TakeEvent();
    }
    // The system decides the length limit of a mail command, whatever the caller asked.
    void RunURL(std::optional<int> control = {}, LONG /*maxLength*/ = 0) override
    {
        HyperlinkManager::RunURL(control, -1);
    }
    QString GetListCellURL(int /*control*/, const QString& /*column*/, std::optional<QString> /*text1*/,
                           std::optional<QString> /*text2*/) override
    {
        return {};
    }
};

class AboutController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;
    int HandleEvent() override;
    int HandleWindowEvent() override;

protected:
    void setUpAfterFont() override;

private:
    AboutLinks m_links;
};

void AboutController::setUpAfterFont()
{
    m_links.HANDCURSORTOUSE = QStringLiteral("~hand2.cur");
    SetProperty(0, Prop::Timer, TrackingPeriod);
    m_links.Init(Event::Timer, 0);
    for (const int link : {About_ui::EMAIL, About_ui::WEBSITE}) {
        // No target given: the link opens what the control shows.
        m_links.AddLink(link, {}, LinkBlue, LinkBlue, LinkStyle, HoverStyle);
    }
    m_links.RefreshItem(0);
}

int AboutController::HandleWindowEvent()
{
    const int result = FrameController::HandleWindowEvent();
    if (CurrentEvent() == Event::OpenWindow) {
        m_links.RefreshItem(0);
    }
    return result;
}

int AboutController::HandleEvent()
{
    m_links.TakeEvent();
    return FrameController::HandleEvent();
}

int AboutController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    if (AcceptedControl() == About_ui::OKBUTTON) {
        UpdateFromScreen();
        QueueEvent(Event::CloseWindow);
    }
    return result;
}

} // namespace

void About()
{
    RunWindowProcedure<AboutController>(frames::About);
}
