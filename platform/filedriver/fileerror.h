#pragma once

// The last error of the calling thread's file operations: its code, its text and the name of the
// file the failed operation was about. Every driver operation sets it, to 0 and empty texts when it
// succeeds, so callers may test ErrorCode() after any call.

#include <QString>

// The design's numbers, and the driver's own from 101 on for what the design leaves unnumbered.
enum FileErrorCode : int
{
    NoFileError = 0,
    FileNotFoundError = 2,
    PathNotFoundError = 3,
    AccessDeniedError = 5, // also a lock held too long and a bad or too-long name
    RecordNotAvailableError = 33,
    DuplicateKeyError = 40,
    RecordChangedError = 89,
    CannotOpenError = 101,
    BadKeyOrNotDataFileError = 102,
    DamagedFileError = 103,
    DataFileError = 104,
    CannotWriteError = 105,
    CannotCreateError = 106,
    NotOpenError = 107,
    InvalidDeclarationError = 108,
    TransactionError = 109,
    ReadOnlyFileError = 110, // a change to a file opened read-only
};

int ErrorCode();
// Despite the names (the design's), these two read the last error; they change nothing.
QString PushErrorText();
QString PushErrorFileName();

// The text shown for a code; empty for 0.
QString fileErrorText(int code);
// Records an error of the calling thread; code 0 clears it.
void setFileError(int code, const QString& fileName = QString());
void clearFileError();
