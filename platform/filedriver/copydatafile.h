#pragma once

// The backup copy of a data file: a complete, consistent and encrypted snapshot taken through
// SQLite (so what still sits in the WAL is included), even while other connections write. The
// target is written under a temporary name beside it (mode 0600) and renamed over any existing file,
// so an interrupted copy never leaves a half-written target. It opens with the same password.
//
// Answers true on success (ErrorCode() 0, empty error text). Otherwise ErrorCode() is one of
//   2 the source does not exist,
//   3 the target's directory does not exist,
//   5 anything else: no access, a target that is a directory, the source itself, a bad or too long
//     name, a source that the password does not open.

#include <QString>

bool CopyDataFile(const QString& source, const QString& target, const QString& ownerPassword);
