#pragma once
// A report being printed: each PrintReportBand places a detail band, with the values its fields have
// at that moment, in the detail area of the current page, starting a page (with its header, footer
// and form) when the band does not fit. Closed, its pages can be drawn, turned into images or
// written to a PDF file; discarded, it has none.
//
// Pages are not all kept: a report of many thousands of entries would hold every text of them. A
// report given a feed (the reader of its records) notes where each page begins in the reading and
// keeps the texts of a few pages only, the ones last asked for; a page asked for again is laid out
// again from its first record. Without a feed the first KeptPages pages are kept.

#include "platform/framework/reportdefinition.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPainter;

// What hands a report its records, on the report's thread: the reading the report's run reads with.
// Each record fed is numbered by its row in the reading (Report::beginRecord); reading from a row
// again brings the same records.
class ReportFeed
{
public:
    virtual ~ReportFeed() = default;
    // The next record, its bands printed; false at the end of the reading or when it failed.
    virtual bool feedRecord() = 0;
    // Reads on from the row-th record of the reading (0 the first); false when it cannot.
    virtual bool readFrom(qint64 row) = 0;
    // The row the reading goes on from.
    virtual qint64 nextRow() const = 0;
    // Whether a read failed: the pages after it are missing.
    virtual bool failed() const { return false; }
};

class Report
{
public:
    // The value bound under a field's name ("PAS:COMPANY") on the thread that prints.
    using FieldSource = std::function<QVariant(const QString& name)>;
    // How many laid-out pages a report keeps at most.
    static constexpr int KeptPages = 12;

    Report(ReportDefinition definition, FieldSource fields);

    const ReportDefinition& definition() const { return m_definition; }
    // The sheet the pages are drawn on, in thousandths of an inch: the printer's paper. The bands keep
    // their places from its top left corner.
    void setPaper(int width, int height);

    // The reading of the report's records; the report lays its pages out through it from then on.
    void setFeed(ReportFeed* feed) { m_feed = feed; }
    // Called by the feed before a record's bands are printed: its row in the reading.
    void beginRecord(qint64 row);

    // Answers 0, or -1 (printing nothing) for a number that is not a detail band of the report.
    int PrintBand(int bandNumber);
    // Ends the last page; no band is printed after this.
    void Close();
    // Forgets every page.
    void Discard();

    // Every page is counted: the feed has reached its end, or Close ran.
    bool isClosed() const { return m_closed; }
    // The pages begun so far; every page once closed. Any thread.
    int pageCount() const { return m_pageCount; }
    // The pages laid out to their end by the first reading.
    int finishedPages() const;
    // The records could not all be read: the report lacks pages, and is not printed (why: the reason).
    bool readFailed() const { return m_feed && m_feed->failed(); }
    static QString unreadReason();

    // With the feed, on the report's thread. Reads on for up to the milliseconds (or until the first
    // reading has finished that many pages), counting pages; false once every page is counted.
    bool countMore(qint64 milliseconds, int untilFinished = 0);
    void countAll();
    // Lays the page out unless it is kept; false when the report has no such page.
    bool ensurePage(int page);

    // The texts a page shows, in drawing order (for tests and searching); empty unless kept.
    QStringList pageTexts(int page) const;
    // Draws the page (1-based) in device pixels at that resolution, from the device's top left, when
    // it is kept. Any thread.
    void renderPage(QPainter& painter, int page, double dotsPerInch) const;
    QImage pageImage(int page, double dotsPerInch) const;
    // Every page, each laid out in turn, on the report's thread: the file is whole or not there (see
    // PdfPageFile). False, with the reason in *error, when it cannot be written.
    bool writePdf(const QString& path, QString* error = nullptr);

private:
    struct Placed
    {
        const ReportBand* band = nullptr;
        int x = 0, y = 0;
        std::vector<QString> texts; // one per element, as shown
    };
    using Page = std::vector<Placed>;
    // Where a reading of the records stands in the layout of the pages.
    struct Layout
    {
        int page = 0; // the last page begun
        bool pageOpen = false;
        int nextDetailY = 0;
        int skipBands = 0;           // bands that belong to the page before
        std::shared_ptr<Page> texts; // of the open page, when it is kept
        qint64 nextRow = 0;          // where the reading goes on from
        bool ended = false;
    };
    // The record a page begins with, and how many of its bands went to the page before.
    struct PageStart
    {
        qint64 row = 0;
        int bandsBefore = 0;
    };

    const ReportBand* band(ReportBand::Kind kind, int number = 0) const;
    Placed place(const ReportBand& band, int x, int y, int pageNumber) const;
    void startPage(Layout& layout, int bandsBefore);
    void finishPage(Layout& layout);
    bool isKept(int page) const;
    // The page's texts for drawing, the page marked as just used; null when not kept.
    std::shared_ptr<const Page> keptPage(int page) const;
    void keep(int page, std::shared_ptr<const Page> texts);
    // Feeds the layout's reading until stop() holds, the time is up (0: none) or the reading ends.
    void readOn(Layout& layout, const std::function<bool()>& stop, qint64 milliseconds = 0);
    void drawElement(QPainter& painter, const Placed& placed, const ReportElement& element, const QString& text,
                     double dpi) const;

    ReportDefinition m_definition;
    FieldSource m_fields;
    ReportFeed* m_feed = nullptr;

    Layout m_first;                  // the first reading, which counts the pages
    std::optional<Layout> m_again;   // a reading again from the start of a page
    Layout* m_active = &m_first;     // the layout the bands printed go to
    Layout* m_reading = &m_first;    // the layout whose place the feed reads at
    std::vector<PageStart> m_starts; // by page, from page 1
    qint64 m_recordRow = 0;
    int m_bandsInRecord = 0;
    int m_keepFrom = 0; // pages from this one on are kept while they are laid out; 0: none
    bool m_discarded = false;
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_pageCount{0};

    mutable std::mutex m_mutex; // the kept pages, shared with drawing threads
    mutable std::map<int, std::shared_ptr<const Page>> m_kept;
    mutable std::deque<int> m_used; // the kept pages, the one used longest ago first
};

// The runtime's statements on reports.
Report BuildReport(const ReportDefinition& definition, Report::FieldSource fields);
int PrintReportBand(Report& report, int band);
