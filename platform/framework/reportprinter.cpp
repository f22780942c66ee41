/*
 * Keeps one process-wide set of printer choices (the hook that picks a printer, the paper hook and
 * a PDF path) behind a single mutex, and prints a report with them. Each reader copies what it
 * needs out under the lock and calls it after the lock is released, so a hook can call these
 * setters without blocking on the mutex it was read under. Printing counts every page first,
 * refuses a report whose reading failed, takes its target from the PDF path or the hook, and hands
 * the pages to ReportPrinting under PrintProgress.
 */
#include "platform/framework/reportprinter.h"

#include "platform/framework/printprogress.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinting.h"
#include "platform/runtime/threads.h"

#include <mutex>

namespace {

constexpr qint64 CountingMilliseconds = 20;

struct PrinterState
{
    std::mutex mutex;
    ReportPrinter::Hook hook;
    ReportPrinter::PaperHook paper;
    QString pdf;
};

PrinterState& state()
{
    // A function-local static: built on first use, and its construction is safe even when the
    // first calls come from several threads at once.
    static PrinterState printer;
    return printer;
}

} // namespace

void ReportPrinter::setHook(Hook hook)
{
    std::lock_guard lock(state().mutex);
    state().hook = std::move(hook);
}

void ReportPrinter::setPaperHook(PaperHook hook)
{
    std::lock_guard lock(state().mutex);
    state().paper = std::move(hook);
}

QSize ReportPrinter::paper()
{
    PaperHook hook;
    {
        std::lock_guard lock(state().mutex);
        hook = state().paper;
    }
    // With no paper hook the size is empty, and the report keeps its own page.
    return hook ? hook() : QSize();
}

void ReportPrinter::setPdfOutput(const QString& path)
{
    std::lock_guard lock(state().mutex);
    state().pdf = path;
}

QString ReportPrinter::pdfOutput()
{
    std::lock_guard lock(state().mutex);
    return state().pdf;
}

bool ReportPrinter::print(Report& report, QString* error)
{
    // Every page is counted before the user is asked which to print: a slice at a time, so that the
    // program's other threads go on meanwhile.
    while (report.countMore(CountingMilliseconds)) {
        YieldToOthers();
    }
    // Printing what could be read would pass the rest over in silence.
    if (report.readFailed()) {
        if (error) {
            *error = Report::unreadReason();
        }
        return false;
    }
    Hook hook;
    QString pdf;
    {
        std::lock_guard lock(state().mutex);
        hook = state().hook;
        pdf = state().pdf;
    }
    PrintTarget target;
    target.pdfFile = pdf;
    // A PDF path wins over the hook; the target's send stays unset, so the pages go straight to
    // that file.
    if (pdf.isEmpty()) {
        if (!hook) {
            if (error) {
                *error = QStringLiteral("No printer is available");
            }
            return false;
        }
        // A false answer with no error set means the user declined, and the caller gets false with
        // nothing to show.
        if (!hook(report, &target, error)) {
            return false;
        }
    }
    ReportPrinting printing(report, target);
    // Short-circuit: the progress window runs only once start has opened the file.
    return printing.start(error) && PrintProgress::Run(printing, error);
}
