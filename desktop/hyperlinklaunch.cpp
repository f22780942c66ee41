// Launching a link through the desktop's opener, and the box that reports a failed launch. The
// target is handed over as one URL or file name, never to a shell, so a link cannot run a command.

#include "desktop/hyperlinkmanager.h"
#include "desktop/hyperlinktext.h"
#include "platform/host/host.h"
#include "platform/runtime/messagebox.h"

namespace {

constexpr int targetLimit = 4095;

// Older systems' mail programs took no longer command lines.
LONG lengthLimitOfSystem()
{
    const SystemVersion version = CurrentHost().systemVersion();
    const bool oldWindowsFamily = version.platformId == 1 && (version.minor == 0 || version.minor == 10);
    const bool oldNtFamily = version.platformId == 2 && version.major <= 4;
    return oldWindowsFamily || oldNtFamily ? 520 : -1;
}

// A target with "@" is a mail address unless it is a web address with a user part.
bool isMailTarget(const QString& target)
{
    const QString scheme = target.left(8).toLower();
    return target.contains(u'@') && !scheme.startsWith(QLatin1String("http://")) &&
           !scheme.startsWith(QLatin1String("https://"));
}

} // namespace

void HyperlinkManager::RunURL(std::optional<int> /*control*/, LONG maxLength)
{
    QString target = URLTORUN.clipped();
    QString commandLine;
    if (isMailTarget(target)) {
        const QString prefix =
            target.contains(QLatin1String("mailto:"), Qt::CaseInsensitive) ? QString() : QStringLiteral("mailto:");
        if (ENCODEEMAILS != 0) {
            makeEmailURLSafe();
            target = URLTORUN.clipped();
        }
        commandLine = (prefix + target).left(targetLimit);
        if (maxLength == -1) {
            maxLength = lengthLimitOfSystem();
        }
        const int mailProgramLength = int(HYPEREMAIL.clipped().size());
        if (maxLength > 0 && commandLine.size() + mailProgramLength > maxLength) {
            commandLine = cutMailCommand(commandLine, maxLength - mailProgramLength);
        }
    } else {
        if (target.isEmpty()) {
            return;
        }
        commandLine = target.left(targetLimit);
    }
    DebugLog(QStringLiteral("Command to run: ") + commandLine);
    showShellError(CurrentHost().openWithDesktop(commandLine), commandLine);
}

void HyperlinkManager::makeEmailURLSafe()
{
    const QString before = QStringLiteral("b4 MakeEmailURLSafe self.URLToRun:\r\n");
    DebugLog(before + URLTORUN.clipped());
    URLTORUN = encodeMailTarget(URLTORUN.clipped());
    DebugLog(before + URLTORUN.clipped());
}

void HyperlinkManager::showShellError(int result, const QString& commandLine)
{
    if (result > 32) {
        return;
    }
    ShowError(result, shellErrorText(result) + commandLine, QStringLiteral("Shell Execute Error:"));
}

void HyperlinkManager::ShowError(LONG code, const QString& text, const QString& caption)
{
    ShowMessage(QStringLiteral("(%1) ").arg(code) + text, caption + QString::number(code), MessageIcon::Information,
                MessageButton::Ok);
}

QString HyperlinkManager::TextBetween(const QString& text, const QString& delimiter)
{
    return textBetween(text, delimiter);
}
