// Text copied from a terminal or a web page carries control characters (NUL, ESC, CR, LF, Tab): pasted
// into a single-line field of the form, by the keyboard or by the form's own paste button, they are
// dropped, and what is stored is what the field shows.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>

class ControlCharacters : public DesktopUser
{};

TEST_F(ControlCharacters, PastedIntoTheFormsFieldsTheyAreDroppedAndNeverStored)
{
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_NE(list, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("\r\n\x1b"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textOf(focusWidget()), "") << "nothing but control characters pastes nothing";
    clipboard->setText(QStringLiteral("Ac\x1b[31mme\r\n\tCo") + QChar(0) + QStringLiteral("rp"));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return textOf(focusWidget()) == "Ac[31mmeCorp"; },
                        "the company shows the pasted text without its control characters"));

    clipboard->setText(QStringLiteral("jdoe\r\n"));
    click(control(Adding, "User Name: Paste from Windows Clipboard"));
    ASSERT_TRUE(waitFor([&] { return textOf(control(Adding, "User Name")) == "jdoe"; }, "the user name shows jdoe"));
    click(control(Adding, "OK"));
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Ac[31mmeCorp"}; }, "the entry is listed"));
    settle();
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].company, "Ac[31mmeCorp");
    EXPECT_EQ(stored[0].user, "jdoe");
}
