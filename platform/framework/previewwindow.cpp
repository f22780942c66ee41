#include "platform/framework/previewwindow.h"

#include "platform/framework/definitionbuilder.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinter.h"
#include "platform/framework/settingsfile.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <QRect>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace {

const QString SettingsSection = QStringLiteral("_PreviewWindow_");
// Screen resolution of the pictures; a percentage scales from it.
constexpr double ScreenDpi = 96.0;
// The zooms the user steps through; Zoom In and Zoom Out go to the next larger or smaller picture.
const std::vector<int> ZoomSteps = {PreviewWindow::WholePage, PreviewWindow::PageWidth, 50, 75, 100, 150, 200, 300};
// Two zooms whose pictures differ by less than this share are one step.
constexpr double SameSize = 1.04;
// Room the fitted page leaves in its control, in pixels: a scroll bar beside it and a margin around.
constexpr int FitMargin = 24;
// The image control's place in the window, in the window's units: below the buttons, to the edges.
constexpr int ImageLeft = 4;
constexpr int ImageTop = 22;
constexpr int ImageMargin = 4;
// Pages are counted between the user's events for at most this long at a time.
constexpr qint64 CountingMilliseconds = 20;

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

ControlDefinition scrolling(ControlDefinition control)
{
    control.scrolls = true;
    return control;
}

