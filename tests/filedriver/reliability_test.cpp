#include "filedrivertestsupport.h"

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

constexpr int Rounds = 50;
constexpr qint64 CounterPosition = 1;

void send(int fd, Report report)
{
    if (::write(fd, &report, sizeof report) != sizeof report) {
        ::_exit(3);
    }
}

// The child: adds records in frames and changes the counter record, until it is killed.
[[noreturn]] void writeUntilKilled(const QString& path, int fd)
{
    DataFile file;
    if (!file.open(path, OwnerPassword, allTables())) {
        send(fd, {Report::Failed, ErrorCode()});
        ::_exit(1);
    }
    DataTable table(file, passwordTable());
    for (;;) {
        bool ok = file.beginTransaction();
        QList<qint64> ids;
        for (int i = 0; ok && i < 3; ++i) {
            table.buffer().clear();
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
            writeUntilKilled(path, fds[1]);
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
        ASSERT_TRUE(table.SetFileStart());
        while (table.NextRecord()) {
            stored.insert(table.buffer().number("RECORDID"));
        }
        ASSERT_TRUE(stored.contains(committed)) << "round " << round << ": a committed record is missing";
    }
    EXPECT_GE(committed.size(), Rounds * 3);
}

} // namespace
