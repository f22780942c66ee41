// The faces of buttons as a person sees them: the lit picture follows the focus, only within the window
// that has it; a disabled button without a picture is light and readable, and looks enabled again once
// it is; the browse's columns fit its list.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/runtime/inifile.h"
#include "platform/view/imageloader.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

namespace {

QImage themePicture(const QString& file)
{
    return QImage(ImageLoader::resourceFolder() + "/styles/myblue/" + file).convertToFormat(QImage::Format_ARGB32);
}

// The picture a button's face shows, by the button's number in its window.
QImage faceOf(QWidget* window, int button)
{
    auto* face = window ? window->findChild<QLabel*>(QStringLiteral("control%1").arg(button + 1000)) : nullptr;
    return face ? face->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

// The colour of a button's face as shown, left of its text.
QColor faceColour(QWidget* button)
{
    const QImage shown = button ? button->grab().toImage() : QImage();
    return shown.isNull() ? QColor() : shown.pixelColor(6, shown.height() / 2);
}

::testing::AssertionResult lightFace(QWidget* button)
{
    const QColor face = faceColour(button);
    if (face.isValid() && face.lightness() > 180) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << (button ? button->accessibleName().toStdString() : "(none)")
                                         << " shows a face of lightness " << face.lightness();
}

} // namespace

class Faces : public DesktopUser
{
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        m_lit = themePicture("buttonlit.png");
        m_unlit = themePicture("button.png");
        ASSERT_FALSE(m_lit.isNull());
        ASSERT_NE(m_lit, m_unlit);
    }
    ::testing::AssertionResult waitForFace(const QString& caption, int button, bool lit, const QString& name)
    {
        return waitFor([&] { return faceOf(findWindow(caption), button) == (lit ? m_lit : m_unlit); },
                       name + (lit ? " shows the lit picture" : " shows the unlit picture"));
    }
    void exitProgram()
    {
        settle();
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
    }
    QImage m_lit;
    QImage m_unlit;
};

// The browse's Add (3) keeps no lit picture while the form it opened has the focus.
TEST_F(Faces, AWindowThatLostTheFocusToItsFormShowsNoLitPicture)
{
    seedEntries({{"Acme", "", "", "", "", 0}});
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Acme"}; }, "Acme is listed"));
    clickRow(list, 0);
    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    for (int button : {3, 4, 5, 6}) {
        EXPECT_TRUE(waitForFace(Browse, button, false, QStringLiteral("the browse's button %1").arg(button)));
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitProgram();
}

// A click on the Notes tab takes the focus off the company, which it hides; where the focus goes, the lit
// picture goes.
TEST_F(Faces, TheLitPictureFollowsTheFocusAClickOnATabMoved)
{
    startProgram();
    waitForWindow(Browse);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    auto* tabs = findWindow(Adding)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    click(tabs, tabs->tabRect(1).center());
    ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == 1; }, "the Notes tab shows"));
    settle();
    QWidget* focus = focusWidget();
    ASSERT_NE(focus, nullptr);
    const int focused = focus->property("runtimeControl").toInt();
    for (int button : {25, 26, 27}) {
        EXPECT_TRUE(waitForFace(Adding, button, button == focused || (focused < 25 && button == 25),
                                QStringLiteral("the form's button %1 (the focus is on %2)").arg(button).arg(focused)));
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitProgram();
}

// Buttons without a picture: styling off, the pictureless style sets of one and two colour depths, and
// a style file that is missing.
struct PlainSetting
{
    const char* name;
    const char* section; // of the profile
    const char* entry;
    const char* value;
};