WindowDefinition makeDefinition()
{
    WindowDefinition window =
        plainWindowDefinition(QStringLiteral("PreviewWindow"), QStringLiteral("Print Preview"), 420, 320);
    window.resizable = true;
    window.maximizeBox = true;
    window.minimizeBox = true;
    window.controls = {
        scrolling(controlDefinition(PreviewWindow::PageImage, ImageControl, QString(), ImageLeft, ImageTop, 412, 294)),
        // Room for "Page 12345 of 12345...".
        controlDefinition(PreviewWindow::PageText, StringControl, QString(), 250, 6, 90, 10),
        controlDefinition(PreviewWindow::ZoomText, StringControl, QString(), 342, 6, 50, 10),
        controlDefinition(PreviewWindow::PreviousButton, ButtonControl, QStringLiteral("Pre&vious"), 4, 4, 40, 14),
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

QString PreviewWindow::pageImageName(int window, int page, double dotsPerInch)
{
    return QStringLiteral("*preview:%1:%2:%3").arg(window).arg(page).arg(std::lround(dotsPerInch * 100));
}

QImage PreviewWindow::pageImage(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\*preview:(\\d+):(\\d+):(\\d+)$"));
    const auto match = pattern.match(name);
    if (!match.hasMatch()) {
        return {};
    }
    std::lock_guard lock(onShow().mutex);
    const auto it = onShow().reports.find(match.captured(1).toInt());
    if (it == onShow().reports.end()) {
        return {};
    }
    const double dpi = match.captured(3).toInt() / 100.0;
    return dpi > 0 ? it->second->pageImage(match.captured(2).toInt(), dpi) : QImage();
}

QStringList PreviewWindow::pageTexts(int window, int page)
{
    std::lock_guard lock(onShow().mutex);
    const auto it = onShow().reports.find(window);
    return it == onShow().reports.end() ? QStringList() : it->second->pageTexts(page);
}

bool PreviewWindow::Display(Report& report, int zoom, const std::function<void()>& opened)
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
    // Home and End go to the first and the last page (PgUp and PgDn scroll the page shown).
    AddAlertKeys(Key::End, Key::Home);
    layOut();
    showPage();
    if (opened) {
        opened();
    }
    if (!report.isClosed()) {
        QueueEvent(Event::Timer);
    }
    bool printed = false;
    while (AcceptEvents()) {
        const int event = CurrentEvent();
        if (event == Event::Timer) {
            // The count goes on a slice at a time, each queued behind what the user did meanwhile.
            if (report.countMore(CountingMilliseconds)) {
                YieldToOthers();
                QueueEvent(Event::Timer);
            }
            showCount();
            if (report.readFailed()) {
                ShowMessage(QStringLiteral("The records could not all be read: the pages shown end early."),
                            QStringLiteral("Read Error"), MessageIcon::Exclamation);
            }
            continue;
        }
        if (event == Event::CloseWindow || event == Event::CloseDown) {
            if (m_settings) {
                m_settings->UpdateWindow(SettingsSection, window);
            }
            continue;
        }
        if (event == Event::Sized) {
            layOut();
            showPage();
            continue;
        }
        if (event == Event::AlertKey) {
            turnByKey(CurrentKeyCode());
            showPage();
            continue;
        }
        if (event != Event::Accepted) {
            continue;
        }
        switch (AcceptedControl()) {
        case PreviousButton:
            turnTo(m_page - 1);
            break;
        case NextButton:
            turnTo(m_page + 1);
            break;
        case ZoomInButton:
            m_zoom = nextZoom(true);
            break;
        case ZoomOutButton:
            m_zoom = nextZoom(false);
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

void PreviewWindow::layOut()
{
    // The page's picture takes the window below the buttons, whatever size the user gives it.
    const int width = NumberFromText(GetProperty(0, Prop::Width));
    const int height = NumberFromText(GetProperty(0, Prop::Height));
    SetProperty(PageImage, Prop::Width, (long long)std::max(1, width - ImageLeft - ImageMargin));
    SetProperty(PageImage, Prop::Height, (long long)std::max(1, height - ImageTop - ImageMargin));
}

double PreviewWindow::zoomDpi(int zoom) const
{
    if (zoom > 0) {
        return ScreenDpi * zoom / 100.0;
    }
    const ReportDefinition& page = m_report->definition();
    const QRect room = Window::withId(m_window).model().geometry(PageImage);
    const double acrossWidth = std::max(1, room.width() - FitMargin) * 1000.0 / page.pageWidth;
    if (zoom == PageWidth) {
        return acrossWidth;
    }
    return std::min(acrossWidth, std::max(1, room.height() - FitMargin) * 1000.0 / page.pageHeight);
}

int PreviewWindow::nextZoom(bool larger) const
{
    // The zooms by the size of their pictures; of two about the same size only one is a step, a
    // fitted one rather than a percentage.
    std::vector<std::pair<double, int>> steps;
    for (int zoom : ZoomSteps) {
        steps.emplace_back(zoomDpi(zoom), zoom);
    }
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<double, int>> distinct;
    for (const auto& step : steps) {
        if (distinct.empty() || step.first >= distinct.back().first * SameSize) {
            distinct.push_back(step);
        } else if (distinct.back().second > 0 && step.second <= 0) {
            distinct.back() = step;
        }
    }
    const double now = zoomDpi(m_zoom);
    if (larger) {
        const auto next = std::find_if(distinct.begin(), distinct.end(),
                                       [&](const auto& step) { return step.first >= now * SameSize; });
        return next == distinct.end() ? m_zoom : next->second;
    }
    const auto next = std::find_if(distinct.rbegin(), distinct.rend(),
                                   [&](const auto& step) { return step.first * SameSize <= now; });
    return next == distinct.rend() ? m_zoom : next->second;
}

void PreviewWindow::turnTo(int page)
{
    if (page >= 1 && m_report->ensurePage(page)) {
        m_page = page;
    }
}

void PreviewWindow::turnByKey(int key)
{
    switch (key) {
    case Key::Home:
        turnTo(1);
        break;
    case Key::End:
        // The last page is known once every page is counted.
        m_report->countAll();
        turnTo(m_report->pageCount());
        break;
    default:
        break;
    }
}

void PreviewWindow::showCount()
{
    const int pages = m_report->pageCount();
    // While pages are still being counted, the count so far, and Next goes on to the pages that come.
    const bool counted = m_report->isClosed();
    SetProperty(
        PageText, Prop::Text,
        QStringLiteral("Page %1 of %2%3").arg(m_page).arg(pages).arg(counted ? QString() : QStringLiteral("...")));
    (m_page < pages || !counted ? EnableControls : DisableControls)(NextButton, 0);
}

void PreviewWindow::showPage()
{
    m_report->ensurePage(m_page);
    showCount();
    SetProperty(ZoomText, Prop::Text, zoomText(m_zoom));
    SetProperty(PageImage, Prop::Text, pageImageName(m_window, m_page, zoomDpi(m_zoom)));
    (m_page > 1 ? EnableControls : DisableControls)(PreviousButton, 0);
    const bool zooms = ALLOWUSERZOOM != 0;
    (zooms && nextZoom(true) != m_zoom ? EnableControls : DisableControls)(ZoomInButton, 0);
    (zooms && nextZoom(false) != m_zoom ? EnableControls : DisableControls)(ZoomOutButton, 0);
}

bool PreviewWindow::print()
{
    QString error;
    if (ReportPrinter::print(*m_report, &error)) {
        return true;
    }
    // No reason: the user cancelled the print dialog.
    if (!error.isEmpty()) {
        ShowMessage(error, QStringLiteral("Print"), MessageIcon::Exclamation);
    }
    return false;
}
