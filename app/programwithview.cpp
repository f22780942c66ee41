#include "app/programwithview.h"

#include "app/programmain.h"
#include "app/reports.h"
#include "appearance/stylingstart.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/previewwindow.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinter.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/view/imageloader.h"
#include "platform/view/printsupport.h"

#include <QCoreApplication>
#include <QPainter>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace {

// Runs work on the GUI thread, which owns the printer, and waits for the answer it gives with the
// runtime lock free, so that the program's other windows go on meanwhile. False when the program
// ends first.
template <class T>
bool askGuiThread(std::function<void(std::function<void(T)> answer)> work, T* result)
{
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> future = promise->get_future();
    RunOutsideRuntime([&] {
        QMetaObject::invokeMethod(qApp, [promise, work = std::move(work)] {
            work([promise](T value) { promise->set_value(std::move(value)); });
        });
        while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready && !ProgramIsAborting()) {
        }
    });
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    *result = future.get();
    return true;
}

// Prints a report's pages: the print dialog opens on the GUI thread without a nested loop, and the
// report's own thread waits for the user's answer with the runtime lock free, so that the program's
// other windows go on meanwhile. As the GUI thread draws the pages, the report's thread lays out
// each one it does not keep.
bool printOnPrinter(Report& report, QString* error)
{
    PrintSupport::Document document;
    document.pageCount = report.pageCount();
    document.paint = [&report](QPainter& painter, int page, double dotsPerInch) {
        if (report.waitForPage(page)) {
            report.renderPage(painter, page, dotsPerInch);
        }
    };
    document.jobName = report.definition().name;
    document.title = report.definition().title;
    using Outcome = std::pair<bool, QString>;
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = promise->get_future();
    const auto printing = [promise, document] {
        QMetaObject::invokeMethod(qApp, [promise, document] {
            PrintSupport::instance().print(nullptr, document, [promise](bool printed, const QString& why) {
                promise->set_value({printed, why});
            });
        });
    };
    report.servePages(printing, [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false; // the program ends meanwhile
    }
    auto [printed, why] = future.get();
    if (printed && report.readFailed()) {
        printed = false;
        why = Report::unreadReason();
    }
    if (error) {
        *error = why;
    }
    return printed;
}

QSize chosenPaper()
{
    QSize paper;
    askGuiThread<QSize>([](std::function<void(QSize)> answer) { answer(PrintSupport::instance().paper()); }, &paper);
    return paper;
}

} // namespace

void JoinProgramToView(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    RegisterProgramHooks();
    RegisterBrowsePasswordHooks();
    RegisterReports();
    RuntimeHooks::add(RuntimeHooks::ModuleInit, StyleModuleInit);
    StartStylingEngine = StartStyling;
    ImageLoader::setProvider(PreviewWindow::pageImage);
    ReportPrinter::setHook(printOnPrinter);
    ReportPrinter::setPaperHook(chosenPaper);
}
