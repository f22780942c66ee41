// A report run on a small table of its own: the progress window's timer feeds the records through
// the processor into the report, which ends in the preview or goes straight to the printer.

#include "platform/framework/previewwindow.h"
#include "platform/framework/recordprocessor.h"
#include "platform/framework/report.h"
#include "platform/framework/reportcontroller.h"
#include "platform/framework/reportprinter.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/tablefile.h"
#include "platform/framework/textstep.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowmodel.h"
#include "support/temporaryworkingdirectory.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct Item
{
    FixedText<20> NAME;
    BYTE HIDE = 0;
    LONG ID = 0;
};
// Each VirtualUser thread gets its own buffer, so the table file, the layout and the processor's
// key lambda all share the one instance on the run's thread, and the test thread never sees it.
thread_local Item ITM;

TableSchema itemSchema()
{
    TableSchema table;
    table.name = QStringLiteral("Item");
    table.fields = {{"NAME", FieldKind::Text, 20}, {"HIDE", FieldKind::Byte, 0}, {"ID", FieldKind::Long, 0}};
    // NAMEKEY allows duplicate names and ignores case, and the view sorts by it; IDKEY is the
    // primary key on ID, the field the range in ItemController::Init works on.
    table.keys = {{"ITM:NAMEKEY", "Itm:NameKey", {{"NAME"}}, KeyDuplicates | KeyNoCase},
                  {"ITM:IDKEY", "Itm:IdKey", {{"ID"}}, KeyPrimary}};
    return table;
}

// Binds each schema field by name to the matching member of this thread's ITM, under the prefix
// ITM.
RecordLayout itemLayout()
{
    RecordLayout layout(QStringLiteral("ITM"));
    layout.add(QStringLiteral("NAME"), ITM.NAME);
    layout.add(QStringLiteral("HIDE"), ITM.HIDE);
    layout.add(QStringLiteral("ID"), ITM.ID);
    return layout;
}

// One detail band, numbered 1, holding the ITM:NAME field; ItemProcessor prints band 1 for each
// record it takes, so each taken record adds one line of text to the pages.
ReportDefinition itemReport()
{
    ReportDefinition report;
    report.name = QStringLiteral("Items");
    report.font = {QStringLiteral("Arial"), 10, false};
    report.detailX = 500;
    report.detailY = 1000;
    report.detailWidth = 7000;
    report.detailHeight = 9000;
    ReportElement name;
    name.kind = ReportElement::Field;
    name.variable = QStringLiteral("ITM:NAME");
    name.picture = QStringLiteral("@s20");
    report.bands = {{ReportBand::Detail, 1, {}, false, 0, 0, 7000, 300, {name}}};
    return report;
}

// What one run was set up with, and what it left.
struct RunSetUp
{
    QString filter;
    bool range = false;
    BYTE skipPreview = 0;
    bool slowRecords = false;   // each record takes longer than a slice
    bool cancelOnFirst = false; // the user presses Cancel while the first record is taken
};
struct RunResult
{
    int response = 0;
    // Left at -1 unless the run gets as far as reading the report's page count.
    int pages = -1;
    QStringList texts;
    std::vector<int> thermometer; // as each record is taken
};

// Adds one detail band to the report for each record the base processor passes on, then reports
// the take to the controller through m_taken before handing on to RecordProcessor::TakeRecord.
class ItemProcessor : public RecordProcessor
{
public:
    ItemProcessor(Report& report, bool slow, std::function<void()> taken)
        : m_report(report), m_slow(slow), m_taken(std::move(taken))
    {}
    int TakeRecord() override
    {
        if (m_slow) {
            // Sleeps longer than a slice, so each timer slice gets through only one record and the
            // thermometer can be watched record by record.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        // The band is printed before the callback runs, so a Cancel raised from the callback comes
        // after the first record is already on a page; CancelBetweenSlicesThrowsThePagesAway then
        // expects 0 pages, which shows those pages are thrown away.
        PrintReportBand(m_report, 1);
        m_taken();
        return RecordProcessor::TakeRecord();
    }

private:
    Report& m_report;
    bool m_slow;
    std::function<void()> m_taken;
};

class ItemController : public ReportController
{
public:
    // m_view is declared before report, and report before m_processor, so the report's field
    // lookup and the processor's reference both name members that already exist when they are
    // used.
    ItemController(Window window, TableFile& file, const RunSetUp& setUp, RunResult& result)
        : ReportController(std::move(window)), m_file(file), m_setUp(setUp),
          report(itemReport(), [this](const QString& name) { return m_view.fieldValue(name).value_or(QVariant()); }),
          m_processor(report, setUp.slowRecords, [this, &result] {
              result.thermometer.push_back(m_thermometer);
              // Control 4 is the one Init maps to Response::Cancelled; accepting it on the first
              // take puts the Cancel in the middle of reading the first record.
              if (m_setUp.cancelOnFirst && result.thermometer.size() == 1) {
                  UserInput::accept(this->window().id(), 4);
              }
          })
    {}

