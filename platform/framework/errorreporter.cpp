/*
 * Keeps a table of numbered messages and shows them through the runtime's message boxes, filling
 * each text's placeholders from the calling thread's ErrorStatus. Callers record what an error is
 * about with SetFile, SetKey, TakeDriverError and PushProcedureName, then call Throw, whose answer
 * follows the message's level; ThrowFile does both steps. The context comes from the provider
 * given to Init. Without a provider, or before the thread creates its context, a thread-local
 * fallback stands in.
 */
#include "platform/framework/errorreporter.h"

#include "platform/filedriver/fileerror.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/threads.h"

namespace {

const QString EndSentence = QStringLiteral("  Press OK to end this application");

// For a thread that runs without an error context of its own (before its start hook, in tests).
ErrorStatus& fallbackStatus()
{
    // Never Create()d, so created() stays false; each thread gets its own copy, kept until the
    // thread ends.
    thread_local ErrorStatus status;
    return status;
}

// Question for the Yes/No levels, Hand for the levels that end the program; Benign, Notify and any
// other level get Exclamation.
int iconFor(int level)
{
    switch (level) {
    case ErrorLevel::User:
    case ErrorLevel::Cancel:
        return MessageIcon::Question;
    case ErrorLevel::Program:
    case ErrorLevel::Fatal:
        return MessageIcon::Hand;
    default:
        return MessageIcon::Exclamation;
    }
}

} // namespace

// Open and create failures are Fatal and every other framework message is Notify; addMessage
// replaces an entry by id, and setLevel changes only its level.
ErrorReporter::ErrorReporter()
{
    const QString title = QStringLiteral("File Error");
    addMessage(Msg::NoRecords, {ErrorLevel::Notify, QStringLiteral("No Records"),
                                QStringLiteral("There are no records available to process.")});
    addMessage(Msg::OpenFailed,
               {ErrorLevel::Fatal, title, QStringLiteral("The %File file could not be opened. Error: %Error.")});
    addMessage(Msg::CreateFailed,
               {ErrorLevel::Fatal, title, QStringLiteral("The %File file could not be created. Error: %Error.")});
    addMessage(Msg::ReadFailed, {ErrorLevel::Notify, title,
                                 QStringLiteral("A record of the %File file could not be read. Error: %Error.")});
    addMessage(Msg::AddFailed, {ErrorLevel::Notify, title,
                                QStringLiteral("The record could not be added to the %File file. Error: %Error.")});
    addMessage(Msg::PutFailed, {ErrorLevel::Notify, title,
                                QStringLiteral("The record of the %File file could not be changed. Error: %Error.")});
    addMessage(Msg::DeleteFailed,
               {ErrorLevel::Notify, title,
                QStringLiteral("The record of the %File file could not be deleted. Error: %Error.")});
    addMessage(Msg::DuplicateKey,
               {ErrorLevel::Notify, QStringLiteral("Duplicate Key"),
                QStringLiteral("This record would duplicate an entry of the key %Key of the %File file.")});
    addMessage(
        Msg::RecordChanged,
        {ErrorLevel::Notify, QStringLiteral("Record Was Not Updated"),
         QStringLiteral("The record of the %File file was changed by another user. Your changes were not saved.")});
    addMessage(
        Msg::TransactionFailed,
        {ErrorLevel::Notify, title,
         QStringLiteral("The changes to the %File file could not be completed and were undone. Error: %Error.")});
}

ErrorReporter::~ErrorReporter() = default;

void ErrorReporter::Init(std::function<ErrorStatus*()> threadStatus)
{
    m_threadStatus = std::move(threadStatus);
}

void ErrorReporter::Kill()
{
    m_threadStatus = nullptr;
}

ErrorStatus& ErrorReporter::status() const
{
    // A provider answering null, or a context not yet created or already destroyed, sends the call
    // to the fallback.
    ErrorStatus* own = m_threadStatus ? m_threadStatus() : nullptr;
    return own && own->created() ? *own : fallbackStatus();
}

