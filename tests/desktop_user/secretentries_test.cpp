// The master password's entries, in the start-up check and in the set-up, keep what is typed in them:
// no way a person selects or copies it puts it on the desktop's clipboard or its primary selection,
// where any program could read it, masked or not.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>
#include <vector>

class SecretEntries : public DesktopUser
{
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        QClipboard* clipboard = QGuiApplication::clipboard();
        ASSERT_TRUE(clipboard->supportsSelection()) << "the display has no primary selection to test";
        clipboard->setText(QStringLiteral("before"), QClipboard::Clipboard);
        clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
    }

    static ::testing::AssertionResult keptFromTheDesktop(const QString& secret)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            if (clipboard->text(mode).contains(secret)) {
                return ::testing::AssertionFailure()
                       << (mode == QClipboard::Clipboard ? "the clipboard" : "the selection") << " holds \""
                       << clipboard->text(mode).toStdString() << '"';
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Selects the text of the entry with the focus every way a person does, and copies it; the frame's
    // Edit menu too when it takes input.
    void selectAndCopyEveryWay(const QString& secret, bool editMenu)
    {
        QWidget* entry = focusWidget();
        ASSERT_NE(entry, nullptr);
        const int middle = entry->height() / 2;
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"Ctrl+A", [&] { press(Qt::Key_A, Qt::ControlModifier); }},
            {"Ctrl+C", [&] { press(Qt::Key_C, Qt::ControlModifier); }},
            {"Ctrl+Insert", [&] { press(Qt::Key_Insert, Qt::ControlModifier); }},
            {"Shift+End", [&] { press(Qt::Key_Home), press(Qt::Key_End, Qt::ShiftModifier); }},
            {"a drag",
             [&] {
                 drag(entry->mapToGlobal(QPoint(2, middle)), entry->mapToGlobal(QPoint(entry->width() - 2, middle)));
             }},
            {"a double click", [&] { doubleClick(entry, QPoint(8, middle)); }},
            {"Edit, Copy",
             [&] {
                 if (editMenu) {
                     press(Qt::Key_A, Qt::ControlModifier);
                     chooseMenu("Edit", "Copy");
                 }
             }},
        };
        for (const auto& [way, act] : ways) {
            act();
            settle();
            EXPECT_TRUE(keptFromTheDesktop(secret)) << "after " << way;
        }
    }
};

TEST_F(SecretEntries, TheStartUpChecksEntryKeepsThePasswordShownInIt)
{
    protectWith(QStringLiteral("Secret"));
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("Secret");
    selectAndCopyEveryWay("Secret", false); // the check is modal: the frame's menus wait
    click(control(Check, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Check));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

TEST_F(SecretEntries, TheSetUpsTwoEntriesKeepTheNewPassword)
{
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    chooseMenu("File", "Setup Passwords");
    const QString setup; // opened from the frame, the set-up has no caption
    ASSERT_NE(waitForWindow(setup), nullptr);
    click(control(setup, "Enter New Password?"));
    click(control(setup, "Password"));
    type("Newpass1");
    selectAndCopyEveryWay("Newpass", true);
    click(control(setup, "Verify Password"));
    type("Newpass2");
    selectAndCopyEveryWay("Newpass", true);
    click(control(setup, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(setup));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}
