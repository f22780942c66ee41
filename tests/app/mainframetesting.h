#pragma once
// The real program in a temporary working directory, with a recording probe in place of each window
// that the frame starts but that is not part of these tests.

#include "app/mainframe.h"
#include "app/startedprocedures.h"
#include "frametesting.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/threads.h"

#include <QStringList>
#include <vector>

inline const QString FrameCaption = QStringLiteral("KVW - Passwords");

// "name@thread" of every probe that ran, in order.
inline QStringList startedWindows;

class MainFrameTest : public FrameProgramTest
{
protected:
    struct Seam
    {
        void (**procedure)();
        void (*probe)();
        void (*saved)() = nullptr;
    };

    void SetUp() override
    {
        FrameProgramTest::SetUp();
        startedWindows.clear();
        for (Seam& seam : m_seams) {
            seam.saved = *seam.procedure;
            *seam.procedure = seam.probe;
        }
    }
    void TearDown() override
    {
        for (Seam& seam : m_seams) {
            *seam.procedure = seam.saved;
        }
        FrameProgramTest::TearDown();
    }

    VirtualUser startProgram() { return start(Main); }
    // Closes the frame, which ends the program.
    static void closeProgram(VirtualUser& user)
    {
        user.window(FrameCaption).close();
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    }
    static RecordingHost& host() { return dynamic_cast<RecordingHost&>(CurrentHost()); }
    // The probes' names without their threads.
    static QStringList startedNames()
    {
        QStringList names;
        for (const QString& started : startedWindows) {
            names << started.section(u'@', 0, 0);
        }
        return names;
    }

private:
    template <const char* Name>
    static void probe()
    {
        startedWindows << QStringLiteral("%1@%2").arg(QLatin1String(Name)).arg(CurrentThreadNumber());
    }
    static constexpr char Browse[] = "BrowsePassword", Printall[] = "Printall", ByCompany[] = "printbycompany",
                          ChooseStyle[] = "mychoosestyle", ChangeFont[] = "changefont", About[] = "About",
                          Backup[] = "backup", MakePw[] = "makepw";

    Seam m_seams[8] = {{&BrowsePasswordProcedure, probe<Browse>},
                       {&PrintallProcedure, probe<Printall>},
                       {&printbycompanyProcedure, probe<ByCompany>},
                       {&mychoosestyleProcedure, probe<ChooseStyle>},
                       {&changefontProcedure, probe<ChangeFont>},
                       {&AboutProcedure, probe<About>},
                       {&backupProcedure, probe<Backup>},
                       {&makepwProcedure, probe<MakePw>}};
};
