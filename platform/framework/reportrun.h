#pragma once
// One run of a report as its controller drives it: the progress window's first Timer event starts
// it; each slice of records, sized by the time it takes, goes through the processor into the report
// and posts the next slice at once (the window's events, Cancel included, come between); once the
// first page is laid out it goes to the preview, which has the rest laid out as the user pages and
// in the background (or, without a preview, every page goes straight to the printer); with no
// record the user is told "No Records"; a cancelled run throws its pages away. The run is the
// report's feed: the report reads through it again for a page it no longer keeps.

#include "platform/framework/report.h"
#include "platform/runtime/numbers.h"

class PreviewWindow;
class RecordProcessor;
class Report;
class WindowController;

class ReportRun : public ReportFeed
{
public:
    void InitReport(RecordProcessor* processor, Report* report, PreviewWindow* preview);

    // A Timer event of the controller's window.
    void takeTimer(WindowController& controller, BYTE skipPreview, LONG zoom);
    // The controller shuts down: a run that did not complete keeps no pages; the step forgets.
    void shutdown(const WindowController& controller);

    RecordProcessor* processor() const { return m_processor; }
    bool ended() const { return m_ended; }

    bool feedRecord() override;
    bool readFrom(qint64 row) override;
    qint64 nextRow() const override;
    bool failed() const override { return m_failed; }

private:
    void finish(WindowController& controller, BYTE skipPreview, LONG zoom);
    void fail(WindowController& controller);

    RecordProcessor* m_processor = nullptr;
    Report* m_report = nullptr;
    PreviewWindow* m_preview = nullptr;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
};