void ErrorReporter::PushProcedureName(const QString& name, bool push)
{
    if (push) {
        status().pushProcedure(name);
    } else {
        status().popProcedure();
    }
}

void ErrorReporter::SetFile(const QString& fileName)
{
    status().fileName = fileName;
}

void ErrorReporter::SetKey(const QString& keyDescription)
{
    status().keyName = keyDescription;
}

void ErrorReporter::TakeDriverError()
{
    ErrorStatus& own = status();
    own.errorCode = ErrorCode();
    own.errorText = PushErrorText();
    own.physicalFileName = PushErrorFileName();
}

void ErrorReporter::addMessage(int id, const Message& message)
{
    m_messages[id] = message;
}

void ErrorReporter::setLevel(int id, int level)
{
    // std::map's operator[] turns an unknown id into a new entry with this level and an empty
    // title and text.
    m_messages[id].level = level;
}

const ErrorReporter::Message* ErrorReporter::message(int id) const
{
    const auto found = m_messages.find(id);
    // Null for an unknown id, which messageText and Throw report as a program error.
    return found == m_messages.end() ? nullptr : &found->second;
}

QString ErrorReporter::messageText(int id) const
{
    const Message* entry = message(id);
    if (!entry) {
        // Example: id 999 with no entry gives "Unknown error message 999." followed by the closing
        // sentence.
        return QStringLiteral("Unknown error message %1.").arg(id) + EndSentence;
    }
    const ErrorStatus& own = status();
    // Example: OpenFailed with file name Customers, error text "not found" and code 2 gives "The
    // Customers file could not be opened. Error: not found (2)." Because the level is Fatal, the
    // closing sentence follows.
    QString text = entry->text;
    // Longer names first, so %ErrorText is not taken for %Error followed by "Text".
    text.replace(QStringLiteral("%ErrorText"), own.errorText)
        .replace(QStringLiteral("%ErrorCode"), QString::number(own.errorCode))
        .replace(QStringLiteral("%Error"), QStringLiteral("%1 (%2)").arg(own.errorText).arg(own.errorCode))
        .replace(QStringLiteral("%FileName"), own.physicalFileName)
        .replace(QStringLiteral("%File"), own.fileName)
        .replace(QStringLiteral("%Key"), own.keyName)
        .replace(QStringLiteral("%Procedure"), own.procedure());
    if (entry->level == ErrorLevel::Program || entry->level == ErrorLevel::Fatal) {
        text += EndSentence;
    }
    return text;
}

int ErrorReporter::Throw(int id)
{
    const Message* entry = message(id);
    // An unknown id is shown as Fatal under the title Program Error, matching the text messageText
    // builds for it.
    const int level = entry ? entry->level : ErrorLevel::Fatal;
    const QString title = entry ? entry->title : QStringLiteral("Program Error");
    const QString text = messageText(id);
    switch (level) {
    case ErrorLevel::Benign:
        return ErrorLevel::Benign;
    case ErrorLevel::User:
    case ErrorLevel::Cancel: {
        // Yes is the default button; Yes answers Benign, and anything else answers Cancel.
        const int answer =
            ShowMessage(text, title, iconFor(level), MessageButton::Yes | MessageButton::No, MessageButton::Yes);
        return answer == MessageButton::Yes ? ErrorLevel::Benign : ErrorLevel::Cancel;
    }
    case ErrorLevel::Program:
    case ErrorLevel::Fatal:
        ShowMessage(text, title, iconFor(level));
        AbortProgram(ExitCode::FatalError);
    default:
        // Notify and any level outside ErrorLevel get an OK box and answer Notify.
        ShowMessage(text, title, iconFor(level));
        return ErrorLevel::Notify;
    }
}

int ErrorReporter::ThrowFile(int id, const QString& fileName)
{
    // The driver error is copied first, before anything else can change it; Throw then reads it
    // and the table name from this thread's context.
    TakeDriverError();
    SetFile(fileName);
    return Throw(id);
}