    int Init() override
    {
        const int result = ReportController::Init();
        // Binds control 1 to m_thermometer, which the processor also gets a pointer to, so the
        // value the callback records is the one the window shows.
        Bind(1, m_thermometer);
        OpenWindow(window());
        // The tests advance the clock by 10 at a time, so each advance is one tick of this timer.
        SetProperty(0, Prop::Timer, 10LL);
        m_step.Init(5, 3);
        m_view.setFile(&m_file);
        m_processor.Init(
            m_view, nullptr, 3, [] { return QVariant(ITM.NAME.text()); }, &m_step, &m_thermometer);
        m_processor.CASESENSITIVEVALUE = 0;
        m_view.AddSortOrder(QStringLiteral("ITM:NAMEKEY"));
        m_view.SetFilter(m_setUp.filter);
        if (m_setUp.range) {
            // With Items the ids are mike 1, Alpha 2, Hidden 3, zulu 4, so the 3 set below leaves
            // just "Hidden", and with no filter its HIDE flag does not keep it out.
            m_view.AddRange(QStringLiteral("itm:id"), m_rangeId);
        }
        // The range takes the value its variable has when the records are read.
        m_rangeId = 3;
        // The cancelOnFirst callback accepts this control, so that run answers
        // Response::Cancelled.
        AddButtonAction(4, Response::Cancelled);
        InitReport(&m_processor, &report, &m_preview);
        // Set after InitReport; with 1 the run in
        // SkippingThePreviewPrintsTheFilteredRecordsInKeyOrder ends with the PDF written and no
        // preview to close.
        SKIPPREVIEW = m_setUp.skipPreview;
        // ThePreviewPageKeepsItsShapeAndEveryZoomStepChangesItsSize relies on the zoom buttons
        // this allows.
        m_preview.ALLOWUSERZOOM = 1;
        return result;
    }

private:
    // The file and the set-up belong to the thread lambda in start, which creates them before the
    // controller and keeps them alive until it has finished with the controller.
    TableFile& m_file;
    const RunSetUp& m_setUp;
    ViewCursor m_view;

public:
    // Public so that start can read the page count and the first page's texts once Run returns.
    Report report;

private:
    ItemProcessor m_processor;
    TextStep m_step;
    PreviewWindow m_preview;
    BYTE m_thermometer = 0;
    LONG m_rangeId = 0;
};

class ReportControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // With a manual clock the timer moves only when a test calls advanceClock, so the slices
        // come exactly when a test asks for them.
        RuntimeClock::setManual(true);
    }
    void TearDown() override
    {
        // Undoes the PDF output and the manual clock, so the next test starts with neither.
        ReportPrinter::setPdfOutput(QString());
        RuntimeClock::setManual(false);
    }

    // Stores the items (ids 1, 2, ...; names starting with '-' are hidden), then runs the report.
    VirtualUser start(const QStringList& names, const RunSetUp& setUp)
    {
        // Cleared first, so nothing from an earlier run in the same fixture can pass a check.
        m_result = {};
        VirtualUser user = VirtualUser::startThread([names, setUp, this] {
            TableFile file(QStringLiteral("items\\!Item"), QStringLiteral("secret"), itemSchema(), itemLayout());
            ASSERT_TRUE(file.open(true));
            for (int i = 0; i < names.size(); ++i) {
                // HIDE is 1 for a name starting with '-' and mid(HIDE) then drops that one
                // character: "-Hidden" is stored as "Hidden" with HIDE 1, "mike" as "mike" with
                // HIDE 0.
                ITM.HIDE = names[i].startsWith(u'-');
                ITM.NAME = names[i].mid(ITM.HIDE);
                // Ids follow the list position from 1, which is what the range test counts on.
                ITM.ID = i + 1;
                ASSERT_TRUE(file.AddRecord());
            }
            ItemController controller(BuildWindow(WindowDefinitionNamed(QStringLiteral("ReportProgress"))), file, setUp,
                                      m_result);
            // Run returns once the run has ended; the page count and the texts are then read
            // before the window is disposed and the file closed.
            m_result.response = controller.Run();
            m_result.pages = controller.report.pageCount();
            m_result.texts = controller.report.pageTexts(1);
            DisposeWindowObject(controller.window());
            file.close();
        });
        // Returns once the run's thread is waiting for the clock or the user, so each test starts
        // from the freshly opened progress window.
        user.waitIdle();
        return user;
    }

    TemporaryWorkingDirectory m_dir;
    RunResult m_result;
};

