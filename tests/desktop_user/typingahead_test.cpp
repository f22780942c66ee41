// A fast typist does not wait for the window a key or click opens: what is typed right after Alt+A, Insert,
// Enter or Alt+V on a row, a menu's item or Make PW goes to the new window once it shows, in order, and
// nothing reaches the browse behind it; a click comes after the keys typed before it.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace {

struct OpeningKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int gapMs; // between the keys typed after it
};

const OpeningKey openingKeys[] = {
    {"AltA_1ms", Qt::Key_A, Qt::AltModifier, 1},
    {"AltA_NoGap", Qt::Key_A, Qt::AltModifier, 0},
    {"Insert_1ms", Qt::Key_Insert, {}, 1},
};

const OpeningKey changingKeys[] = {
    {"Enter_1ms", Qt::Key_Return, {}, 1},
    {"AltV_NoGap", Qt::Key_V, Qt::AltModifier, 0},
};

} // namespace

class TypingAheadStory : public DesktopUser
{
protected:
    // The program started on these entries, with the keyboard in the browse's list on the first row.
    QAbstractItemView* startWith(const std::vector<StoredEntry>& entries)
    {
        seedEntries(entries);
        startProgram();
        QAbstractItemView* list = listIn(waitForWindow(Browse));
        if (list) {
            EXPECT_TRUE(
                waitFor([&] { return rowTexts(list).size() == int(entries.size()); }, "the browse lists every entry"));
            clickRow(list, 0);
            EXPECT_TRUE(waitFor([&] { return focusWidget() == list; }, "the list has the keyboard"));
        }
        return list;
    }
    void exitProgram()
    {
        settle();
        chooseMenu("File", "Exit");
        EXPECT_TRUE(waitForProgramEnd());
    }
    // What a control of a window shows, for a failure's message.
    static std::string shownIn(const QString& window, const QString& control)
    {
        QWidget* shown = findWindow(window);
        return shown ? textOf(findControl(shown, control)).toStdString() : std::string();
    }
};

class TypingAhead : public TypingAheadStory, public ::testing::WithParamInterface<OpeningKey>
{};

TEST_P(TypingAhead, KeysTypedAtOnceAfterTheKeyThatOpensTheFormFillItInOrder)
{
    QAbstractItemView* list = startWith({{"Acme", "Anvil", "", "", "", 0}});
    ASSERT_NE(list, nullptr);

    pressAtOnce(GetParam().key, GetParam().modifiers);
    typeAtOnce("Quick Company\tQuick Product", GetParam().gapMs);
    waitForKeysTypedAhead();
    ASSERT_TRUE(waitFor(
        [&] { return findWindow(Adding) && textOf(findControl(findWindow(Adding), "Product")) == "Quick Product"; },
        "the form's Product shows \"Quick Product\""))
        << "Company shows \"" << shownIn(Adding, "Company") << "\", Product \"" << shownIn(Adding, "Product") << "\"";
    EXPECT_EQ(textOf(control(Adding, "Company")), "Quick Company");
    click(control(Adding, "OK"));
    ASSERT_TRUE(waitFor(
        [&] {
            return rowTexts(list) == QStringList({"Acme", "Quick Company"});
        },
        "the browse lists the new entry with the old one"))
        << "it lists " << rowTexts(list).join(", ").toStdString();
    exitProgram();
    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].company, "Quick Company");
    EXPECT_EQ(stored[1].product, "Quick Product");
}

// Enter and Alt+V on a row open the entry for a change: a Tab and a product typed at once change its product.
class TypingAheadOfAChange : public TypingAheadStory, public ::testing::WithParamInterface<OpeningKey>
{};

TEST_P(TypingAheadOfAChange, KeysTypedAtOnceAfterTheKeyThatOpensTheEntryChangeIt)
{
    QAbstractItemView* list = startWith({{"Acme", "Anvil", "", "", "", 0}});
    ASSERT_NE(list, nullptr);

    pressAtOnce(GetParam().key, GetParam().modifiers);
    typeAtOnce("\tRocket", GetParam().gapMs);
    waitForKeysTypedAhead();
    ASSERT_TRUE(waitFor(
        [&] { return findWindow(Changing) && textOf(findControl(findWindow(Changing), "Product")) == "Rocket"; },
        "the form's Product shows \"Rocket\""))
        << "Company shows \"" << shownIn(Changing, "Company") << "\", Product \"" << shownIn(Changing, "Product")
        << "\"";
    EXPECT_EQ(textOf(control(Changing, "Company")), "Acme");
    click(control(Changing, "OK"));
    ASSERT_TRUE(waitForWindowGone(Changing));
    EXPECT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Acme"}; }, "the browse still lists Acme alone"));
    exitProgram();
    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].product, "Rocket");
}

