#include "filedrivertestsupport.h"
#include "platform/filedriver/copydatafile.h"
#include "platform/filedriver/tableview.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child tells its parent, after each commit returned.
struct Report
{
    enum Kind : qint64
    {
        Added,   // value: the record id of an added record
        Counted, // value: the counter record's new count
        Failed,  // value: the error code; the child stops
    };
    qint64 kind;
    qint64 value;
};

constexpr int Rounds = 100;
constexpr int RecordsPerFrame = 3;
constexpr qint64 CounterPosition = 1;

void send(int fd, Report report)
{
    if (::write(fd, &report, sizeof report) != sizeof report) {
        ::_exit(3);
    }
}

// The child: adds records in frames and changes the counter record, until it is killed. The records
// of one frame carry the frame's own name as their company.
[[noreturn]] void writeUntilKilled(const QString& path, int fd, int round)
{
    DataFile file;
    if (!file.open(path, OwnerPassword, allTables())) {
        send(fd, {Report::Failed, ErrorCode()});
        ::_exit(1);
    }
    DataTable table(file, passwordTable());
    for (int frame = 0;; ++frame) {
        bool ok = file.beginTransaction();
        QList<qint64> ids;
        for (int i = 0; ok && i < RecordsPerFrame; ++i) {
            table.buffer().clear();
            table.buffer().setText("COMPANY", QStringLiteral("frame %1.%2").arg(round).arg(frame));
            table.buffer().setText("NOTES", QString(700, u'k'));
            ok = table.AddRecord();
            ids.append(table.buffer().number("RECORDID"));
        }
        ok = ok && file.commit();
        for (qint64 id : ids) {
            if (ok) {
                send(fd, {Report::Added, id});
            }
        }
        ok = ok && table.readPosition(CounterPosition);
        const qint64 count = table.buffer().number("DATE") + 1;
        table.buffer().setNumber("DATE", count);
        ok = ok && table.PutRecord();
        if (!ok) {
            send(fd, {Report::Failed, ErrorCode()});
            ::_exit(1);
        }
        send(fd, {Report::Counted, count});
    }
}

// Reads one report; false at the end of the pipe. Fails the test when nothing comes for long.
bool receive(int fd, Report* report)
{
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 20000) != 1) {
        ADD_FAILURE() << "the child reported nothing for 20 s";
        return false;
    }
    return ::read(fd, report, sizeof *report) == sizeof *report;
}

// What the writer does besides its commits, as the program does while it keeps the file open.
enum class Alongside
{
    AnotherConnection, // a new window's thread opens the file
    Backup,            // the backup window copies it
};

// The child of the reader test: keeps one connection open, as the frame's thread does, and for each
// go-ahead byte opens a second one or copies the file, adds a record through the first and reports it.
[[noreturn]] void commitWhenAsked(const QString& path, Alongside alongside, int goFd, int reportFd)
{
    DataFile held;
    if (!held.open(path, OwnerPassword, allTables())) {
        send(reportFd, {Report::Failed, ErrorCode()});
        ::_exit(1);
    }
    DataTable table(held, passwordTable());
    char go = 0;
    while (::read(goFd, &go, 1) == 1) {
        DataFile another;
        if (alongside == Alongside::AnotherConnection ? !another.open(path, OwnerPassword, allTables())
                                                      : !CopyDataFile(path, path + ".copy", OwnerPassword)) {
            send(reportFd, {Report::Failed, ErrorCode()});
            ::_exit(1);
        }
        table.buffer().clear();
        if (!table.AddRecord()) {
            send(reportFd, {Report::Failed, ErrorCode()});
            ::_exit(1);
        }
        send(reportFd, {Report::Added, table.buffer().number("RECORDID")});
    }
    ::_exit(2);
}

QSet<qint64> storedIds(const QString& path)
{
    DataFile file;
    QSet<qint64> ids;
    EXPECT_TRUE(file.open(path, OwnerPassword, allTables())) << ErrorCode();
    DataTable table(file, passwordTable());
    EXPECT_TRUE(table.SetFileStart());
    while (table.NextRecord()) {
        ids.insert(table.buffer().number("RECORDID"));
    }
    return ids;
}

// Another process opening and closing the file must never make the writer's journal look unused:
// were its locks lost, the reader's close would checkpoint and delete the journal the writer still
// appends to, and every later commit would vanish with the writer.
void expectCommitsSurviveAReaderAndAKill(Alongside alongside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
    }
    int go[2];
    int reports[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        ::close(reports[0]);
        commitWhenAsked(path, alongside, go[0], reports[1]);
    }
    ::close(go[0]);
    ::close(reports[1]);
    struct KillAtEnd
    {
        pid_t child;
        ~KillAtEnd()
        {
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
    } writer{child};

    QSet<qint64> committed;
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        Report report{};
        ASSERT_TRUE(receive(reports[0], &report)) << "round " << round;
        ASSERT_EQ(report.kind, Report::Added) << "the writer failed with error " << report.value;
        committed.insert(report.value);
        EXPECT_TRUE(storedIds(path).contains(committed)) << "round " << round << ": the reader misses a commit";
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    writer.child = 0;
    ::close(go[1]);
    ::close(reports[0]);
    const QSet<qint64> stored = storedIds(path);
    EXPECT_TRUE(stored.contains(committed))
        << stored.size() << " of " << committed.size() << " committed records left after the writer was killed";
}

TEST(DriverReliability, CommitsSurviveAnotherProcessReadingTheFileAndTheWriterKilled)
{
    expectCommitsSurviveAReaderAndAKill(Alongside::AnotherConnection);
}

