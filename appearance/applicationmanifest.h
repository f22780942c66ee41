#pragma once
// The application manifest kept next to the program file (its full path followed by ".manifest").
// Only its existence counts: a file of that name, whatever it holds, is never read or rewritten.

#include <QByteArray>
#include <QString>

class ApplicationManifest
{
public:
    static constexpr int MaxNameLength = 255;

    // The manifest's file name, cut to 255 characters; empty when the program's path is unknown.
    static QString FileName();
    // The 669 bytes the manifest holds.
    static QByteArray Content();
    // True when the manifest exists, or was missing, create was set and writing it was tried.
    static bool Check(bool create);
    // Writes the manifest under the name; a failure leaves no file and is not reported.
    static void Write(const QString& fileName);

    // Tests stand in a program path of their own; an empty one goes back to the running program's.
    static void SetProgramPathForTesting(const QString& path);
};
