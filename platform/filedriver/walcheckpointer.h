#pragma once
// Folds what each commit wrote to a data file's WAL back into the file itself soon after the commit,
// on a thread of its own, so that the file alone (a copy of it, a backup tool that copies files)
// holds what was saved while the program runs. The committing thread only posts a request: OK does
// not wait for the fold. Commits that come close together are folded in at once.
//
// The fold is SQLite's passive checkpoint on a connection of its own: it never waits for a lock and
// never holds up a writer or a reader. Pages that a reader's older view of the file still needs stay
// in the WAL until that reader lets go; the fold is tried again until every page is in the file or
// this process no longer has the file open. At its last close a connection folds in the rest itself
// and removes the WAL.

#include <QByteArray>
#include <QString>

class WalCheckpointer
{
public:
    // What a connection of the checkpointer needs to open the file as the committing one did.
    struct Target
    {
        QString path;
        QString password;
        QByteArray salt;
        int pageSize = 0;
    };

    // A writable connection to the file opens, or closes. The last to close ends the folds of the
    // file, waiting for one that is under way, so that its own close is the last one.
    static void opened(const Target& target);
    static void closing(const QString& path);
    // A connection to the file committed: its pages are folded into the file within about a second.
    static void committed(const QString& path);

    // See DataFile::processEnding.
    static void processEnding();

    // How long after a commit the fold begins, unless another commit follows within that time, so
    // that commits close together share one; and how long after the first of them it begins at most.
    // The first commit after a fold starts the WAL afresh, which costs it one more sync of the WAL.
    static constexpr int DelayMs = 200;
    static constexpr int LatestMs = 1000;
    // How long a fold that a reader held back waits before it is tried again.
    static constexpr int RetryMs = 250;
};
