/*
 * Implements the shared frame controller from a procedure's FrameValues. Init pushes the procedure
 * name and takes over the thread's request. It then sets up, in a fixed order, everything later
 * steps depend on, with the derived hooks called in between. Shutdown runs after the framework's
 * own shutdown and undoes what Init built. The opened tables are kept in m_opened so that only
 * those are closed, and m_namePushed records whether a name has to be popped.
 */
#include "app/procedureframe.h"

#include "app/programmain.h"
#include "appearance/styleengine.h"
#include "data/apperrors.h"
#include "data/appsettingsfile.h"
#include "data/dictionary.h"
#include "data/glyphoraglobals.h"
#include "platform/framework/errorreporter.h"
#include "platform/framework/tablerelations.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"

namespace {

constexpr int HelpKey = 0x7B; // F12

// Maps a frame's table to its relations; an unmatched value gives nullptr, which openTables skips.
TableRelations* relationsOf(FrameTable table)
{
    switch (table) {
    case FrameTable::Password:
        return RelatePassword;
    case FrameTable::Config:
        return RelateConfig;
    }
    return nullptr;
}

} // namespace

FrameController::FrameController(Window window, const FrameValues& values)
    : WindowController(std::move(window)), m_values(values)
{}

FrameController::~FrameController() = default;

int FrameController::Init()
{
    // Pushed only when a reporter exists; m_namePushed lets Shutdown pop only what was pushed.
    if (ErrorReporter* errors = appErrors()) {
        errors->PushProcedureName(m_values.procedure);
        m_namePushed = true;
    }
    // The thread's request is taken here and cleared below only once the framework's Init has
    // succeeded, so the next window on this thread starts without it.
    REQUEST = ThreadRequest;
    const int result = WindowController::Init();
    if (result != 0) {
        return result;
    }
    FIRSTFIELD = m_values.firstField;
    VCRREQUEST = &ThreadVcrRequest;
    ERRORS = appErrors();
    // Reports get no toolbar.
    if (m_values.builtAs != BuiltAs::Report) {
        AddToolbar(&m_toolbar);
    }
    ThreadRequest = 0;
    ThreadResponse = 0;
    // Any non-zero answer from the hook becomes ErrorLevel::Notify, and the window is never
    // opened.
    if (setUpBeforeOpening() != 0) {
        return ErrorLevel::Notify;
    }
    OpenWindow(window());
    setUpAfterOpening();
    applyDefaultFont();
    setUpAfterFont();
    setUpResizer();
    // The saved position is fetched after the resizer is set up, then applied to the controls with
    // ResizeNow.
    if (m_values.keepsPosition && AppSettings) {
        AppSettings->FetchWindow(m_values.procedure, window(), m_values.hasResizer);
        if (m_values.hasResizer) {
            m_resizer.ResizeNow();
        }
    }
    ApplyStyle(m_values.kind);
    // With a tab sheet the current tab is resolved here, and again on each new selection of the
    // sheet.
    if (m_values.sheet != 0) {
        CurrentTab = TabChanged(m_values.kind, CurrentTab, m_values.sheet);
    }
    setUpAfterStyle();
    RegisterAlertKeys();
    SyncCoolButtons();
    setUpHelp();
    setUpAfterHelp();
    return result;
}

int FrameController::Shutdown()
{
    // A non-zero answer from the framework returns at once and skips all the cleanup below.
    const int result = WindowController::Shutdown();
    if (result != 0) {
        return result;
    }
    if (FILESOPENED != 0) {
        closeTables();
    }
    closeOwnComponents();
    // The position is saved only if the window actually opened.
    if (OPENED != 0 && m_values.keepsPosition && AppSettings) {
        AppSettings->UpdateWindow(m_values.procedure, window());
    }
    afterPositionSaved();
    // The call with false undoes the push from Init.
    if (m_namePushed) {
        if (ErrorReporter* errors = appErrors()) {
            errors->PushProcedureName(m_values.procedure, false);
        }
        m_namePushed = false;
    }
    // Help is killed and released, so any later help request from the frame finds nothing.
    if (ProcedureHelp) {
        ProcedureHelp->Kill();
        ProcedureHelp.reset();
    }
    return result;
}

int FrameController::HandleEvent()
{
    TakeCoolButtonEvent(m_values.kind, CoolLitImage, CoolLastSelected);
    return WindowController::HandleEvent();
}

int FrameController::HandleNewSelection()
{
    const int result = WindowController::HandleNewSelection();
    if (m_values.sheet != 0 && EventControl() == m_values.sheet) {
        CurrentTab = TabChanged(m_values.kind, CurrentTab, m_values.sheet);
    }
    return result;
}

int FrameController::setUpBeforeOpening()
{
    return openTables();
}

// All or nothing: on the first table that fails, those already opened are closed again and Notify
// is returned. For example, Password opens and Config fails, so Password is closed and FILESOPENED
// is 0.
int FrameController::openTables()
{
    for (FrameTable table : m_values.tables) {
        TableRelations* relations = relationsOf(table);
        if (!relations) {
            continue;
        }
        if (relations->ForceOpen() != ErrorLevel::Benign) {
            closeTables();
            return ErrorLevel::Notify;
        }
        m_opened.push_back(relations);
    }
    FILESOPENED = 1;
    return ErrorLevel::Benign;
}

void FrameController::closeTables()
{
    // Closed in the reverse of the order they opened.
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) {
        (*it)->Close();
    }
    m_opened.clear();
    FILESOPENED = 0;
}

void FrameController::applyDefaultFont()
{
    // The first window of a run reads the section; later ones keep what it read.
    if ((GLYPHORA.FLAGS & GlyphoraGlobals::SectionRead) == 0 && AppSettings) {
        const QString section = QStringLiteral("Glyphora");
        AppSettings->FetchInto(section, QStringLiteral("FontName"), GLYPHORA.FONTNAME);
        AppSettings->FetchInto(section, QStringLiteral("FontSize"), GLYPHORA.FONTSIZE);
        AppSettings->FetchInto(section, QStringLiteral("FontColor"), GLYPHORA.FONTCOLOR);
        AppSettings->FetchInto(section, QStringLiteral("FontStyle"), GLYPHORA.FONTSTYLE);
        AppSettings->FetchInto(section, QStringLiteral("FontCharset"), GLYPHORA.FONTCHARSET);
        GLYPHORA.keepMeaningful();
        GLYPHORA.FLAGS |= GlyphoraGlobals::SectionRead;
    }
    m_fontChanger.SetWindowFont(GLYPHORA.FONTNAME.text(), GLYPHORA.FONTSIZE, GLYPHORA.FONTCOLOR, GLYPHORA.FONTSTYLE,
                                GLYPHORA.FONTCHARSET, 0, 0);
}

void FrameController::setUpResizer()
{
    // Frames without a resizer skip all of this, so Init calls ResizeNow only when one exists.
    if (!m_values.hasResizer) {
        return;
    }
    m_resizer.Init(m_values.resizerStrategy, m_values.minimumSize ? 1 : 0, 0);
    m_resizer.SetStrategies();
    SetResizer(&m_resizer);
}

void FrameController::setUpHelp()
{
    // A new HelpManager on each Init; the window topic is optional, and each control topic is
    // added after it.
    ProcedureHelp = std::make_unique<HelpManager>();
    ProcedureHelp->Init(m_values.helpFile, HelpKey);
    if (!m_values.windowTopic.isEmpty()) {
        ProcedureHelp->SetTopic(m_values.windowTopic);
    }
    for (const auto& [control, topic] : m_values.controlTopics) {
        ProcedureHelp->AddControlTopic(topic, control);
    }
}