void PrintTo(const PlainSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

class PlainFaces : public Faces, public ::testing::WithParamInterface<PlainSetting>
{};

TEST_P(PlainFaces, DisabledButtonsAreLightAndReadable)
{
    WriteIniString(GetParam().section, GetParam().entry, GetParam().value, QString());
    startProgram();
    QWidget* view = control(Browse, "View");
    QWidget* remove = control(Browse, "Delete");
    ASSERT_TRUE(waitFor([&] { return !view->isEnabled() && !remove->isEnabled(); }, "View and Delete are disabled"));
    settle();
    EXPECT_TRUE(lightFace(view));
    EXPECT_TRUE(lightFace(remove));
    exitProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Faces, PlainFaces,
    ::testing::Values(PlainSetting{"StylingOff", "password", "Enabled", "0"},
                      PlainSetting{"SixteenColours", "Velmora", "ColorDepth", "1"},
                      PlainSetting{"TwoHundredFiftySixColours", "Velmora", "ColorDepth", "2"},
                      PlainSetting{"MissingStyleFile", "password", "Theme", "/nowhere/missing.ini"}),
    [](const ::testing::TestParamInfo<PlainSetting>& setting) { return std::string(setting.param.name); });

// The preview's Previous and Next: light while disabled, and Previous looks as Zoom In does on page 2.
TEST_F(Faces, ThePreviewsPreviousAndNextLookDisabledOnlyWhileTheyAre)
{
    std::vector<StoredEntry> entries;
    for (int i = 0; i < 15; ++i) {
        entries.push_back({QStringLiteral("Company %1").arg(i, 2, 10, QChar(u'0')), "", "", "", "", 0});
    }
    seedEntries(entries);
    startProgram();
    waitForWindow(Browse);
    chooseMenu("Report", "Print by Company");
    const QString preview = QStringLiteral("Print Preview");
    QWidget* previous = control(preview, "Previous");
    QWidget* next = control(preview, "Next");
    ASSERT_TRUE(waitFor([&] { return !previous->isEnabled() && next->isEnabled(); }, "page 1 shows"));
    settle();
    EXPECT_TRUE(lightFace(previous));
    click(next);
    ASSERT_TRUE(waitFor([&] { return previous->isEnabled() && !next->isEnabled(); }, "page 2 shows"));
    moveTo(control(preview, "Close")->mapToGlobal(QPoint(2, 2)));
    settle();
    EXPECT_TRUE(lightFace(next));
    EXPECT_EQ(faceColour(previous), faceColour(control(preview, "Zoom In"))) << "Previous looks enabled";
    click(control(preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(preview));
    exitProgram();
}

// The browse's columns fit its list: no scroll bar under it at the smallest default font, nor at 200 %,
// nor in a browse made small, and the last column (the date) shows whole.
class ListFit : public DesktopUser
{
protected:
    QAbstractItemView* startWithAnEntry()
    {
        seedEntries({{"Acme", "Rockets", "", "", "", 0, false, 81234}});
        startProgram();
        QAbstractItemView* list = listIn(waitForWindow(Browse));
        if (list) {
            EXPECT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Acme"}; }, "Acme is listed"));
            settle();
        }
        return list;
    }

    static ::testing::AssertionResult fitsItsColumns(QAbstractItemView* list)
    {
        if (list->horizontalScrollBar()->isVisible()) {
            return ::testing::AssertionFailure()
                   << "the columns are " << list->horizontalScrollBar()->maximum() << " pixels wider than the list";
        }
        const QModelIndex date = list->model()->index(0, list->model()->columnCount() - 1);
        QStyleOptionViewItem option;
        option.font = list->font();
        const QRect cell = list->visualRect(date);
        const int needed = list->itemDelegate()->sizeHint(option, date).width();
        if (date.data().toString().trimmed().isEmpty() || cell.width() < needed ||
            cell.right() >= list->viewport()->width()) {
            return ::testing::AssertionFailure()
                   << "the date \"" << date.data().toString().trimmed().toStdString() << "\" needs " << needed
                   << " pixels; it has " << cell.width() << ", up to " << cell.right() << " in a list "
                   << list->viewport()->width() << " wide";
        }
        return ::testing::AssertionSuccess();
    }

    void expectNoScrollBarUnderTheList()
    {
        QAbstractItemView* list = startWithAnEntry();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(fitsItsColumns(list));
        settle();
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
    }
};

TEST_F(ListFit, AtFontSizeSevenTheBrowsesColumnsFitItsList)
{
    writeIni("Glyphora", "FontSize", "7");
    expectNoScrollBarUnderTheList();
}

using DoubleScaleListFit = ListFit;

TEST_F(DoubleScaleListFit, At200PercentTheBrowsesColumnsFitItsList)
{
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2) {
        GTEST_SKIP() << "runs alone at 200 % (--gtest_filter=DoubleScale*), as ctest runs it";
    }
    expectNoScrollBarUnderTheList();
}

// Made small by its corner, the browse still shows the date whole; made large again, its columns are as
// wide as they were.
TEST_F(ListFit, ABrowseMadeSmallShowsItsDatesWholeAndMadeLargeAgainItsColumnsAsBefore)
{
    QAbstractItemView* list = startWithAnEntry();
    ASSERT_NE(list, nullptr);
    QWidget* browse = findWindow(Browse);
    auto* table = qobject_cast<QTableView*>(list);
    ASSERT_NE(table, nullptr);
    const int firstWidth = table->columnWidth(0);
    const int designedWidth = browse->width();
    auto corner = [&] { return browse->mapToGlobal(QPoint(browse->width() - 2, browse->height() - 2)); };
    drag(corner(), corner() - QPoint(designedWidth / 2, 0)); // it stops where its controls still fit
    ASSERT_TRUE(waitFor([&] { return table->columnWidth(0) < firstWidth; }, "the first column gives up room"));
    settle();
    EXPECT_TRUE(fitsItsColumns(list));
    drag(corner(), corner() + QPoint(designedWidth - browse->width(), 0));
    EXPECT_TRUE(waitFor([&] { return table->columnWidth(0) == firstWidth; }, "the first column is as wide as before"));
    EXPECT_TRUE(fitsItsColumns(list));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}
