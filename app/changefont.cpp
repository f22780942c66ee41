#include "app/changefont.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/glyphoraglobals.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/inifile.h"
#include "windows/changefont_ui.h"

namespace {

class ChangefontController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;
    int HandleWindowEvent() override;

protected:
    int setUpBeforeOpening() override;

private:
    struct
    {
        FixedText<31> FONTNAME;
        LONG FONTSIZE = 0;
    } LOC;
};

int ChangefontController::setUpBeforeOpening()
{
    Bind(changefont_ui::LOC_FONTNAME, LOC.FONTNAME);
    Bind(changefont_ui::LOC_FONTSIZE, LOC.FONTSIZE);
    // Shown only: the running program keeps its default font until the next start.
    Bind(changefont_ui::GLYPHORA_SAVENAME, GLYPHORA.SAVENAME);
    Bind(changefont_ui::GLYPHORA_FONTNAME, GLYPHORA.FONTNAME);
    Bind(changefont_ui::GLYPHORA_FONTSIZE, GLYPHORA.FONTSIZE);
    return FrameController::setUpBeforeOpening();
}

int ChangefontController::HandleWindowEvent()
{
    const int result = FrameController::HandleWindowEvent();
    if (CurrentEvent() == Event::OpenWindow) {
        LOC.FONTNAME = GLYPHORA.FONTNAME;
        LOC.FONTSIZE = GLYPHORA.FONTSIZE;
        // The radios of the font in use show selected; the others stay as they were.
        DisplayControls();
    }
    return result;
}

int ChangefontController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    if (AcceptedControl() == changefont_ui::OKBUTTON) {
        UpdateFromScreen();
        const QString section = QStringLiteral("Glyphora");
        const QString file = QStringLiteral(".\\password.INI");
        // Leading blanks of the radio values stay; the write drops the trailing ones.
        WriteIniString(section, QStringLiteral("FontName"), LOC.FONTNAME.text(), file);
        WriteIniString(section, QStringLiteral("FontSize"), QString::number(LOC.FONTSIZE), file);
        QueueEvent(Event::CloseWindow);
    }
    return result;
}

} // namespace

void changefont()
{
    RunWindowProcedure<ChangefontController>(frames::changefont);
}
