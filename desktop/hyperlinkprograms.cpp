// Init, and the lookups of the programs registered for web pages, mail and file extensions. The
// lookups only read what the host knows of the desktop's default applications; their command lines
// are never run: a link is always opened through the desktop's opener.

#include "desktop/hyperlinkmanager.h"
#include "platform/host/host.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

namespace {

constexpr LONG classesRoot = LONG(0x80000000u);
constexpr int registryBufferSize = 200;
const QString openCommand = QStringLiteral("\\shell\\open\\command");
const QString mailKey = QStringLiteral("mailto\\shell\\open\\command");
const QString systemDrive = QStringLiteral("%SystemDrive%");

} // namespace

void HyperlinkManager::Init(std::optional<LONG> trackEvent, BYTE flags)
{
    ITEMQ = std::make_unique<Queue<LinkItem>>();
    TRACKERQ = std::make_unique<Queue<ColumnSnapshot>>();
    if (trackEvent) {
        HANDCURSOR = *trackEvent;
    }
    m_window = TargetWindow();
    findDefaultPrograms();
    INITED = 1;
    if ((flags & 1) == 0) {
        setProperty(0, Prop::Buffer, 1);
    }
}

// The value of a key, empty when the query failed.
QString HyperlinkManager::readKey(const QString& keyName)
{
    REGQUERYHANDLE = classesRoot;
    REGSUBKEYNAME = keyName;
    REGBUFFERSIZE = registryBufferSize;
    const RegistryAnswer answer = CurrentHost().queryClassesRoot(REGSUBKEYNAME.clipped(), REGBUFFERSIZE);
    return answer.error == 0 ? answer.value : QString();
}

void HyperlinkManager::findDefaultPrograms()
{
    HYPERBROWSER = QString();
    HYPEREMAIL = QString();
    // A failed ".htm" leaves the identifier empty, and the second query asks for the command alone.
    HYPERBROWSER = readKey(QStringLiteral(".htm"));
    const QString browserKey = HYPERBROWSER.clipped() + openCommand;
    HYPERBROWSER = QString();
    HYPERBROWSER = readKey(browserKey);
    if (HYPERBROWSER.isBlank()) {
        DebugLog(QStringLiteral("No Browser found in the registry."));
    }
    HYPEREMAIL = readKey(mailKey);
    if (HYPEREMAIL.isBlank()) {
        DebugLog(QStringLiteral("No Email program found"));
        return;
    }
    resolveSystemDrive(false);
}

void HyperlinkManager::findMailProgram()
{
    HYPEREMAIL = QString();
    HYPEREMAIL = readKey(mailKey);
    if (HYPEREMAIL.isBlank()) {
        if (CommandLineSwitch(QStringLiteral("/TVdbg"))) {
            DebugLog(QStringLiteral("No Email program found"));
        }
        return;
    }
    resolveSystemDrive(true);
}

// The first "%SystemDrive%" of the mail command becomes the drive of the system folder. A system
// folder without a drive (as on this platform) leaves the command as it is.
void HyperlinkManager::resolveSystemDrive(bool reportFailure)
{
    const QString command = HYPEREMAIL.clipped();
    const qsizetype at = command.indexOf(systemDrive);
    if (at < 0) {
        return;
    }
    PSZPATH = CurrentHost().systemFolder().left(int(PSZBUFFER) - 1);
    if (PSZPATH.isBlank() && reportFailure && CommandLineSwitch(QStringLiteral("/TVdbg"))) {
        DebugLog(QStringLiteral("Could not get the %SystemDrive%"));
    }
    const qsizetype colon = PSZPATH.clipped().indexOf(u':');
    if (colon < 0) {
        return;
    }
    HYPEREMAIL = command.left(at) + PSZPATH.clipped().left(colon + 1) + command.mid(at + systemDrive.size());
}

int HyperlinkManager::queryClassesRoot(const QString& keyName)
{
    REGQUERYHANDLE = classesRoot;
    REGSUBKEYNAME = ClipView(keyName).toString();
    REGBUFFERSIZE = registryBufferSize;
    const RegistryAnswer answer = CurrentHost().queryClassesRoot(REGSUBKEYNAME.clipped(), REGBUFFERSIZE);
    if (answer.error == 0) {
        OPENPROGRAM = answer.value;
    }
    if (answer.error != 0 && CommandLineSwitch(QStringLiteral("/TVdbg"))) {
        DebugLog(QStringLiteral("RegQueryValue: %1\r\n RegSubkeyName: %2\r\n self.OpenProgram: %3")
                     .arg(QString::number(answer.error), REGSUBKEYNAME.clipped(), OPENPROGRAM.clipped()));
    }
    return answer.error;
}

BYTE HyperlinkManager::GetOpenProgram(const QString& url)
{
    QString target = ClipView(url).toString();
    if (target.startsWith(QLatin1String("www.")) || target.startsWith(QLatin1String("http://"))) {
        if (!HYPERBROWSER.isBlank()) {
            OPENPROGRAM = HYPERBROWSER;
            return 1;
        }
        target = QStringLiteral(".htm");
    } else if (target.contains(u'@')) {
        if (HYPEREMAIL.isBlank()) {
            findMailProgram();
            if (HYPEREMAIL.isBlank()) {
                return 0;
            }
        }
        OPENPROGRAM = HYPEREMAIL;
        return 1;
    } else if (target.isEmpty()) {
        return 0;
    }
    // By extension: the text after the last ".", or the whole target when it has none.
    const qsizetype dot = target.lastIndexOf(u'.');
    const QString extension = dot < 0 ? target : ClipView(target.mid(dot + 1)).toString();
    const QString keys[] = {extension + QStringLiteral("file") + openCommand,
                            extension + QStringLiteral("_auto_file") + openCommand,
                            dot < 0 ? QString() : QStringLiteral(".") + extension};
    const bool logKeys = CommandLineSwitch(QStringLiteral("/TVdbgReg"));
    for (int i = 1; i <= 3; ++i) {
        int result = queryClassesRoot(keys[i - 1]);
        if (logKeys) {
            DebugLog(QStringLiteral("Tried(%1): ").arg(i) + keys[i - 1] +
                     QStringLiteral("\r\nReturned:%1").arg(result));
        }
        if (i == 3 && result == 0) {
            // The extension names a program identifier: its open command is the program.
            const QString commandKey = OPENPROGRAM.clipped() + openCommand;
            result = queryClassesRoot(commandKey);
            if (target == QLatin1String(".htm")) {
                HYPERBROWSER = OPENPROGRAM;
            }
            if (logKeys) {
                DebugLog(QStringLiteral("Tried(3+): ") + commandKey + QStringLiteral("\r\nReturned:%1").arg(result));
            }
        }
        if (result == 0) {
            return 1;
        }
    }
    return 0;
}
