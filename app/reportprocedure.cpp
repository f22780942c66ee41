/*
 * Runs one report on its own thread: a progress window whose controller feeds the Password records
 * into a Report that ends in a print preview. RunReportProcedure makes the thread's ViewCursor on
 * first use, copies the print record id, and starts ReportProcedureController in the
 * ReportProgress window. The controller builds its Report at construction, resolving the layout's
 * field names through fieldValue. setUpAfterStyle then points the view at the thread's Password
 * file, sets its order and its filter or range, and joins the processor, the progress step and the
 * preview through InitReport. ReportProcessor prints the detail band each time a record is taken.
 */
#include "app/reportprocedure.h"

#include "app/procedureframe.h"
#include "app/reportlayouts.h"
#include "app/windowprocedure.h"
#include "data/appsettingsfile.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "data/programglobals.h"
#include "data/threadfiles.h"
#include "platform/framework/numberstep.h"
#include "platform/framework/previewwindow.h"
#include "platform/framework/recordprocessor.h"
#include "platform/framework/report.h"
#include "platform/framework/reportcontroller.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/textstep.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinitions.h"
#include "windows/reportprogress_ui.h"

namespace {

// Characters of the progress step: upper-case letters and digits; its prefix table is built as
// the run goes.
constexpr int StepCharacters = 5;
constexpr int StepTableMode = 3;
constexpr int NumberStepSetting = 4;
constexpr int TimerHundredths = 10;

// The base class's result is returned unchanged, and the band is printed after each call whatever
// that result is.
class ReportProcessor : public RecordProcessor
{
public:
    ReportProcessor(Report& report, int band) : m_report(report), m_band(band) {}

    int TakeRecord() override
    {
        const int result = RecordProcessor::TakeRecord();
        PrintReportBand(m_report, m_band);
        return result;
    }

private:
    Report& m_report;
    int m_band;
};

// The declaration order of the members matters. m_layout is set before m_report, whose field
// lookup reads it, and m_report is built before m_processor, which keeps a reference to it. The
// referenced values, view, layout and id belong to RunReportProcedure's call and outlive the
// window.
class ReportProcedureController : public ReportControllerOf<FrameController>
{
public:
    ReportProcedureController(Window window, const FrameValues& frame, const ReportProcedureValues& values,
                              ViewCursor& view, const RecordLayout& layout, LONG& recordId)
        : ReportControllerOf<FrameController>(std::move(window), frame), m_values(values), m_view(view),
          m_layout(layout), m_recordId(recordId),
          m_report(BuildReport(values.layout, [this](const QString& name) { return fieldValue(name); })),
          m_processor(m_report, values.detailBand)
    {}

protected:
    int setUpBeforeOpening() override
    {
        // The thermometer is bound before the base setup opens the window.
        Bind(ReportProgress_ui::PROGRESS_THERMOMETER, m_thermometer);
        return FrameController::setUpBeforeOpening();
    }

    void setUpAfterStyle() override
    {
        // With the timer at 10 hundredths, the progress window gets a timer event every tenth of a
        // second.
        SetProperty(0, Prop::Timer, TimerHundredths);
        // The number step is the default; the text step replaces it only when the values ask for
        // it.
        ProgressStep* step = &m_numberStep;
        if (m_values.textStep) {
            m_textStep.Init(StepCharacters, StepTableMode);
            step = &m_textStep;
        } else {
            m_numberStep.InitStep(NumberStepSetting);
        }
        // The view gets its file before the processor is initialised and before its order, filter
        // and range are set.
        m_view.setFile(ThreadFile(DictionaryFile::Password));
        m_processor.Init(
            m_view, RelatePassword, ReportProgress_ui::PROGRESS_PCTTEXT,
            [this] { return fieldValue(m_values.valueField); }, step, &m_thermometer);
        // Case sensitivity is only ever switched off here; otherwise the processor keeps its own
        // setting.
        if (!m_values.caseSensitive) {
            m_processor.CASESENSITIVEVALUE = 0;
        }
        m_view.AddSortOrder(m_values.key);
        if (!m_values.filter.isEmpty()) {
            m_view.SetFilter(m_values.filter);
        }
        if (m_values.rangeOnPrintRecordId) {
            // The range reads the run's own copy of the id, not GLO.PRINTRECORDID.
            m_view.AddRange(QStringLiteral("PAS:RECORDID"), m_recordId);
            // The Add form's own Print prints its new entry as stored, before OK completes it.
            m_view.IncludeReserved();
        }
        AddButtonAction(ReportProgress_ui::PROGRESS_CANCEL, Response::Cancelled);
        InitReport(&m_processor, &m_report, &m_preview);
        SetProperty(ReportProgress_ui::PROGRESS_USERSTRING, Prop::Text, QString());
        // RelatePassword is checked for null here, although it is passed to Init above without a
        // check.
        if (RelatePassword) {
            RelatePassword->SetQuickScan(1, 1);
        }
        SKIPPREVIEW = 0;
        ZOOM = m_values.zoom;
        m_preview.SetSettings(AppSettings ? &*AppSettings : nullptr);
        m_preview.ALLOWUSERZOOM = 1;
        m_preview.MAXIMIZE = m_values.maximize ? 1 : 0;
    }

private:
    // Only the text after the first colon is used: "PAS:COMPANY" looks up COMPANY, and a name
    // without a colon is used whole. A name the layout does not have yields an invalid QVariant.
    QVariant fieldValue(const QString& name) const
    {
        const int colon = name.indexOf(u':');
        const RecordLayout::Field* field = m_layout.field(colon < 0 ? name : name.mid(colon + 1));
        return field ? field->get() : QVariant();
    }

    const ReportProcedureValues& m_values;
    ViewCursor& m_view;
    const RecordLayout& m_layout;
    LONG& m_recordId;
    BYTE m_thermometer = 0;
    Report m_report;
    ReportProcessor m_processor;
    TextStep m_textStep;
    NumberStep m_numberStep;
    PreviewWindow m_preview;
};

} // namespace

// The built title is replaced by shownName. Records with pas:noprint set are filtered out, and the
// text step and the unused record-id range keep their defaults.
ReportProcedureValues listingReportValues(const FrameValues& frame, const QString& name, const QString& shownName,
                                          const QString& title, const QString& valueField, const QString& key)
{
    ReportProcedureValues values;
    values.frame = &frame;
    values.layout = listingReportLayout(name, title);
    values.layout.title = shownName;
    values.detailBand = ListingDetail;
    values.valueField = valueField;
    values.caseSensitive = false;
    values.key = key;
    values.filter = QStringLiteral("pas:noprint=0");
    values.zoom = PreviewWindow::PageWidth;
    values.maximize = true;
    return values;
}

// The view survives between runs on the same thread, so only the first run creates it.
void RunReportProcedure(const ReportProcedureValues& values, ReportThreadView& threadView)
{
    if (!threadView) {
        threadView = std::make_unique<ViewCursor>();
    }
    // The starter stores the id right after the start, before this thread first runs; the report
    // keeps its own copy, so a second print started meanwhile cannot change what this one prints.
    LONG recordId = GLO.PRINTRECORDID;
    const RecordLayout layout = passwordLayout();
    RunWindowProcedure<ReportProcedureController>(
        WindowDefinitionNamed(QString::fromLatin1(ReportProgress_ui::windowName)), *values.frame, values, *threadView,
        layout, recordId);
}
