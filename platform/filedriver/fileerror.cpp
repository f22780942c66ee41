/*
 * Keeps each thread's last file error, its code and its file name, and maps codes to fixed English
 * texts. setFileError() stores an error and clearFileError() resets it. ErrorCode(),
 * PushErrorText() and PushErrorFileName() read back what the calling thread last set.
 */
#include "platform/filedriver/fileerror.h"

namespace {

struct LastError
{
    int code = NoFileError;
    QString fileName;
};

// thread_local, so each thread starts with NoFileError and an empty name, and sees only its own
// errors.
thread_local LastError lastError;

} // namespace

int ErrorCode()
{
    return lastError.code;
}

QString PushErrorText()
{
    return fileErrorText(lastError.code);
}

QString PushErrorFileName()
{
    return lastError.fileName;
}

QString fileErrorText(int code)
{
    switch (code) {
    case NoFileError:
        return QString();
    case FileNotFoundError:
        return QStringLiteral("File not found");
    case PathNotFoundError:
        return QStringLiteral("Path not found");
    case AccessDeniedError:
        return QStringLiteral("Access Denied");
    case RecordNotAvailableError:
        return QStringLiteral("Record Not Available");
    case DuplicateKeyError:
        return QStringLiteral("Creates Duplicate Key");
    case RecordChangedError:
        return QStringLiteral("Record Changed By Another Station");
    case CannotOpenError:
        return QStringLiteral("Cannot Open Data File");
    case BadKeyOrNotDataFileError:
        return QStringLiteral("Wrong Password Or Not A Data File");
    case DamagedFileError:
        return QStringLiteral("Data File Is Damaged");
    case CannotWriteError:
        return QStringLiteral("Cannot Write To Data File");
    case CannotCreateError:
        return QStringLiteral("Cannot Create Data File");
    case NotOpenError:
        return QStringLiteral("Data File Not Open");
    case InvalidDeclarationError:
        return QStringLiteral("Invalid Table Or Field");
    case TransactionError:
        return QStringLiteral("Transaction Error");
    case ReadOnlyFileError:
        return QStringLiteral("The Data File Is Read-Only: Its Entries Can Be Read, Printed And Copied, Not Changed");
    // Codes without their own text share this generic one.
    default:
        return QStringLiteral("Data File Error");
    }
}

void setFileError(int code, const QString& fileName)
{
    lastError.code = code;
    // The file name is dropped on success, so PushErrorFileName() is empty after clearFileError().
    lastError.fileName = code == NoFileError ? QString() : fileName;
}

void clearFileError()
{
    setFileError(NoFileError);
}
