#pragma once
// The print preview: a window of its own on the report's thread that shows the pages one at a time,
// pages back and forth, zooms (when the user may) and prints them, until the user closes it.
// Home and End go to the first and the last page.
// A page is shown in an image control whose text names it (see pageImageName), at its own size and
// aspect ratio, with scroll bars when it is larger than the window; "Whole Page" and "Page Width"
// fit it to the window's present size. The window keeps its place and size in the settings file
// under "_PreviewWindow_".

#include "platform/runtime/numbers.h"
#include "platform/runtime/windowdefinition.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class Report;
class SettingsFile;

class PreviewWindow
{
public:
    // The preview's controls.
    enum Control
    {
        PageImage = 1,
        PageText = 2, // "Page 1 of 3"
        ZoomText = 3, // "Whole Page", "Page Width", "150%"
        PreviousButton = 4,
        NextButton = 5,
        ZoomInButton = 6,
        ZoomOutButton = 7,
        PrintButton = 8,
        CloseButton = 9,
    };
    // Zoom values: whole pages, page width, or a percentage.
    static constexpr int WholePage = 0;
    static constexpr int PageWidth = -1;

    static const WindowDefinition& definition();
    // What the image control of a preview window shows for a page at a resolution.
    static QString pageImageName(int window, int page, double dotsPerInch);
    // The picture that name stands for while its preview is open; a null image otherwise.
    static QImage pageImage(const QString& name);
    // The texts of a page of the report that preview window shows (empty when none is on show).
    static QStringList pageTexts(int window, int page);

    void SetSettings(SettingsFile* settings) { m_settings = settings; }

    // Shows the report's pages at the zoom until the user closes the window; answers true when they
    // were printed. A report still being read goes on counting its pages between the user's events
    // ("Page 1 of 40..." until the count is known); each page is laid out as the user turns to it.
    // opened, when given, runs once the window is open.
    bool Display(Report& report, int zoom, const std::function<void()>& opened = {});

    BYTE ALLOWUSERZOOM = 0;
    BYTE MAXIMIZE = 0;

private:
    void layOut();
    // The resolution of the page's picture at a zoom, for the image control's present size.
    double zoomDpi(int zoom) const;
    // The zoom of the next larger (or smaller) picture; the present one when there is none.
    int nextZoom(bool larger) const;
    // Turns to the page when the report has it.
    void turnTo(int page);
    void turnByKey(int key);
    void showPage();
    void showCount();
    bool print();

    SettingsFile* m_settings = nullptr;
    Report* m_report = nullptr;
    int m_window = 0;
    int m_page = 1;
    int m_zoom = WholePage;
};
