/*
 * Writes a chosen range of a counted report's pages into a PdfPageFile. The calls go start, then
 * printMore until it returns false, then finish; cancel can come at any point. start opens the
 * file, inside a private temporary folder when the target has a send function. finish commits the
 * file and, for a printer, hands it to send. m_next walks from m_first to m_last, and printed()
 * and pageCount() are derived from these three.
 */
#include "platform/framework/reportprinting.h"

#include "platform/framework/report.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>

ReportPrinting::ReportPrinting(Report& report, PrintTarget target) : m_report(report), m_target(std::move(target))
{
    const int pages = m_report.pageCount();
    // For example, with 5 pages a firstPage of 0 becomes 1 and a firstPage of 9 becomes 5; with no
    // pages the range is clamped to 1.
    m_first = std::clamp(m_target.firstPage, 1, std::max(1, pages));
    // For example, with first 3 and lastPage 2 the last page becomes 3, so at least one page is in
    // range.
    m_last = m_target.lastPage <= 0 ? pages : std::clamp(m_target.lastPage, m_first, pages);
    m_next = m_first;
}

ReportPrinting::~ReportPrinting() = default;

bool ReportPrinting::start(QString* error)
{
    // The refusal comes before any folder or file is made.
    if (m_report.pageCount() == 0) {
        if (error) {
            *error = QStringLiteral("There is nothing to print");
        }
        return false;
    }
    QString path = m_target.pdfFile;
    if (m_target.send) {
        // In a folder of the user's alone, gone with the print.
        m_spool = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("password-print-XXXXXX")));
        if (!m_spool->isValid()) {
            if (error) {
                *error =
                    QStringLiteral("No room for the pages on their way to the printer: %1").arg(m_spool->errorString());
            }
            return false;
        }
        path = m_spool->filePath(QStringLiteral("pages.pdf"));
    }
    const ReportDefinition& page = m_report.definition();
    // Thousandths of an inch become inches: 8500 by 11000 gives 8.5 by 11.
    const QSizeF paper = m_target.paperInches.isEmpty() ? QSizeF(page.pageWidth / 1000.0, page.pageHeight / 1000.0)
                                                        : m_target.paperInches;
    m_file = std::make_unique<PdfPageFile>(path);
    const QString title = page.title.isEmpty() ? page.name : page.title;
    return m_file->open(title, paper, error);
}

bool ReportPrinting::printMore(qint64 milliseconds)
{
    if (!m_file || m_failed) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_next <= m_last) {
        // A page that cannot be read marks the whole print as failed, so later calls stop at once
        // and finish reports the reason.
        if (!m_report.ensurePage(m_next)) {
            m_failed = true;
            return false;
        }
        QPainter& painter = m_file->beginPage();
        m_report.renderPage(painter, m_next, m_file->dotsPerInch());
        ++m_next;
        // The time is checked after each page, so every call prints at least one page; 0 prints to
        // the end.
        if (milliseconds > 0 && clock.elapsed() >= milliseconds) {
            break;
        }
    }
    return m_next <= m_last;
}

void ReportPrinting::cancel()
{
    if (m_file) {
        m_file->cancel();
    }
    // Destroying the QTemporaryDir removes the folder together with the spooled file in it.
    m_spool.reset();
}

bool ReportPrinting::finish(QString* error)
{
    const auto fail = [&](const QString& why) {
        cancel();
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!m_file) {
        return fail(QStringLiteral("There is nothing to print"));
    }
    // Pages still unprinted count as a failure too, so an early finish never commits a partial
    // file.
    if (m_failed || m_next <= m_last || m_report.readFailed()) {
        return fail(Report::unreadReason());
    }
    if (!m_file->commit(error)) {
        cancel();
        return false;
    }
    // The spool folder is removed whether or not send succeeded.
    const bool printed = !m_target.send || m_target.send(m_file->path(), error);
    m_spool.reset();
    return printed;
}
