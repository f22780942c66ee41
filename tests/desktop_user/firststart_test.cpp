// A new user's first run: entries added by mouse and by keyboard alone, found with the locator,
// changed, deleted, and the program left through its menu; entries added to a narrowed list.
#include "data/passwordrecord.h"
#include "data/threadfiles.h"
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/filedriver/datafile.h"
#include "platform/filedriver/sqlstatement.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether a copy of the data file alone, without its WAL (what a person copying it to a stick, or a
// backup tool that copies files, takes), holds an entry of that company.
bool copyAloneHolds(const QString& file, const QString& company)
{
    const QString copy = QFileInfo(file).absolutePath() + QStringLiteral("/copy/passwrd.tps");
    QDir().mkpath(QFileInfo(copy).absolutePath());
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(copy + QLatin1String(suffix));
    }
    if (!QFile::copy(file, copy)) {
        return false;
    }
    DataFile data;
    if (!data.open(copy, OwnerPassword, {passwordSchema()}, false)) {
        return false;
    }
    SqlStatement count(data.handle(), QStringLiteral("SELECT count(*) FROM Password WHERE COMPANY = ?1"));
    count.bindText(1, company);
    return count.step() && count.number(0) == 1;
}

} // namespace

class FirstStart : public DesktopUser
{
protected:
    QAbstractItemView* browseList()
    {
        QAbstractItemView* list = listIn(waitForWindow(Browse));
        EXPECT_NE(list, nullptr);
        return list;
    }
    ::testing::AssertionResult waitForRows(const QStringList& companies)
    {
        return waitFor([&] { return rowTexts(browseList()) == companies; },
                       "the browse lists " + companies.join(", ") + " (it lists " + rowTexts(browseList()).join(", ") +
                           ")");
    }
};

TEST_F(FirstStart, AddByKeyboardAndExitByMenu)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Zeta");
    tabTo("OK");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForRows({"Zeta"}));
    // While the program runs, a copy of the data file alone holds what was saved.
    EXPECT_TRUE(waitFor([&] { return copyAloneHolds(m_dir.filePath("passwrd.tps"), "Zeta"); },
                        "a copy of the data file alone holds Zeta"));

    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].company, "Zeta");
}

TEST_F(FirstStart, AddFindChangeDeleteAndExit)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));

    // By keyboard alone: Alt+A opens the form with the company field ready; Tab moves on to the
    // product and on to OK, which Space presses.
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Beta");
    press(Qt::Key_Tab);
    type("Mail");
    tabTo("OK");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForWindowGone(Adding));
    ASSERT_TRUE(waitForRows({"Beta"}));

    // By mouse: Add, click into each field, type, OK.
    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Acme");
    click(control(Adding, "Product:"));
    type("Rockets");
    click(control(Adding, "OK"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    ASSERT_TRUE(waitForRows({"Acme", "Beta"}));

    // The locator: typing into the list narrows it to the companies that contain the text.
    clickRow(browseList(), 0);
    type("et");
    ASSERT_TRUE(waitForRows({"Beta"}));
    ASSERT_TRUE(waitFor([&] { return browseList()->currentIndex().row() == 0; }, "Beta is highlighted"));

    // Change the highlighted entry.
    click(control(Browse, "View"));
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    click(control(Changing, "Product:"));
    press(Qt::Key_End);
    type(" Pro");
    click(control(Changing, "OK"));
    ASSERT_TRUE(waitForWindowGone(Changing));

    // Backspace lists every entry again; delete the first after the question.
    clickRow(browseList(), 0);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    ASSERT_TRUE(waitForRows({"Acme", "Beta"}));
    clickRow(browseList(), 0);
    click(control(Browse, "Delete"));
    click(control("Confirm Delete", "Yes"));
    ASSERT_TRUE(waitForWindowGone("Confirm Delete"));
    ASSERT_TRUE(waitForRows({"Beta"}));

    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);

    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].company, "Beta");
    EXPECT_EQ(stored[0].product, "Mail Pro");
}

// An entry added while the locator narrows the list takes its place among the rows shown and is
// highlighted, with no reading of the whole file; viewing it and cancelling does not stand in the way
// of the next add.
TEST_F(FirstStart, EntriesAddedToANarrowedListLandInPlaceHighlighted)
{
    seedEntries({{"Zenith 1", "", "", "", "", 0}, {"Acme", "", "", "", "", 0}, {"Zebra", "", "", "", "", 0}});
    startProgram();
    ASSERT_TRUE(waitForRows({"Acme", "Zebra", "Zenith 1"}));
    clickRow(browseList(), 0);
    type("ze");
    ASSERT_TRUE(waitForRows({"Zebra", "Zenith 1"}));
    auto add = [&](const QString& company) {
        click(control(Browse, "Add"));
        EXPECT_TRUE(waitForFocus(Adding, "Company"));
        type(company);
        click(control(Adding, "OK"));
        EXPECT_TRUE(waitForWindowGone(Adding)) << company.toStdString();
    };
    add("Zeal");
    ASSERT_TRUE(waitForRows({"Zeal", "Zebra", "Zenith 1"}));
    EXPECT_TRUE(waitFor([&] { return browseList()->currentIndex().row() == 0; }, "Zeal is highlighted"));

    click(control(Browse, "View"));
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    click(control(Changing, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Changing));
    add("Zed");
    ASSERT_TRUE(waitForRows({"Zeal", "Zebra", "Zed", "Zenith 1"}));
    EXPECT_TRUE(waitFor([&] { return browseList()->currentIndex().row() == 2; }, "Zed is highlighted"));

    clickRow(browseList(), 0);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    ASSERT_TRUE(waitForRows({"Acme", "Zeal", "Zebra", "Zed", "Zenith 1"}));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(storedEntries().size(), 5u);
}

// Companies that begin with an accented letter stand among those of its base letter, and the letter
// typed with or without its accent finds them.
TEST_F(FirstStart, AccentedCompaniesStandWithTheirBaseLetterAndTheLocatorFindsThem)
{
    seedEntries({{"Zoom", "", "", "", "", 0},
                 {"äpfel GmbH", "", "", "", "", 0},
                 {"Čapek Software", "", "", "", "", 0},
                 {"Cobalt", "", "", "", "", 0}});
    startProgram();
    ASSERT_TRUE(waitForRows({"äpfel GmbH", "Čapek Software", "Cobalt", "Zoom"}));
    clickRow(browseList(), 0);
    type("c");
    EXPECT_TRUE(waitForRows({"Čapek Software", "Cobalt"}));
    press(Qt::Key_Backspace);
    ASSERT_TRUE(waitForRows({"äpfel GmbH", "Čapek Software", "Cobalt", "Zoom"}));
    type("äp");
    EXPECT_TRUE(waitForRows({"äpfel GmbH", "Čapek Software"}));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
}
