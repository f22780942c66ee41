#include "app/programwithview.h"

#include "app/programmain.h"
#include "app/reports.h"
#include "appearance/stylingstart.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/previewwindow.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinter.h"
#include "platform/framework/reportprinting.h"
#include "platform/host/printerqueue.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/view/imageloader.h"
#include "platform/view/printsupport.h"

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <tuple>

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

// Asks where a report's pages go: the print dialog opens on the GUI thread without a nested loop,
// and the report's own thread waits for the user's answer with the runtime lock free, so that the
// program's other windows go on meanwhile. A printer of the print system is given the pages once
// they are all drawn.
bool askWhereToPrint(const Report& report, PrintTarget* target, QString* error)
{
    PrintSupport::Document document;
    document.pageCount = report.pageCount();
    document.jobName = report.definition().name;
    document.title = report.definition().title;
    using Answer = std::tuple<bool, PrintSupport::Choice, QString>;
    Answer answer;
    const bool answered = askGuiThread<Answer>(
        [document](std::function<void(Answer)> reply) {
            PrintSupport::instance().ask(
                nullptr, document, [reply](bool accepted, const PrintSupport::Choice& choice, const QString& why) {
                    reply({accepted, choice, why});
                });
        },
        &answer);
    const auto& [accepted, choice, why] = answer;
    if (!answered || !accepted || !why.isEmpty()) {
        if (error) {
            *error = why;
        }
        return false;
    }
    target->pdfFile = choice.pdfFile;
    target->firstPage = choice.firstPage;
    target->lastPage = choice.lastPage;
    target->paperInches = choice.paperInches;
    if (!choice.printer.isEmpty()) {
        target->send = [choice, job = document.jobName](const QString& file, QString* refused) {
            return SendToPrinter(choice.printer, file, job, choice.options, refused);
        };
    }
    return true;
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
    ReportPrinter::setHook(askWhereToPrint);
    ReportPrinter::setPaperHook(chosenPaper);
}
