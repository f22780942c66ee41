// The session's end (SIGTERM, SIGHUP) ends the program whatever waits for the person who left: a form
// holding a change nobody confirmed, a box on another thread. The change is not written; what was
// committed stays, and the settings and the window places are kept as at a normal end.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <csignal>
#include <optional>
#include <utility>
#include <vector>

class EndOfSession : public DesktopUser
{
protected:
    QStringList storedCompanies() const
    {
        QStringList companies;
        for (const StoredEntry& entry : storedEntries()) {
            companies << entry.company;
        }
        companies.sort();
        return companies;
    }
    // What a normal end keeps: the run's settings and the places of the windows that were open.
    void expectSettingsAndPlacesKept(const QStringList& windows)
    {
        EXPECT_NE(ini("Preserved", "Glo:PwLen"), "(missing)");
        for (const QString& section : windows) {
            EXPECT_NE(ini(section, "XPos"), "(missing)") << section.toStdString();
        }
    }
};

struct UnconfirmedChange
{
    const char* name;
    int signal;
    bool changing; // an entry viewed and changed; else a new one typed
};

void PrintTo(const UnconfirmedChange& change, std::ostream* out)
{
    *out << change.name;
}

class FormLeftOpen : public EndOfSession, public ::testing::WithParamInterface<UnconfirmedChange>
{};

// The form once waited for an answer to "Save Record" that nobody would give, and the desktop killed
// the program, losing its settings.
TEST_P(FormLeftOpen, TheChangeIsNotWrittenWhatWasCommittedStays)
{
    seedEntries({{"Zeta Co", "Z1", "", "", "", 0}});
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Zeta Co"}; }, "the browse lists Zeta Co"));
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Acme Co");
    click(control(Adding, "OK"));
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList({"Acme Co", "Zeta Co"}); }, "Acme Co is listed"));

    if (GetParam().changing) {
        clickRow(list, 1);
        click(control(Browse, "View"));
        ASSERT_TRUE(waitForFocus(Changing, "Company"));
        type(" Renamed");
    } else {
        press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(waitForFocus(Adding, "Company"));
        type("Never Confirmed Co");
    }
    std::raise(GetParam().signal);
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(storedCompanies(), QStringList({"Acme Co", "Zeta Co"}));
    expectSettingsAndPlacesKept({"Main", "BrowsePassword"});
}

INSTANTIATE_TEST_SUITE_P(Forms, FormLeftOpen,
                         ::testing::Values(UnconfirmedChange{"NewEntryThenSigterm", SIGTERM, false},
                                           UnconfirmedChange{"ChangedEntryThenSighup", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<UnconfirmedChange>& change) {
                             return std::string(change.param.name);
                         });

// About's box for a link no program opens runs on About's thread, not the frame's: it once held the
// close-down for good.
TEST_F(EndOfSession, AboutsShellErrorBoxIsAnsweredAndTheProgramEnds)
{
    // A desktop without any program for mail links, for this story alone.
    struct NoMailProgram
    {
        std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
        explicit NoMailProgram(const QString& empty)
        {
            for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
                saved.emplace_back(variable, qEnvironmentVariableIsSet(variable)
                                                 ? std::optional<QByteArray>(qgetenv(variable))
                                                 : std::nullopt);
                qputenv(variable, empty.toLocal8Bit());
            }
        }
        ~NoMailProgram()
        {
            for (const auto& [variable, value] : saved) {
                if (value) {
                    qputenv(variable, *value);
                } else {
                    qunsetenv(variable);
                }
            }
        }
    } noMailProgram(m_dir.filePath(QStringLiteral("xdg")));
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    chooseMenu("Help", "About");
    click(control(QStringLiteral("About Passwords"), QStringLiteral("info@kelvoryworks.example")));
    ASSERT_NE(waitForWindow(QStringLiteral("Shell Execute Error:31")), nullptr);
    std::raise(SIGTERM);
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    expectSettingsAndPlacesKept({"Main", "BrowsePassword"});
}

// The print dialog is the view's own and waits for an answer on a report's thread: it is cancelled, and
// nothing is printed.
TEST_F(EndOfSession, ThePrintDialogIsCancelledAndNothingIsPrinted)
{
    seedEntries({{"Zeta Co", "Z1", "", "", "", 0}});
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    chooseMenu("Report", "Print by Product");
    click(control(QStringLiteral("Print Preview"), "Print"));
    ASSERT_TRUE(waitFor([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
                        "the print dialog shows"));
    std::raise(SIGTERM);
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(QDir(m_dir.filePath(".")).entryList({"*.pdf"}).isEmpty());
    expectSettingsAndPlacesKept({"Main", "BrowsePassword"});
}
