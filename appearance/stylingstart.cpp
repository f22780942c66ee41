#include "appearance/stylingstart.h"

#include "appearance/styleengine.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The shipped themes live in the program's resources folder, which stands for the program's own
// folder here.
QString defaultStyleFile()
{
    return programResourceFolder() + QStringLiteral("/styles/myblue/myblue.Ini");
}

// The part of a theme path that the shipped themes share: from its last "styles" folder on (the
// working directory it was written in may be another one), else the path below the working directory.
QString themeRelativePath(const QString& theme)
{
    const QString native = QDir::cleanPath(NativePath(theme));
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (parts[i].compare(QLatin1String("styles"), Qt::CaseInsensitive) == 0) {
            return parts.mid(i).join(u'/');
        }
    }
    const QString here = QDir::currentPath() + u'/';
    if (native.startsWith(here)) {
        return native.mid(here.size());
    }
    return QDir::isRelativePath(native) ? native : QString();
}

// The style file a profile's theme path stands for. The theme chooser writes the path of a theme
// folder under the working directory, but the themes ship with the program: a theme missing there is
// taken from the shipped ones, by the same relative path in any case.
QString styleFileFor(const QString& theme)
{
    if (theme.trimmed().isEmpty() || QFileInfo(ResolveShippedFile(theme)).isFile()) {
        return theme;
    }
    const QString relative = themeRelativePath(theme);
    if (relative.isEmpty()) {
        return theme;
    }
    const QString shipped = ResolveShippedFile(relative, programResourceFolder());
    return QFileInfo(shipped).isFile() ? shipped : theme;
}

} // namespace

void StartStyling()
{
    StyleEngine& style = GlobalStyle;
    const QString section = QStringLiteral("password");
    style.ININAME = styleFileFor(ReadIniString(section, QStringLiteral("Theme"), defaultStyleFile(), QString()));
    style.GRAPHICSPATH = PathOf(style.ININAME.clipped());
    style.DetectColorDepth();
    if (NumberFromText(ReadIniString(section, QStringLiteral("Enabled"), QStringLiteral("1"), QString())) == 0) {
        style.COLORDEPTH = 0;
    }
    style.LoadStyle(style.BasicSetName());
    style.CheckManifest(1);
}

void StyleModuleInit()
{
    GlobalStyle = StyleEngine();
}