INSTANTIATE_TEST_SUITE_P(ChangingKeys, TypingAheadOfAChange, ::testing::ValuesIn(changingKeys),
                         [](const ::testing::TestParamInfo<OpeningKey>& key) { return key.param.name; });

INSTANTIATE_TEST_SUITE_P(OpeningKeys, TypingAhead, ::testing::ValuesIn(openingKeys),
                         [](const ::testing::TestParamInfo<OpeningKey>& key) { return key.param.name; });

// Keys typed after a click or a menu item that opens a window on a thread of its own go to that window,
// not to the browse that had the keyboard before it.
class TypingAheadOfANewThread : public TypingAheadStory
{};

TEST_F(TypingAheadOfANewThread, ASpaceTypedAtOnceAfterMakePwTicksTheGeneratorsFirstBox)
{
    QAbstractItemView* list = startWith({{"Acme", "Anvil", "", "", "", 0}, {"Zeta", "Zip", "", "", "", 0}});
    ASSERT_NE(list, nullptr);
    for (QWidget* button : toolbarButtons()) {
        if (withoutMnemonic(textOf(button)) == "Make PW") {
            click(button);
        }
    }
    typeAtOnce(" ", 1);
    waitForKeysTypedAhead();
    auto* lower = controlAs<QCheckBox>(QStringLiteral("Generate Password"), "Use Lower Case");
    ASSERT_NE(lower, nullptr);
    const bool ticked = lower->isChecked();
    settle();
    EXPECT_EQ(rowTexts(list), QStringList({"Acme", "Zeta"})) << "the Space reached the browse's locator";
    press(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return lower->isChecked() != ticked; }, "a Space typed later toggles the box too"));
    exitProgram();
}

TEST_F(TypingAheadOfANewThread, ACompanyTypedAtOnceAfterTheViewMenusItemNarrowsTheNewBrowse)
{
    QAbstractItemView* first = startWith({{"Acme", "Anvil", "", "", "", 0}, {"Zeta", "Zip", "", "", "", 0}});
    ASSERT_NE(first, nullptr);
    chooseMenu("View", "View the Password file");
    typeAtOnce("zet", 1);
    waitForKeysTypedAhead();
    ASSERT_TRUE(waitFor(
        [&] {
            QAbstractItemView* list = activeCaption() == Browse ? listIn(activeWindow()) : nullptr;
            return list && list != first && rowTexts(list) == QStringList{"Zeta"};
        },
        "a second browse lists Zeta alone"));
    settle();
    EXPECT_EQ(rowTexts(first), QStringList({"Acme", "Zeta"})) << "the keys reached the first browse's locator";
    exitProgram();
}

// In the print dialog, a file name typed quickly and Print clicked at once print to that file, whatever
// the preview's thread is doing meanwhile.
TEST_F(TypingAheadOfANewThread, AFileNameTypedInThePrintDialogIsWhatPrintUses)
{
    std::vector<StoredEntry> entries;
    for (int i = 1; i <= 180; ++i) {
        entries.push_back({QStringLiteral("Company %1").arg(i, 3, 10, QChar(u'0')), "P", "", "", "", 0});
    }
    seedEntries(entries);
    startProgram();
    waitForWindow(Browse);
    chooseMenu("Report", "Print by Company");
    click(control(QStringLiteral("Print Preview"), "Print"));
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<QPrintDialog*>(top); shown && shown->isVisible()) {
                    dialog = shown;
                }
            }
            return dialog && activeWindow() == dialog;
        },
        "the print dialog shows and has the keyboard"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    click(file);
    ASSERT_TRUE(waitFor([&] { return focusWidget() == file; }, "the file name has the keyboard"));
    file->selectAll();
    typeAtOnce(m_dir.filePath("listing.pdf"), 5);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    click(buttons->button(QDialogButtonBox::Ok));
    const QFileInfo printed(m_dir.filePath("listing.pdf"));
    ASSERT_TRUE(waitForWindowGone(QStringLiteral("Print Preview"))) << "printing closes the preview";
    EXPECT_TRUE(waitFor([&] { return printed.exists() && printed.size() > 0; }, "listing.pdf is written"));
    exitProgram();
}
