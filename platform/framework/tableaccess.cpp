/*
 * Stands between a procedure and a TableFile: it counts Open and Close pairs, puts the actual open
 * off until a statement needs the file, and turns driver failures into ErrorLevel values reported
 * with the file's name. Each record operation first calls UseFile with OpenNow, which opens a file
 * that is still closed. Only a file opened through openNow is closed again by Close or Shutdown.
 * Fields are bound under "prefix:name" so that they can be looked up by that name.
 */
#include "platform/framework/tableaccess.h"

#include "platform/filedriver/fileerror.h"
#include "platform/runtime/threads.h"

namespace {

constexpr LONG SharedReadWrite = 0x42;

} // namespace

TableAccess::~TableAccess() = default;

void TableAccess::Init()
{
    // With LAZYOPEN set, Open only counts, and the first statement that needs the file opens it.
    LAZYOPEN = 1;
}

void TableAccess::InitForFile(TableFile* file, ErrorReporter* errors)
{
    FILE = file;
    m_errors = errors;
    INITIALIZED = 1;
    OPENMODE = SharedReadWrite;
    // A statement on a table whose open was deferred opens it, as long as somebody opened it.
    FILE->setDeferredOpen([this] { return m_opens > 0 && openNow(); });
}

void TableAccess::AddKey(const QString& keyName, const QString& description, int autoNumber)
{
    // Duplicate names are all kept; keyDescription returns the first of them.
    m_keys.append({keyName, description, autoNumber != 0});
}

void TableAccess::BindFields()
{
    // Memos are bound by the table that has them, under the name it chooses.
    const TableSchema& schema = FILE->schema();
    for (const RecordLayout::Field& field : FILE->layout().fields()) {
        const int index = schema.fieldIndex(field.name);
        // A layout field that the schema does not know (index -1) is skipped, and so is a memo.
        if (index >= 0 && schema.fields[index].kind != FieldKind::Memo) {
            // For example, prefix "PAS" and field "COMPANY" give "PAS:COMPANY".
            bindName(FILE->layout().prefix() + u':' + field.name, field);
        }
    }
}

void TableAccess::bindName(const QString& name, RecordLayout::Field field)
{
    field.name = name;
    m_bound.append({name, std::move(field)});
}

const RecordLayout::Field* TableAccess::boundField(const QString& name) const
{
    // Case-insensitive, in binding order; the first match wins, and nullptr means the name is not
    // bound.
    for (const auto& [bound, field] : m_bound) {
        if (bound.compare(name, Qt::CaseInsensitive) == 0) {
            return &field;
        }
    }
    return nullptr;
}

void TableAccess::PrimeFields() {}

int TableAccess::UseFile(int usage)
{
    // Only OpenNow opens anything; every other case answers Benign without touching the file.
    if (usage != FileUsage::OpenNow || FILE == nullptr || FILE->isOpen()) {
        return ErrorLevel::Benign;
    }
    return openNow() ? ErrorLevel::Benign : ErrorLevel::Notify;
}

bool TableAccess::openNow()
{
    if (FILE->isOpen()) {
        return true;
    }
    bool opened = FILE->open(CREATE != 0);
    // A refusal for access, with LOCKRECOVER above 0, gets one recover followed by exactly one
    // retry.
    if (!opened && ErrorCode() == AccessDeniedError && LOCKRECOVER > 0) {
        FILE->recover(LOCKRECOVER);
        opened = FILE->open(CREATE != 0);
    }
    if (opened) {
        // Marks ownership: a file that was already open when this was called is never closed here.
        m_openedHere = true;
        return true;
    }
    const int code = ErrorCode();
    // A file that cannot be created, or whose path does not exist, is reported as a create failure
    // rather than an open failure.
    reportDriverError(code == CannotCreateError || code == PathNotFoundError ? Msg::CreateFailed : Msg::OpenFailed);
    return false;
}

int TableAccess::CheckIntegrity()
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    bool sound = false;
    RunOutsideRuntime([this, &sound] { sound = FILE->checkIntegrity(); });
    // A table that fails the check is reported as an open failure.
    return sound ? ErrorLevel::Benign : reportDriverError(Msg::OpenFailed);
}

