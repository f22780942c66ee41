#include "appearance/stylingstart.h"

#include "appearance/styleengine.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/paths.h"

namespace {

// The shipped themes live in the program's resources folder, which stands for the program's own
// folder here.
QString defaultStyleFile()
{
    return programResourceFolder() + QStringLiteral("/styles/myblue/myblue.Ini");
}

} // namespace

void StartStyling()
{
    StyleEngine& style = GlobalStyle;
    const QString section = QStringLiteral("password");
    style.ININAME = ReadIniString(section, QStringLiteral("Theme"), defaultStyleFile(), QString());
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
