#include "platform/filedriver/walcheckpointer.h"

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/readonlyplace.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct File
{
    WalCheckpointer::Target target;
    int connections = 0;
    bool pending = false;
    Clock::time_point due;
    Clock::time_point latest; // of the fold of the commits since the last one
};

// Folds in every page of the WAL it can; true when none is left out.
bool fold(const WalCheckpointer::Target& target)
{
    sqlite3* db = nullptr;
    int result = OpenDataFileConnection(target.path, &db, false);
    if (result == SQLITE_OK) {
        result = DataFile::keyConnection(db, target.password, target.salt, target.pageSize);
        sqlite3_busy_timeout(db, 100); // a fold that must wait is tried again later
    }
    int logged = 0;
    int folded = 0;
    // A first read opens the WAL; a checkpoint before it would find none.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
    }
    // Closing never removes the WAL here: the file's own connections are still open.
    sqlite3_close_v2(db);
    return result == SQLITE_OK && logged >= 0 && folded >= logged;
}

// An empty WAL and its shared memory are removed when no other process holds a lock in the shared
// memory (SQLite's locks lie at bytes 120 to 128 of it, and every connection holds the last one).
// Opening the shared memory here drops this process's own locks on it: only for a process that ends.
void removeUnusedCompanions(const QString& path)
{
    const QByteArray wal = QFile::encodeName(path + QStringLiteral("-wal"));
    const QByteArray shm = QFile::encodeName(path + QStringLiteral("-shm"));
    struct stat status = {};
    if (::stat(wal.constData(), &status) == 0 && status.st_size > 0) {
        return;
    }
    const int fd = ::open(shm.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 120;
        lock.l_len = 9;
        const bool unused = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
        ::close(fd);
        if (!unused) {
            return;
        }
    }
    ::unlink(wal.constData());
    ::unlink(shm.constData());
}

class Checkpointer
{
public:
    // Never destroyed: connections closing at the process's end, in whatever order, still find it.
    // By then no fold is under way, as the last close of each file waited for its fold.
    static Checkpointer& instance()
    {
        static auto* checkpointer = [] {
            auto* made = new Checkpointer;
            // A child forked while the worker held the lock, or was inside SQLite folding, would wait for ever
            // on a lock no thread of its own holds, and it has no worker: the fork waits until the worker is
            // between folds, and the child starts a worker of its own at its first commit.
            ::pthread_atfork(
                [] {
                    Checkpointer& self = instance();
                    std::unique_lock lock(self.m_mutex);
                    self.m_idle.wait(lock, [&] { return self.m_folding.isEmpty(); });
                    lock.release();
                },
                [] { instance().m_mutex.unlock(); },
                [] {
                    // The conditions still count the parent's waiting worker, which the child lacks: a signal
                    // would wait for it for ever. The child starts with conditions no thread waits on.
                    Checkpointer& self = instance();
                    new (&self.m_wake) std::condition_variable;
                    new (&self.m_idle) std::condition_variable;
                    self.m_workerProcess = 0;
                    self.m_mutex.unlock();
                });
            return made;
        }();
        return *checkpointer;
    }

    void opened(const WalCheckpointer::Target& target)
    {
        std::lock_guard lock(m_mutex);
        File& file = m_files[target.path];
        file.target = target;
        ++file.connections;
    }

    void closing(const QString& path)
    {
        std::unique_lock lock(m_mutex);
        const auto found = m_files.find(path);
        if (found == m_files.end() || --found->second.connections > 0) {
            return;
        }
        m_files.erase(found);
        m_idle.wait(lock, [&] { return m_folding != path; });
    }

    void committed(const QString& path)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_files.find(path);
            if (found == m_files.end()) {
                return;
            }
            // A fold waits for a pause in the commits, and never longer than about a second.
            File& file = found->second;
            const Clock::time_point now = Clock::now();
            if (!file.pending) {
                file.pending = true;
                file.latest = now + std::chrono::milliseconds(WalCheckpointer::LatestMs);
            }
            file.due = std::min(now + std::chrono::milliseconds(WalCheckpointer::DelayMs), file.latest);
            if (m_workerProcess != ::getpid()) {
                m_workerProcess = ::getpid();
                std::thread([this] { run(); }).detach();
            }
        }
        m_wake.notify_all();
    }

    void processEnding()
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [path, file] : m_files) {
            removeUnusedCompanions(path);
        }
    }

private:
    Checkpointer() = default;

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            auto next = m_files.end();
            for (auto file = m_files.begin(); file != m_files.end(); ++file) {
                if (file->second.pending && (next == m_files.end() || file->second.due < next->second.due)) {
                    next = file;
                }
            }
            if (next == m_files.end()) {
                m_wake.wait(lock);
                continue;
            }
            if (const Clock::time_point due = next->second.due; due > Clock::now()) {
                // A copy: the file's entry may be erased while the lock is let go.
                m_wake.wait_until(lock, due);
                continue;
            }
            // Commits from now on ask for another fold.
            next->second.pending = false;
            const WalCheckpointer::Target target = next->second.target;
            m_folding = target.path;
            lock.unlock();
            const bool whole = fold(target);
            lock.lock();
            m_folding.clear();
            m_idle.notify_all();
            const auto still = m_files.find(target.path);
            if (!whole && still != m_files.end() && !still->second.pending) {
                still->second.pending = true;
                still->second.due = Clock::now() + std::chrono::milliseconds(WalCheckpointer::RetryMs);
                still->second.latest = still->second.due;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<QString, File> m_files;
    QString m_folding;
    pid_t m_workerProcess = 0; // the process whose worker runs; a forked child has none
};

} // namespace

void WalCheckpointer::processEnding()
{
    Checkpointer::instance().processEnding();
}

void WalCheckpointer::opened(const Target& target)
{
    Checkpointer::instance().opened(target);
}

void WalCheckpointer::closing(const QString& path)
{
    Checkpointer::instance().closing(path);
}

void WalCheckpointer::committed(const QString& path)
{
    Checkpointer::instance().committed(path);
}