int TableAccess::Open()
{
    const int used = UseFile(FileUsage::Use);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    // The count goes up before the open and is taken back if the open fails, so a failed Open
    // needs no Close. For example, with LAZYOPEN at 0, the first Open opens the file and a second
    // one only counts.
    ++m_opens;
    if (m_opens > 1 || LAZYOPEN != 0 || openNow()) {
        return ErrorLevel::Benign;
    }
    --m_opens;
    return ErrorLevel::Notify;
}

void TableAccess::Close()
{
    if (m_opens == 0) {
        return;
    }
    // An unmatched Close is ignored. The last Close shuts the file only if it was opened here.
    if (--m_opens == 0 && m_openedHere) {
        FILE->close();
        m_openedHere = false;
    }
}

void TableAccess::Shutdown()
{
    if (FILE == nullptr) {
        return;
    }
    // All counts are dropped at once, and the deferred open is removed, so statements no longer
    // open the file through this object.
    m_opens = 0;
    if (m_openedHere) {
        FILE->close();
        m_openedHere = false;
    }
    FILE->setDeferredOpen(nullptr);
}

int TableAccess::Next()
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    if (FILE->NextRecord()) {
        return ErrorLevel::Benign;
    }
    // Running out of records is an expected Notify and gets no message; any other failure is
    // reported.
    return ErrorCode() == RecordNotAvailableError ? ErrorLevel::Notify : reportDriverError(Msg::ReadFailed);
}

int TableAccess::FetchLookup(const QString& keyName)
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    if (FILE->fetch(keyName)) {
        return ErrorLevel::Benign;
    }
    return ErrorCode() == RecordNotAvailableError ? ErrorLevel::Notify : reportDriverError(Msg::ReadFailed);
}

void TableAccess::PrimeRecord()
{
    UseFile(FileUsage::Use);
    FILE->clearBuffer();
    PrimeFields();
}

int TableAccess::Insert(bool reserved)
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    if (FILE->AddRecord(reserved)) {
        return ErrorLevel::Benign;
    }
    return reportDriverError(ErrorCode() == DuplicateKeyError ? Msg::DuplicateKey : Msg::AddFailed);
}

int TableAccess::Update()
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    if (FILE->PutRecord()) {
        return ErrorLevel::Benign;
    }
    // The driver's code picks the message: a duplicate key, a record changed by someone else, or a
    // general put failure.
    switch (ErrorCode()) {
    case DuplicateKeyError:
        return reportDriverError(Msg::DuplicateKey);
    case RecordChangedError:
        return reportDriverError(Msg::RecordChanged);
    default:
        return reportDriverError(Msg::PutFailed);
    }
}

int TableAccess::DeleteCurrent()
{
    const int used = UseFile(FileUsage::OpenNow);
    if (used != ErrorLevel::Benign) {
        return used;
    }
    return FILE->DeleteRecord() ? ErrorLevel::Benign : reportDriverError(Msg::DeleteFailed);
}

QString TableAccess::keyDescription(const QString& keyName) const
{
    for (const Key& key : m_keys) {
        if (key.name.compare(keyName, Qt::CaseInsensitive) == 0) {
            return key.description;
        }
    }
    // An unknown key is described by its own name.
    return keyName;
}

int TableAccess::reportDriverError(int messageId)
{
    if (m_errors == nullptr) {
        // With no reporter the failure still reaches the caller as Notify, with no message shown.
        return ErrorLevel::Notify;
    }
    if (messageId == Msg::DuplicateKey) {
        // The driver does not say which key; a record can only clash on a key without duplicates.
        for (const KeySchema& key : FILE->schema().keys) {
            // The first unique key in schema order is the one named.
            if (key.unique()) {
                m_errors->SetKey(keyDescription(key.name));
                break;
            }
        }
    }
    const int level = m_errors->ThrowFile(messageId, FILENAMEVALUE);
    // Even a Benign answer from the reporter becomes Notify, so the caller always sees the
    // operation as failed.
    return level == ErrorLevel::Benign ? ErrorLevel::Notify : level;
}
