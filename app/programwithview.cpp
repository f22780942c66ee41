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
#include <QPaintDevice>
#include <QPainter>

namespace {

// Prints a report's pages on the GUI thread, which owns the printer; the report's own thread waits
// with the runtime lock free, so the program's other windows go on meanwhile.
bool printOnPrinter(const Report& report, QString* error)
{
    bool printed = false;
    RunOutsideRuntime([&] {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                const auto paint = [&report](QPainter& painter, int page, const QRectF&) {
                    painter.resetTransform();
                    report.renderPage(painter, page, painter.device()->logicalDpiX());
                };
                printed =
                    PrintSupport::instance().printPages(report.pageCount(), paint, report.definition().name, error);
            },
            Qt::BlockingQueuedConnection);
    });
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
