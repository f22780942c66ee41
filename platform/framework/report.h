#pragma once
// A report being printed: each PrintReportBand places a detail band, with the values its fields have
// at that moment, in the detail area of the current page, starting a page (with its header, footer
// and form) when the band does not fit. Closed, its pages can be drawn, turned into images or
// written to a PDF file; discarded, it has none.

#include "platform/framework/reportdefinition.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QPainter;

class Report
{
public:
    // The value bound under a field's name ("PAS:COMPANY") on the thread that prints.
    using FieldSource = std::function<QVariant(const QString& name)>;

    Report(ReportDefinition definition, FieldSource fields);

    const ReportDefinition& definition() const { return m_definition; }
    // The sheet the pages are drawn on, in thousandths of an inch: the printer's paper. The bands keep
    // their places from its top left corner.
    void setPaper(int width, int height);

    // Answers 0, or -1 (printing nothing) for a number that is not a detail band of the report.
    int PrintBand(int bandNumber);
    // Ends the last page; no band is printed after this.
    void Close();
    // Forgets every page.
    void Discard();

    bool isClosed() const { return m_closed; }
    int pageCount() const { return int(m_pages.size()); }
    // The texts a page shows, in drawing order (for tests and searching).
    QStringList pageTexts(int page) const;

    // Draws the page (1-based) in device pixels at that resolution, from the device's top left.
    void renderPage(QPainter& painter, int page, double dotsPerInch) const;
    QImage pageImage(int page, double dotsPerInch) const;
    // False, with the reason in *error, when the file cannot be written.
    bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    struct Placed
    {
        const ReportBand* band = nullptr;
        int x = 0, y = 0;
        std::vector<QString> texts; // one per element, as shown
    };
    using Page = std::vector<Placed>;

    const ReportBand* band(ReportBand::Kind kind, int number = 0) const;
    Placed place(const ReportBand& band, int x, int y, int pageNumber) const;
    void startPage();
    void finishPage();
    void drawElement(QPainter& painter, const Placed& placed, const ReportElement& element, const QString& text,
                     double dpi) const;

    ReportDefinition m_definition;
    FieldSource m_fields;
    std::vector<Page> m_pages;
    int m_nextDetailY = 0;
    bool m_pageOpen = false;
    bool m_closed = false;
};

// The runtime's statements on reports.
Report BuildReport(const ReportDefinition& definition, Report::FieldSource fields);
int PrintReportBand(Report& report, int band);
