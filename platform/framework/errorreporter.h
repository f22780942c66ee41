#pragma once
// The error reporter: a table of numbered messages, each with a level, a title and a text with
// placeholders, shown through the runtime's message boxes. One reporter serves every thread; what a
// message is about (table, key, driver error, procedure) comes from the calling thread's own
// ErrorStatus.
//
// Placeholders: %File (the table's name for messages), %Key (the key's description), %ErrorText and
// %ErrorCode (the driver's last error), %Error (both, "text (code)"), %FileName (the data file's
// path), %Procedure (the innermost procedure's name).

#include "platform/framework/errorstatus.h"

#include <QString>
#include <functional>
#include <map>

// What a message does, and what Throw answers.
struct ErrorLevel
{
    static constexpr int Benign = 0;  // nothing shown; also the answer "go on" (Yes, or nothing to do)
    static constexpr int User = 1;    // Yes/No question
    static constexpr int Program = 2; // shown, then the program ends
    static constexpr int Fatal = 3;   // shown, then the program ends
    static constexpr int Cancel = 4;  // Yes/No question; also the answer No
    static constexpr int Notify = 5;  // OK box; the operation fails
};

// The numbers of the framework's own messages.
struct Msg
{
    static constexpr int NoRecords = 25;
    static constexpr int OpenFailed = 101;
    static constexpr int CreateFailed = 102;
    static constexpr int ReadFailed = 103;
    static constexpr int AddFailed = 104;
    static constexpr int PutFailed = 105;
    static constexpr int DeleteFailed = 106;
    static constexpr int DuplicateKey = 107;
    static constexpr int RecordChanged = 108;
    static constexpr int TransactionFailed = 109;
};

class ErrorReporter
{
public:
    struct Message
    {
        int level = ErrorLevel::Notify;
        QString title;
        QString text;
    };

    ErrorReporter();
    virtual ~ErrorReporter();
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    // threadStatus answers the calling thread's error context (each thread has its own).
    void Init(std::function<ErrorStatus*()> threadStatus);
    void Kill();

    // push true adds the name, false removes the innermost one.
    void PushProcedureName(const QString& name, bool push = true);

    // What the next message is about, on the calling thread.
    void SetFile(const QString& fileName);
    void SetKey(const QString& keyDescription);
    // Takes the calling thread's last driver error for %ErrorText, %ErrorCode and %FileName.
    void TakeDriverError();

    // Shows message id by its level and answers as ErrorLevel says: Benign when nothing was shown or
    // the user answered Yes, Cancel when the user answered No, Notify after an OK box. Levels 2 and 3
    // end the program and do not return. An unknown id is reported as a fatal error of its own.
    int Throw(int id);
    // TakeDriverError, SetFile, then Throw.
    int ThrowFile(int id, const QString& fileName);

    // The message as the calling thread would see it: placeholders filled in, and for levels 2 and 3
    // the closing sentence.
    QString messageText(int id) const;

    void addMessage(int id, const Message& message);
    void setLevel(int id, int level);
    const Message* message(int id) const;

private:
    ErrorStatus& status() const;

    std::function<ErrorStatus*()> m_threadStatus;
    std::map<int, Message> m_messages;
};