// In NAMEKEY order these are read as Alpha, Hidden, mike, zulu; only Hidden has HIDE set.
const QStringList Items = {"mike", "Alpha", "-Hidden", "zulu"};

// Ticks until the run has read every record (a slice a tick) and shows its preview or has ended.
void runToEnd(VirtualUser& user)
{
    // Capped at 1000 ticks, so a run that never reaches its end leaves the test's own checks to
    // fail instead of hanging it.
    for (int tick = 0;
         tick < 1000 && !user.finished() && !user.hasWindow("Print Preview") && !user.hasWindow("No Records"); ++tick) {
        user.advanceClock(10);
    }
}

TEST_F(ReportControllerTest, SkippingThePreviewPrintsTheFilteredRecordsInKeyOrder)
{
    ReportPrinter::setPdfOutput(m_dir.filePath("items.pdf"));
    // The filter drops Hidden and the key order puts the rest as Alpha, mike, zulu; skipPreview 1
    // sends the pages to the PDF file set just above.
    VirtualUser user = start(Items, {"itm:HIDE = 0", false, 1});
    runToEnd(user);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(m_result.response, Response::Completed);
    EXPECT_EQ(m_result.texts, QStringList({"Alpha", "mike", "zulu"}));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("items.pdf")));
}

TEST_F(ReportControllerTest, TheRangeTakesItsValueWhenTheRecordsAreRead)
{
    VirtualUser user = start(Items, {{}, true, 0});
    runToEnd(user);
    VirtualWindow preview = user.window("Print Preview");
    EXPECT_EQ(PreviewWindow::pageTexts(preview.id(), 1), QStringList({"Hidden"}));
    preview.press("Close");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(m_result.response, Response::Completed);
}

TEST_F(ReportControllerTest, APrintThatFailsSaysWhyAndKeepsThePreviewOpen)
{
    // With no PDF output set in this test, the first Print has no printer to reach; the second
    // fails on a folder that does not exist; after both the preview is still open and Close still
    // completes the run.
    VirtualUser user = start(Items, {{}, false, 0});
    runToEnd(user);
    VirtualWindow preview = user.window("Print Preview");
    preview.press("Print");
    EXPECT_EQ(user.messageText("Print"), "No printer is available");
    user.answer("Print", "OK");
    ReportPrinter::setPdfOutput(m_dir.filePath("no such folder/items.pdf"));
    preview.press("Print");
    EXPECT_EQ(user.messageText("Print"), "The folder " + m_dir.filePath("no such folder") +
                                             " does not exist, so the file items.pdf cannot be written");
    user.answer("Print", "OK");
    EXPECT_TRUE(preview.isOpen());
    preview.press("Close");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(m_result.response, Response::Completed);
}

TEST_F(ReportControllerTest, CancelBetweenSlicesThrowsThePagesAway)
{
    // One record a slice; Cancel comes while the first is read and ends the run before the second.
    VirtualUser user = start(Items, {{}, false, 0, true, true});
    user.advanceClock(10);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_FALSE(user.hasWindow("Print Preview"));
    EXPECT_EQ(m_result.response, Response::Cancelled);
    // Four records pass with no filter, so after the first of them the bar stands at 25.
    EXPECT_EQ(m_result.thermometer, std::vector<int>({25}));
    EXPECT_EQ(m_result.pages, 0);
}

