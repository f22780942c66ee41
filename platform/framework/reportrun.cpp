#include "platform/framework/reportrun.h"

#include "platform/framework/errorreporter.h"
#include "platform/framework/previewwindow.h"
#include "platform/framework/progressstep.h"
#include "platform/framework/recordprocessor.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinter.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/tablefile.h"
#include "platform/framework/windowcontroller.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowoperations.h"

#include <QElapsedTimer>

namespace {

// A slice reads records for at most this long: between slices the progress window shows how far the
// run has come and answers Cancel.
constexpr qint64 SliceMilliseconds = 20;

} // namespace

void ReportRun::InitReport(RecordProcessor* processor, Report* report, PreviewWindow* preview)
{
    m_processor = processor;
    m_report = report;
    m_preview = preview;
    m_started = false;
    m_ended = false;
    m_failed = false;
    if (m_report) {
        m_report->setFeed(this);
    }
}

bool ReportRun::feedRecord()
{
    const int shown = m_processor->shownPercent();
    switch (m_processor->next()) {
    case RecordProcessor::Read::Record:
        m_report->beginRecord(m_processor->view().recordsRead() - 1);
        m_processor->TakeRecord();
        // Each step of the bar shows at once, not only at the slice's end.
        if (m_processor->shownPercent() != shown) {
            DisplayControls();
        }
        return true;
    case RecordProcessor::Read::End:
        return false;
    case RecordProcessor::Read::Failed:
        m_failed = true;
        return false;
    }
    return false;
}

bool ReportRun::readFrom(qint64 row)
{
    if (!m_processor->view().readFrom(row)) {
        m_failed = true;
        return false;
    }
    return true;
}

qint64 ReportRun::nextRow() const
{
    return m_processor->view().recordsRead();
}

void ReportRun::takeTimer(WindowController& controller, BYTE skipPreview, LONG zoom)
{
    // An answer given (Cancel) closes the window: the slice posted before it has nothing to do.
    if (!m_processor || !m_report || m_ended || controller.RESPONSE != Response::None) {
        return;
    }
    if (!m_started) {
        m_started = true;
        if (!m_processor->open()) {
            fail(controller);
            return;
        }
        // From here on each slice queues the next: the window's timer only started the run.
        SetProperty(0, Prop::Timer, 0LL);
    }
    // The first page is all a person waits for; the rest is laid out behind the preview.
    const bool more = m_report->countMore(SliceMilliseconds, skipPreview == 0 ? 1 : 0);
    if (m_failed) {
        fail(controller);
        return;
    }
    if (!more || (skipPreview == 0 && m_report->finishedPages() >= 1)) {
        finish(controller, skipPreview, zoom);
        return;
    }
    DisplayControls();
    // The next slice follows at once instead of on the next tick, which would leave the thread idle
    // for the rest of the period: behind whatever the user did meanwhile (Cancel) and after any other
    // thread that is ready to run.
    YieldToOthers();
    QueueEvent(Event::Timer);
}

void ReportRun::finish(WindowController& controller, BYTE skipPreview, LONG zoom)
{
    m_ended = true;
    if (m_report->isClosed()) {
        m_processor->finish();
    }
    DisplayControls();
    if (m_report->isClosed() && m_processor->recordsTaken() == 0) {
        m_report->Discard();
        if (controller.ERRORS) {
            controller.ERRORS->Throw(Msg::NoRecords);
        } else {
            ShowMessage(QStringLiteral("There are no records available to process."), QStringLiteral("No Records"),
                        MessageIcon::Exclamation);
        }
        controller.CloseWithResponse(Response::Cancelled);
        return;
    }
    // The progress window is left behind: what is read from here on does not move its bar.
    m_processor->showProgressOf(false);
    // The reading is over: its window goes out of the way once the preview has taken the user's
    // attention (hidden before, the desktop would hand the focus to some other window meanwhile),
    // and closes with the preview.
    const Window progress = TargetWindow();
    const auto hideProgress = [progress] {
        const Window previous = TargetWindow();
        SetTarget(progress);
        SetProperty(0, Prop::Hide, 1LL);
        SetTarget(previous);
    };
    if (skipPreview == 0 && m_preview) {
        // The preview shows the sheet as it will be printed.
        const QSize paper = ReportPrinter::paper();
        m_report->setPaper(paper.width(), paper.height());
        m_preview->Display(*m_report, zoom, hideProgress);
    } else {
        hideProgress();
        QString error;
        if (!ReportPrinter::print(*m_report, &error)) {
            ShowMessage(error, QStringLiteral("Print"), MessageIcon::Exclamation);
        }
    }
    controller.CloseWithResponse(Response::Completed);
}

void ReportRun::fail(WindowController& controller)
{
    m_ended = true;
    SetProperty(0, Prop::Timer, 0LL);
    const QString file = m_processor->view().file() ? m_processor->view().file()->nameString() : QString();
    if (controller.ERRORS) {
        controller.ERRORS->ThrowFile(Msg::ReadFailed, file);
    } else {
        ShowMessage(QStringLiteral("The records could not be read."), QStringLiteral("Read Error"),
                    MessageIcon::Exclamation);
    }
    m_processor->view().close();
    m_report->Discard();
    controller.CloseWithResponse(Response::Cancelled);
}

void ReportRun::shutdown(const WindowController& controller)
{
    if (m_report && controller.RESPONSE != Response::Completed) {
        m_report->Discard();
    }
    if (m_processor) {
        m_processor->view().close();
        if (ProgressStep* step = m_processor->step()) {
            step->Kill();
        }
    }
}
