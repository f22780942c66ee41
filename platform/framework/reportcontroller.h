#pragma once
// The controller of a report's progress window: a window controller that runs a report on the
// window's timer (see ReportRun). It extends whichever controller the procedure's own frame is
// built on; ReportController is the plain one.

#include "platform/framework/reportrun.h"
#include "platform/framework/windowcontroller.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"

template <class Base>
class ReportControllerOf : public Base
{
public:
    using Base::Base;

    // Ties the processor, the report and the preview to this controller's run.
    void InitReport(RecordProcessor* processor, Report* report, PreviewWindow* preview)
    {
        m_run.InitReport(processor, report, preview);
    }

    int HandleWindowEvent() override
    {
        const int result = Base::HandleWindowEvent();
        if (CurrentEvent() == Event::Timer) {
            m_run.takeTimer(*this, SKIPPREVIEW, ZOOM);
        }
        return result;
    }

    // Also shuts the progress step down, and a run that did not complete keeps no pages.
    int Shutdown() override
    {
        const int result = Base::Shutdown();
        if (result == 0) {
            m_run.shutdown(*this);
        }
        return result;
    }

    const ReportRun& run() const { return m_run; }

    // Non-zero: the pages go straight to the printer.
    BYTE SKIPPREVIEW = 0;
    // The preview's zoom when it opens: 0 whole pages, -1 page width, or a percentage.
    LONG ZOOM = 0;

private:
    ReportRun m_run;
};

using ReportController = ReportControllerOf<WindowController>;
