// The list always shows the row the program acts on: no click takes the highlight away while the
// browse still holds its entry, so View, Delete and Print reach only the entry a person sees highlighted.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

class Highlight : public DesktopUser
{
protected:
    // The companies of the rows shown highlighted.
    static QStringList highlighted(QAbstractItemView* list)
    {
        QStringList companies;
        for (const QModelIndex& row : list->selectionModel()->selectedRows()) {
            companies << row.data().toString().trimmed();
        }
        return companies;
    }
};

struct ClickAway
{
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool onTheRow; // else below the rows
};

void PrintTo(const ClickAway& click, std::ostream* out)
{
    *out << click.name;
}

class ClickingAway : public Highlight, public ::testing::WithParamInterface<ClickAway>
{};

// A click below the rows, or a Ctrl+click on the highlighted row, once took the highlight away while the
// browse kept its entry: Delete then asked about "the highlighted record" and deleted one nobody saw.
TEST_P(ClickingAway, TheHighlightStaysAndDeleteRemovesTheEntryShownHighlighted)
{
    seedEntries({{"Alpha Co", "A1", "", "", "", 0}, {"Beta Co", "B1", "", "", "", 0}});
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Alpha Co", "Beta Co"}; }, "the browse lists both"));
    clickRow(list, 1);
    ASSERT_TRUE(waitFor([&] { return highlighted(list) == QStringList{"Beta Co"}; }, "Beta Co is highlighted"));

    const QRect lastRow = list->visualRect(list->model()->index(1, 0));
    const QPoint where =
        GetParam().onTheRow ? lastRow.center() : QPoint(lastRow.center().x(), lastRow.bottom() + 3 * lastRow.height());
    ASSERT_TRUE(list->viewport()->rect().contains(where));
    clickAt(list->viewport()->mapToGlobal(where), Qt::LeftButton, GetParam().modifiers);
    settle();
    EXPECT_EQ(highlighted(list), QStringList{"Beta Co"});

    click(control(Browse, "Delete"));
    click(control(QStringLiteral("Confirm Delete"), "Yes"));
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Alpha Co"}; }, "the browse lists Alpha Co alone"));
    settle();
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    const std::vector<StoredEntry> left = storedEntries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].company, "Alpha Co");
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickingAway,
                         ::testing::Values(ClickAway{"BelowTheRows", {}, false},
                                           ClickAway{"CtrlOnTheHighlightedRow", Qt::ControlModifier, true}),
                         [](const ::testing::TestParamInfo<ClickAway>& click) {
                             return std::string(click.param.name);
                         });
