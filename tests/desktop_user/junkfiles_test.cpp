// Files a person (or another program) left in a state the program never writes: junk settings,
// a data file that cannot be written, a damaged one. The program says what it can and cannot do,
// stays usable and leaves the file as it found it.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>

namespace {

class JunkFiles : public DesktopUser
{};

TEST_F(JunkFiles, AFontSizeBeyondReasonGivesTheChoosersLargestAndTheProgramStaysUsable)
{
    writeIni("Glyphora", "FontName", "Verdana");
    writeIni("Glyphora", "FontSize", "5000");
    startProgram();
    QWidget* add = control(Browse, "Add");
    ASSERT_NE(add, nullptr);
    EXPECT_LE(add->font().pointSizeF(), 12.0);
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(ini("Glyphora", "FontSize"), "5000") << "the file is left as the person wrote it";
}

} // namespace
