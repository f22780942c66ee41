#pragma once
// The frame every window procedure shares: a controller that runs the Init and Shutdown sequences
// around the framework's, with the procedure's own values as data and its own steps in the hooks
// below. A window procedure derives from it and overrides only what is its own.
//
// Init: procedure name pushed; request taken over; the framework's Init; first field, VCR request,
// error reporter; toolbar; request consumed; [before opening: tables]; window opened; [after
// opening]; default font; [after the font]; resizer; saved position; style; [after the style]; alert
// keys; cool buttons; help; [after the help]. Shutdown: the framework's; tables closed; [own
// components]; position saved when the window opened; [after the position]; procedure name popped;
// help released.

#include "app/frameresizer.h"
#include "app/framevalues.h"
#include "appearance/fontchanger.h"
#include "desktop/helpmanager.h"
#include "platform/framework/toolbardispatcher.h"
#include "platform/framework/windowcontroller.h"

#include <memory>

class FrameController : public WindowController
{
public:
    FrameController(Window window, const FrameValues& values);
    ~FrameController() override;

    int Init() override;
    int Shutdown() override;
    int HandleEvent() override;
    int HandleNewSelection() override;

    const FrameValues& values() const { return m_values; }

    std::unique_ptr<HelpManager> ProcedureHelp;
    LONG CoolLitImage = 0;
    LONG CoolLastSelected = 0;
    LONG CurrentTab = 0;

protected:
    // The window's own steps. Before opening: the base opens the frame's tables; a form also
    // prepares its request there. A non-zero answer makes Init answer 5 and the window never opens.
    virtual int setUpBeforeOpening();
    virtual void setUpAfterOpening() {}
    virtual void setUpAfterFont() {}
    virtual void setUpAfterStyle() {}
    virtual void setUpAfterHelp() {}
    virtual void closeOwnComponents() {}
    virtual void afterPositionSaved() {}

    // Opens the frame's tables (FILESOPENED = 1 when all opened); answers non-zero on failure.
    int openTables();
    void closeTables();

    ToolbarDispatcher& toolbarDispatcher() { return m_toolbar; }
    FontChanger& fontChanger() { return m_fontChanger; }
    FrameResizer& frameResizer() { return m_resizer; }

private:
    void applyDefaultFont();
    void setUpResizer();
    void setUpHelp();

    const FrameValues& m_values;
    ToolbarDispatcher m_toolbar;
    FontChanger m_fontChanger;
    FrameResizer m_resizer;
    std::vector<TableRelations*> m_opened;
    bool m_namePushed = false;
};
