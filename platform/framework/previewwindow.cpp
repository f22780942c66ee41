#include "platform/framework/previewwindow.h"

#include "platform/framework/definitionbuilder.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinter.h"
#include "platform/framework/settingsfile.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <mutex>

namespace {

const QString SettingsSection = QStringLiteral("_PreviewWindow_");
// Screen resolution of the pictures; the zoom scales from it.
constexpr double ScreenDpi = 96.0;
// The zoom steps, from the smallest picture to the largest.
const std::vector<int> ZoomSteps = {PreviewWindow::WholePage, PreviewWindow::PageWidth, 100, 150, 200};

// The reports on show, by window id, for whoever draws a page by its name.
struct OnShow
{
    std::mutex mutex;
    std::map<int, const Report*> reports;
};

OnShow& onShow()
{
    static OnShow shown;
    return shown;
}

WindowDefinition makeDefinition()
{
    WindowDefinition window;
    window.name = QStringLiteral("PreviewWindow");
    window.form = WindowForm::Plain;
    window.caption = QStringLiteral("Print Preview");
    window.font = {QStringLiteral("MS Sans Serif"), 8, -1, -1, 0};
    window.width = 420;
    window.height = 320;
    window.centred = true;
    window.resizable = true;
    window.maximizeBox = true;
    window.minimizeBox = true;
    window.controls = {
        controlDefinition(PreviewWindow::PageImage, ImageControl, QString(), 4, 22, 412, 294),
        controlDefinition(PreviewWindow::PageText, StringControl, QString(), 250, 6, 70, 10),
        controlDefinition(PreviewWindow::ZoomText, StringControl, QString(), 322, 6, 50, 10),
        controlDefinition(PreviewWindow::PreviousButton, ButtonControl, QStringLiteral("&Previous"), 4, 4, 40, 14),
        controlDefinition(PreviewWindow::NextButton, ButtonControl, QStringLiteral("&Next"), 46, 4, 40, 14),
        controlDefinition(PreviewWindow::ZoomInButton, ButtonControl, QStringLiteral("Zoom &In"), 92, 4, 40, 14),
        controlDefinition(PreviewWindow::ZoomOutButton, ButtonControl, QStringLiteral("Zoom &Out"), 134, 4, 40, 14),
        controlDefinition(PreviewWindow::PrintButton, ButtonControl, QStringLiteral("&Print"), 180, 4, 30, 14),
        controlDefinition(PreviewWindow::CloseButton, ButtonControl, QStringLiteral("&Close"), 212, 4, 30, 14),
    };
    return window;
}

QString zoomText(int zoom)
{
    switch (zoom) {
    case PreviewWindow::WholePage:
        return QStringLiteral("Whole Page");
    case PreviewWindow::PageWidth:
        return QStringLiteral("Page Width");
    default:
        return QStringLiteral("%1%").arg(zoom);
    }
}

} // namespace

const WindowDefinition& PreviewWindow::definition()
{
    static const WindowDefinition window = makeDefinition();
    return window;
}

QString PreviewWindow::pageImageName(int window, int page, int zoom)
{
    return QStringLiteral("*preview:%1:%2:%3").arg(window).arg(page).arg(zoom);
}

QImage PreviewWindow::pageImage(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\*preview:(\\d+):(\\d+):(-?\\d+)$"));
    const auto match = pattern.match(name);
    if (!match.hasMatch()) {
        return {};
    }
    std::lock_guard lock(onShow().mutex);
    const auto it = onShow().reports.find(match.captured(1).toInt());
    if (it == onShow().reports.end()) {
        return {};
    }
    const int zoom = match.captured(3).toInt();
    // Whole page and page width are fitted by whoever shows the picture; a percentage is exact.
    const double dpi = zoom > 0 ? ScreenDpi * zoom / 100.0 : ScreenDpi;
    return it->second->pageImage(match.captured(2).toInt(), dpi);
}

QStringList PreviewWindow::pageTexts(int window, int page)
{
    std::lock_guard lock(onShow().mutex);
    const auto it = onShow().reports.find(window);
    return it == onShow().reports.end() ? QStringList() : it->second->pageTexts(page);
}

bool PreviewWindow::Display(const Report& report, int zoom)
{
    m_report = &report;
    m_page = 1;
    m_zoom = std::find(ZoomSteps.begin(), ZoomSteps.end(), zoom) != ZoomSteps.end() || zoom > 0 ? zoom : WholePage;
    Window window = BuildWindow(definition());
    m_window = window.id();
    {
        std::lock_guard lock(onShow().mutex);
        onShow().reports[m_window] = &report;
    }
    if (m_settings) {
        m_settings->FetchWindow(SettingsSection, window, true);
    }
    OpenWindowObject(window);
    SetTarget(window);
    if (MAXIMIZE != 0) {
        SetProperty(0, Prop::Maximized, 1LL);
    }
    if (ALLOWUSERZOOM == 0) {
        DisableControls(ZoomInButton, ZoomOutButton);
    }
    showPage();
    bool printed = false;
    while (AcceptEvents()) {
        const int event = CurrentEvent();
        if (event == Event::CloseWindow || event == Event::CloseDown) {
            if (m_settings) {
                m_settings->UpdateWindow(SettingsSection, window);
            }
            continue;
        }
        if (event != Event::Accepted) {
            continue;
        }
        auto zoomStep = std::find(ZoomSteps.begin(), ZoomSteps.end(), m_zoom);
        switch (AcceptedControl()) {
        case PreviousButton:
            m_page = std::max(1, m_page - 1);
            break;
        case NextButton:
            m_page = std::min(report.pageCount(), m_page + 1);
            break;
        case ZoomInButton:
            m_zoom = zoomStep == ZoomSteps.end() || zoomStep + 1 == ZoomSteps.end() ? m_zoom : *(zoomStep + 1);
            break;
        case ZoomOutButton:
            m_zoom = zoomStep == ZoomSteps.end() || zoomStep == ZoomSteps.begin() ? m_zoom : *(zoomStep - 1);
            break;
        case PrintButton:
            if (print()) {
                printed = true;
                QueueEvent(Event::CloseWindow);
            }
            break;
        case CloseButton:
            QueueEvent(Event::CloseWindow);
            break;
        default:
            break;
        }
        showPage();
    }
    {
        std::lock_guard lock(onShow().mutex);
        onShow().reports.erase(m_window);
    }
    DisposeWindowObject(window);
    m_report = nullptr;
    return printed;
}

void PreviewWindow::showPage()
{
    const int pages = m_report->pageCount();
    SetProperty(PageText, Prop::Text, QStringLiteral("Page %1 of %2").arg(m_page).arg(pages));
    SetProperty(ZoomText, Prop::Text, zoomText(m_zoom));
    SetProperty(PageImage, Prop::Text, pageImageName(m_window, m_page, m_zoom));
    (m_page > 1 ? EnableControls : DisableControls)(PreviousButton, 0);
    (m_page < pages ? EnableControls : DisableControls)(NextButton, 0);
}

bool PreviewWindow::print()
{
    QString error;
    if (ReportPrinter::print(*m_report, &error)) {
        return true;
    }
    ShowMessage(error, QStringLiteral("Print"), MessageIcon::Exclamation);
    return false;
}
