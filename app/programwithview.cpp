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
#include <future>
#include <memory>

namespace {

// Prints a report's pages: the print dialog opens on the GUI thread without a nested loop, and the
// report's own thread waits for the user's answer with the runtime lock free, so that the program's
// other windows go on meanwhile.
bool printOnPrinter(const Report& report, QString* error)
{
    struct Answer
    {
        std::promise<std::pair<bool, QString>> promise;
    };
    auto answer = std::make_shared<Answer>();
    std::future<std::pair<bool, QString>> future = answer->promise.get_future();
    PrintSupport::Document document;
    document.pageCount = report.pageCount();
    document.paint = [&report](QPainter& painter, int page, double dotsPerInch) {
        report.renderPage(painter, page, dotsPerInch);
    };
    document.jobName = report.definition().name;
    document.title = report.definition().title;
    RunOutsideRuntime([&] {
        QMetaObject::invokeMethod(qApp, [answer, document] {
            PrintSupport::instance().print(nullptr, document, [answer](bool printed, const QString& why) {
                answer->promise.set_value({printed, why});
            });
        });
        while (future.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready && !ProgramIsAborting()) {
        }
    });
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false; // the program ends meanwhile
    }
    const auto [printed, why] = future.get();
    if (error) {
        *error = why;
    }
    return printed;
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
}