TEST_F(ReportControllerTest, TheBarMovesWithTheRecordsReadAndTheSlicesFollowEachOtherAtOnce)
{
    // Names that share their first characters; the hidden one is read, not printed. One record a
    // slice, and a single tick of the timer: the slices after the first do not wait for it.
    VirtualUser user = start({"same one", "same two", "-same three", "same four"}, {"itm:hide=0", false, 0, true});
    user.advanceClock(10);
    VirtualWindow preview = user.window("Print Preview");
    // In key order the records are same four, same one, same three, same two: the first two takes
    // see 25 and 50, the hidden third is read but never taken, so the last take sees 100 and 75
    // never appears.
    EXPECT_EQ(m_result.thermometer, std::vector<int>({25, 50, 100}));
    preview.press("Close");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST_F(ReportControllerTest, NoRecordPassingSaysSoAndPrintsNothing)
{
    // The single item is hidden and the filter drops it, so nothing reaches the report and the run
    // ends at the No Records message.
    VirtualUser user = start({"-only"}, {"itm:hide=0", false, 0});
    runToEnd(user);
    EXPECT_EQ(user.messageText("No Records"), "There are no records available to process.");
    user.answer("No Records", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_FALSE(user.hasWindow("Print Preview"));
    EXPECT_EQ(m_result.pages, 0);
}

TEST_F(ReportControllerTest, ThePreviewPageKeepsItsShapeAndEveryZoomStepChangesItsSize)
{
    VirtualUser user = start(Items, {});
    runToEnd(user);
    VirtualWindow preview = user.window("Print Preview");
    const WindowModel& model = Window::withId(preview.id()).model();
    const auto picture = [&] {
        return PreviewWindow::pageImage(preview.property(PreviewWindow::PageImage, Prop::Text));
    };
    const auto keepsShape = [](const QImage& page) {
        // Compares width over height with 8500 / 11000 within 0.01, so the rounding of a pixel
        // passes but a stretched or squashed page fails.
        return std::abs(double(page.width()) / page.height() - 8500.0 / 11000.0) < 0.01;
    };
    // From the whole page, each Zoom In gives a larger page until the largest.
    EXPECT_EQ(preview.text(PreviewWindow::ZoomText), "Whole Page");
    EXPECT_FALSE(preview.enabled(PreviewWindow::ZoomOutButton));
    QImage page = picture();
    EXPECT_TRUE(keepsShape(page));
    EXPECT_LE(page.height(), model.geometry(PreviewWindow::PageImage).height());
    QStringList zooms{preview.text(PreviewWindow::ZoomText)};
    while (preview.enabled(PreviewWindow::ZoomInButton)) {
        preview.press(PreviewWindow::ZoomInButton);
        const QImage larger = picture();
        EXPECT_TRUE(keepsShape(larger)) << larger.width() << "x" << larger.height();
        // Each step must widen the page by more than 3 %, so two zoom levels that come out the
        // same size fail.
        EXPECT_GT(larger.width(), page.width() * 1.03);
        page = larger;
        zooms << preview.text(PreviewWindow::ZoomText);
    }
    EXPECT_GE(zooms.size(), 6) << zooms.join(", ").toStdString();
    EXPECT_TRUE(zooms.contains("Page Width"));
    // At page width the page fills the picture's control across, whatever its size.
    while (preview.text(PreviewWindow::ZoomText) != "Page Width") {
        preview.press(PreviewWindow::ZoomOutButton);
    }
    // Checked at two window sizes, so the page-width fit has to follow the control as it grows.
    for (const QSize window : {QSize(900, 700), QSize(1400, 1000)}) {
        ASSERT_TRUE(UserInput::resize(preview.id(), window.width(), window.height()));
        user.waitIdle();
        const int across = model.geometry(PreviewWindow::PageImage).width();
        EXPECT_GT(across, window.width() * 0.9);
        page = picture();
        EXPECT_TRUE(keepsShape(page));
        // The page image is the control's width less 24, give or take 2, at either size.
        EXPECT_NEAR(page.width(), across - 24, 2);
    }
    preview.press("Close");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

} // namespace
