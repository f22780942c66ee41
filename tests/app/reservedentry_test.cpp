// An Add form writes its blank entry at once to get its number; until OK completes it, no listing
// shows it: not a browse that reads the file again, not a printed report.

#include "app/mainframe.h"
#include "app/reports.h"
#include "browsetestsupport.h"
#include "frametesting.h"
#include "platform/framework/previewwindow.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/runtimeclock.h"
#include "windows/main_ui.h"
#include "windows/updatepassword_ui.h"

#include <QDate>

namespace {

const QString FrameCaption = QStringLiteral("KVW - Passwords");
const QString Adding = QStringLiteral("Adding a Password Record");
const QString Preview = QStringLiteral("Print Preview");

class ReservedEntryTest : public FrameProgramTest
{
protected:
    void SetUp() override
    {
        FrameProgramTest::SetUp();
        SetTodayForTesting(QDate(2026, 3, 14));
        RuntimeClock::setManual(true);
        RegisterBrowsePasswordHooks();
        RegisterReports();
    }
    void TearDown() override
    {
        RuntimeClock::setManual(false);
        SetTodayForTesting(QDate());
        FrameProgramTest::TearDown();
    }

    // The program's frame and browse over a file that holds the entries.
    VirtualUser startWith(const std::vector<SeedEntry>& entries)
    {
        VirtualUser user = start([entries] {
            storeSeedEntries(entries);
            Main();
        });
        user.waitIdle();
        return user;
    }

    // Runs the report a control of the window starts to its preview and answers its first page's
    // texts; the preview is closed.
    static QStringList printed(VirtualUser& user, VirtualWindow window, int control)
    {
        window.press(control);
        for (int tick = 0; tick < 1000 && !user.hasWindow(Preview); ++tick) {
            user.advanceClock(10);
        }
        VirtualWindow preview = user.window(Preview);
        const QStringList texts = PreviewWindow::pageTexts(preview.id(), 1);
        preview.press("Close");
        return texts;
    }
};

TEST_F(ReservedEntryTest, AnOpenAddFormsEntryIsListedNowhereUntilOkCompletesIt)
{
    VirtualUser user = startWith({{"Acme", "Anvil", "", "pw-a"}, {"Beta", "Bread", "", "pw-b"}});
    VirtualWindow browse = user.window(BrowseCaption);
    browse.press(BrowsePassword_ui::INSERT_2);
    VirtualWindow form = user.window(Adding);

    // A second browse reads the file anew.
    user.window(FrameCaption).press(Main_ui::BROWSEPASSWORD);
    user.waitIdle();
    std::vector<VirtualWindow> browses = openBrowses();
    ASSERT_EQ(browses.size(), 2u);
    EXPECT_EQ(browses[1].rows(BrowsePassword_ui::BROWSE_1).size(), 2u);
    browses[1].close();

    // Every entry prints its date: one date for each entry listed.
    for (const int report : {Main_ui::REPORTPRINTALLRECORDS, Main_ui::REPORTPRINTBYCOMPANY}) {
        SCOPED_TRACE(report);
        const QStringList texts = printed(user, user.window(FrameCaption), report);
        EXPECT_EQ(texts.count("03/14/2026"), 2) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("pw-a") && texts.contains("pw-b"));
    }
    // The form's own Print prints its new entry as stored: blank, with today's date.
    const QStringList single = printed(user, form, UpdatePassword_ui::PRINTRECORD);
    EXPECT_TRUE(single.contains("KVW Password Report") && single.contains("03/14/2026"))
        << single.join('|').toStdString();
    EXPECT_FALSE(single.contains("pw-a") || single.contains("pw-b"));

    form.type(UpdatePassword_ui::PAS_COMPANY, "Delta");
    form.type(UpdatePassword_ui::PAS_PASSWORDREG, "pw-d");
    form.press(UpdatePassword_ui::OK);
    const QStringList texts = printed(user, user.window(FrameCaption), Main_ui::REPORTPRINTBYCOMPANY);
    EXPECT_EQ(texts.count("03/14/2026"), 3) << "the completed entry is listed";
    EXPECT_TRUE(texts.contains("pw-d"));
    EXPECT_EQ(browse.rows(BrowsePassword_ui::BROWSE_1).size(), 3u);
    user.window(FrameCaption).close();
    EXPECT_EQ(user.exitCode(), 0);
}

} // namespace
