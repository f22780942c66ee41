#pragma once
// A thread's own error context: the names of the procedures it runs, innermost last, and what the
// last reported error was about (table, key, driver error), for the messages the error reporter
// shows. Each thread creates its own at start and destroys it at end.

#include <QString>
#include <QStringList>

class ErrorStatus
{
public:
    void Create();
    void Destroy();
    bool created() const { return m_created; }

    void pushProcedure(const QString& name);
    // Pops the innermost name; a pop on an empty stack does nothing.
    void popProcedure();
    // The innermost procedure's name; empty when none runs.
    QString procedure() const;

    // The table's name for messages (%File) and the key's description (%Key).
    QString fileName;
    QString keyName;
    // The driver's error as it was when the error was reported (%ErrorCode, %ErrorText, %FileName).
    int errorCode = 0;
    QString errorText;
    QString physicalFileName;

private:
    bool m_created = false;
    QStringList m_procedures;
};
