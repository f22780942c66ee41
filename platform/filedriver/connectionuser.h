#pragma once

// Something that holds prepared statements on a DataFile's connection (a table, a view). The file
// asks each to let them go when it closes, so the connection really closes then (and SQLite
// checkpoints and removes the WAL) instead of lingering until the last holder is destroyed.

class ConnectionUser
{
public:
    virtual ~ConnectionUser() = default;
    virtual void releaseStatements() = 0;
};