TEST(DriverReliability, CommitsSurviveABackupAnotherProcessReadingTheFileAndTheWriterKilled)
{
    expectCommitsSurviveAReaderAndAKill(Alongside::Backup);
}

TEST(DriverReliability, WriterKilledAtRandomMomentsLosesNoCommittedChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
        DataTable table(file, passwordTable());
        ASSERT_TRUE(table.AddRecord()); // the counter record, at position 1
    }
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);

    QSet<qint64> committed;
    qint64 lastCount = 0;
    for (int round = 0; round < Rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(path, fds[1], round);
        }
        ::close(fds[1]);

        // Kill after a random number of reports and a random pause, so the kill lands anywhere in
        // a frame, a commit, a checkpoint or a rewrite.
        const int reportsBeforeKill = std::uniform_int_distribution(1, 12)(random);
        Report report{};
        const auto take = [&] {
            if (report.kind == Report::Added) {
                committed.insert(report.value);
            } else if (report.kind == Report::Counted) {
                lastCount = report.value;
            } else {
                ADD_FAILURE() << "the child failed with error " << report.value;
            }
        };
        for (int received = 0; received < reportsBeforeKill && receive(fds[0], &report); ++received) {
            take();
        }
        ::usleep(std::uniform_int_distribution(0, 3000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself in round " << round;
        while (receive(fds[0], &report)) {
            take();
        }
        ::close(fds[0]);

        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables())) << "round " << round << ": " << ErrorCode();
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(file.handle(), "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << "round " << round;
        sqlite3_finalize(check);

        DataTable table(file, passwordTable());
        ASSERT_TRUE(table.readPosition(CounterPosition));
        EXPECT_GE(table.buffer().number("DATE"), lastCount) << "round " << round;
        QSet<qint64> stored;
        QHash<QString, int> frameSizes;
        ASSERT_TRUE(table.SetFileStart());
        while (table.NextRecord()) {
            stored.insert(table.buffer().number("RECORDID"));
            const QString frame = table.buffer().text("COMPANY");
            if (!frame.isEmpty()) {
                ++frameSizes[frame];
            }
        }
        ASSERT_TRUE(stored.contains(committed)) << "round " << round << ": a committed record is missing";
        for (auto frame = frameSizes.cbegin(); frame != frameSizes.cend(); ++frame) {
            ASSERT_EQ(frame.value(), RecordsPerFrame)
                << "round " << round << ": " << frame.key().toStdString() << " is stored in part";
        }
    }
    EXPECT_GE(committed.size(), Rounds * RecordsPerFrame);
}

} // namespace

namespace {

// The companies stored, in record order; listed: as a view lists them.
QStringList companies(const QString& path, bool listed = false)
{
    DataFile file;
    EXPECT_TRUE(file.open(path, OwnerPassword, allTables())) << ErrorCode();
    DataTable table(file, passwordTable());
    TableView view(table);
    QStringList names;
    EXPECT_TRUE(listed ? view.open() : table.SetFileStart());
    while (listed ? view.next() : table.NextRecord()) {
        names << table.buffer().text("COMPANY");
    }
    return names;
}

qint64 reservationCount(const QString& path)
{
    DataFile file;
    EXPECT_TRUE(file.open(path, OwnerPassword, allTables()));
    SqlStatement count(file.handle(), QStringLiteral("SELECT count(*) FROM \"_reserved\""));
    return count.step() ? count.number(0) : -1;
}

// A program killed with an Add form open must not leave the form's reserved record behind for ever;
// a reservation whose process still runs, and every completed one, stay.
TEST(DriverReliability, ARecordReservedByAProcessThatEndedIsRemovedAtTheNextOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
        DataTable table(file, passwordTable());
        table.buffer().setText("COMPANY", "kept");
        ASSERT_TRUE(table.AddRecord());
    }
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reports[0]);
        DataFile file;
        DataTable table(file, passwordTable());
        bool ok = file.open(path, OwnerPassword, allTables());
        for (const char* company : {"abandoned", "completed", "cancelled"}) {
            table.buffer().clear();
            ok = ok && table.AddRecord(true);
            table.buffer().setText("COMPANY", company);
            if (ok && QByteArray(company) == "completed") {
                ok = table.PutRecord();
            } else if (ok && QByteArray(company) == "cancelled") {
                ok = table.DeleteRecord();
            }
        }
        // Inside a frame too, as the form's write is.
        table.buffer().clear();
        ok = ok && file.beginTransaction() && table.AddRecord(true) && file.commit();
        send(reports[1], {ok ? Report::Added : Report::Failed, ErrorCode()});
        for (;;) {
            ::pause();
        }
    }
    ::close(reports[1]);
    Report report{};
    ASSERT_TRUE(receive(reports[0], &report));
    ASSERT_EQ(report.kind, Report::Added) << "the child failed with error " << report.value;
    EXPECT_EQ(companies(path), QStringList({"kept", "", "completed", ""})) << "its process still runs";
    EXPECT_EQ(companies(path, true), QStringList({"kept", "completed"})) << "no listing shows a reserved record";

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(reports[0]);
    EXPECT_EQ(companies(path), QStringList({"kept", "completed"}));
    EXPECT_EQ(reservationCount(path), 0);

    // This process's own reservation stays while it runs, whoever opens the file.
    DataFile file;
    ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
    DataTable table(file, passwordTable());
    table.buffer().setText("COMPANY", "mine");
    ASSERT_TRUE(table.AddRecord(true));
    EXPECT_EQ(companies(path), QStringList({"kept", "completed", "mine"}));
}

} // namespace
