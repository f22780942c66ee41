#include "app/mychoosestyle.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/paths.h"
#include "windows/mychoosestyle_ui.h"

#include <QRegularExpression>

namespace {

const QString ProfileSection = QStringLiteral("password");
constexpr qsizetype ShownLength = 16;

class MychoosestyleController : public FrameController
{
public:
    using FrameController::FrameController;

    int HandleAccepted() override;

protected:
    int setUpBeforeOpening() override;
    void setUpAfterStyle() override;

private:
    FixedText<500> CurrentStyle;
    FixedText<500> MyStyle{QStringLiteral("\\styles\\MyBlue\\Myblue.ini")};
};

int MychoosestyleController::setUpBeforeOpening()
{
    Bind(mychoosestyle_ui::CURRENTSTYLE, CurrentStyle);
    Bind(mychoosestyle_ui::MYSTYLE, MyStyle);
    return FrameController::setUpBeforeOpening();
}

void MychoosestyleController::setUpAfterStyle()
{
    // The profile names the theme in use, or the one chosen earlier in this run.
    CurrentStyle = themeNameOf(ReadIniString(ProfileSection, QStringLiteral("theme"), QString(), QString()));
    DisplayControls();
}

int MychoosestyleController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    if (AcceptedControl() == mychoosestyle_ui::OKBUTTON) {
        UpdateFromScreen();
        // The radio values begin with a separator, so the directory goes in front as it is.
        const QString theme = ClipView(FullPathOf(ShortPathOf(QString()))).toString() + MyStyle.clipped();
        MyStyle = theme;
        // Written from the whole text: a deep working directory must not lose the file's name.
        WriteIniString(ProfileSection, QStringLiteral("Theme"), theme, QString());
        QueueEvent(Event::CloseWindow);
    }
    return result;
}

} // namespace

QString themeNameOf(const QString& theme)
{
    // The last whole "styles" folder: a working directory with "style" in its path names no theme.
    static const QRegularExpression stylesFolder(QStringLiteral(R"((?:^|[\\/])styles[\\/])"));
    qsizetype start = 0;
    QRegularExpressionMatch match;
    if (theme.lastIndexOf(stylesFolder, -1, &match) >= 0) {
        start = match.capturedEnd();
    } else {
        // No such folder: the characters seven on from the first "style", or from the start.
        const qsizetype style = theme.indexOf(QLatin1String("style"));
        start = (style < 0 ? -1 : style) + 7;
    }
    QString name = theme.mid(start, ShownLength);
    const qsizetype separator = name.indexOf(QRegularExpression(QStringLiteral(R"([\\/])")));
    if (separator >= 0) {
        name.truncate(separator);
    }
    return name;
}

void mychoosestyle()
{
    RunWindowProcedure<MychoosestyleController>(frames::mychoosestyle);
}
