#pragma once

// Records added for a form that has not completed them yet (an Add whose record is written at once
// to get its number). Each is noted in the file's "_reserved" table with the process that reserved
// it; a record whose process has ended without completing or releasing it is removed when the file
// is next opened, so a program killed with an Add form open leaves no blank entry behind.

#include <QList>
#include <QString>
#include <sqlcipher/sqlite3.h>

namespace Reservations {

// Notes the record at position of table as reserved by this process. Runs inside the caller's frame.
int reserve(sqlite3* db, const QString& table, qint64 position);
// Forgets a reservation, if there is one (also when the file has never had any).
int release(sqlite3* db, const QString& table, qint64 position);
// The positions of table's records that are reserved now, whoever reserved them; empty when the
// file has never had a reservation.
QList<qint64> positions(sqlite3* db, const QString& table);
// Removes the records reserved by processes that have ended, with their reservations, in one frame.
// Answers the SQLite result; a file that cannot be written now is cleaned another time.
int dropAbandoned(sqlite3* db);

} // namespace Reservations
