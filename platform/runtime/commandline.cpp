/*
 * Holds the command-line words in a function-local static guarded by its own mutex. Readers copy
 * the list under the lock, and the program path and switch tests work on that copy.
 */
#include "platform/runtime/commandline.h"

#include "platform/runtime/fixedtext.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct CommandLine
{
    QMutex mutex;
    QStringList words;
};

CommandLine& commandLine()
{
    // Built on first use, so the list exists and is empty until SetCommandLine fills it.
    static CommandLine line;
    return line;
}

QStringList words()
{
    CommandLine& line = commandLine();
    QMutexLocker lock(&line.mutex);
    return line.words;
}

} // namespace

void SetCommandLine(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    SetCommandLine(list);
}

void SetCommandLine(const QStringList& list)
{
    CommandLine& line = commandLine();
    QMutexLocker lock(&line.mutex);
    line.words = list;
}

QString ProgramPath()
{
    // The kernel knows the executable even when argv[0] was a bare name found through PATH.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!executable.isEmpty()) {
        return executable;
    }
    const QStringList list = words();
    // Used when the kernel gives no path: the first word is resolved against the current
    // directory, or an empty string when no command line was set.
    return list.isEmpty() ? QString() : QDir::current().absoluteFilePath(list.first());
}

bool CommandLineSwitch(const QString& sw)
{
    const QStringView text = ClipView(sw);
    if (text.isEmpty()) {
        return false;
    }
    const QStringList list = words();
    // Starts at 1 because word 0 is the program itself and never counts as a switch.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list[i].startsWith(text, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
