#pragma once
// A report's pages on their way to a PDF file or a printer, a few at a time on the report's thread,
// so that its caller can show how far they are and stop between pages. Pages for a printer go to a
// private temporary PDF file first and reach the printer only once all are there. Dropped before
// finish() has succeeded, it leaves nothing: no file, no job.

#include "platform/framework/pdfpagefile.h"

#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Report;

// Where the pages go, as the user chose.
struct PrintTarget
{
    QString pdfFile;    // a PDF file; empty with send
    int firstPage = 1;  // the pages printed, of the report's
    int lastPage = 0;   // 0: the last
    QSizeF paperInches; // the sheet; empty: the report's own
    // Set: the pages go to a printer, which this gives the finished PDF file to.
    std::function<bool(const QString& pdfFile, QString* error)> send;
};

class ReportPrinting
{
public:
    // The report's pages are all counted.
    ReportPrinting(Report& report, PrintTarget target);
    ~ReportPrinting();

    // False, with the reason, when the pages cannot go where the target says.
    bool start(QString* error);
    // Prints pages for about that long (0: to the end); true while pages are left.
    bool printMore(qint64 milliseconds);
    // After the last page: the file takes its place, or goes to the printer. False, with the reason,
    // when a page could not be laid out or the file not be had.
    bool finish(QString* error);

    // Stops: nothing is printed and no file is left.
    void cancel();

    int printed() const { return m_next - m_first; }
    int pageCount() const { return m_last - m_first + 1; }

private:
    Report& m_report;
    PrintTarget m_target;
    std::unique_ptr<QTemporaryDir> m_spool; // the file for a printer
    std::unique_ptr<PdfPageFile> m_file;
    int m_first = 1;
    int m_last = 0;
    int m_next = 1;
    bool m_failed = false;
};
