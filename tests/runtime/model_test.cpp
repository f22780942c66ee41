// The window model: properties, run-time controls, field order and window units.

#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "runtimetesting.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace runtimetesting;

namespace {

// Runs the steps as the program's main procedure, with a window built from the definition.
void withWindow(const WindowDefinition& definition, const std::function<void(Window&)>& steps)
{
    // The steps call GetProperty and SetProperty without naming a window; they act on the window
    // built here, which is disposed once the steps end.
    RunProgram([&] {
        Window window = BuildWindow(definition);
        steps(window);
        DisposeWindowObject(window);
    });
}

// Controls 1 to 3 are a prompt, an entry bound to ?PAS:COMPANY with picture @s40, and a button
// whose true flag makes it the default.
const WindowDefinition form =
    window("Form", {control(1, PromptControl, "&Company:"), entry(2, "?PAS:COMPANY", "@s40"), button(3, "OK", true)});

TEST(Model, AMissingControlReadsEmptyAndIgnoresWrites)
{
    withWindow(form, [](Window& window) {
        // Writes to control 99, which the window lacks, are dropped; no control is created.
        SetProperty(99, Prop::Text, "ghost");
        SetProperty(99, Prop::Hide, 1);
        EXPECT_EQ(GetProperty(99, Prop::Text), "");
        // A missing control reads empty for every property, its type included.
        EXPECT_EQ(GetProperty(99, Prop::Type), "");
        EXPECT_FALSE(window.model().hasControl(99));
        EXPECT_EQ(GetProperty(2, Prop::Type), "8"); // numbers are decimal text
        EXPECT_EQ(GetProperty(3, Prop::Default), "1");
    });
}

TEST(Model, CreateControlRefusesANumberInUseAndTakesThePlaceOfItsButton)
{
    withWindow(form, [](Window&) {
        // SetControlPosition takes x, y, width and height, as the reads of 100 and 40 below show.
        SetControlPosition(3, 100, 80, 40, 14);
        // CreateControl returns 0 for a number already in use and leaves that control's type as it
        // was.
        EXPECT_EQ(CreateControl(2, ImageControl), 0);
        EXPECT_EQ(GetProperty(2, Prop::Type), "8");
        // The last argument names control 3. The new control takes that button's position and size
        // and comes before it in field order.
        EXPECT_EQ(CreateControl(1003, ImageControl, 0, 3), 1003);
        EXPECT_EQ(GetProperty(1003, Prop::Xpos), "100");
        EXPECT_EQ(GetProperty(1003, Prop::Width), "40");
        // It comes before the button in field order: 1, 2, 1003, 3.
        EXPECT_EQ(GetProperty(0, Prop::NextField, 2), "1003");
        EXPECT_EQ(GetProperty(0, Prop::NextField, 1003), "3");
    });
}

TEST(Model, NextFieldWalksTheFieldOrder)
{
    withWindow(form, [](Window&) {
        QStringList walk;
        // Asking for the field after 0 gives the first field; a reply of 0 ends the walk.
        for (int c = GetProperty(0, Prop::NextField, 0).toInt(); c != 0;
             c = GetProperty(0, Prop::NextField, c).toInt()) {
            walk << QString::number(c);
        }
        EXPECT_EQ(walk, QStringList({"1", "2", "3"}));
    });
}

TEST(Model, AlertSlotsFillInOrderAndHoldAKeyOnce)
{
    withWindow(form, [](Window&) {
        // Alert keys read back as decimal text, so 0x2DE reads "734" and 0x7B reads "123". The
        // repeated 0x2DE takes no second slot.
        SetProperty(2, Prop::Alrt, 0x2DE);
        SetProperty(2, Prop::Alrt, 0x7B);
        SetProperty(2, Prop::Alrt, 0x2DE);
        EXPECT_EQ(GetProperty(2, Prop::Alrt, 1), "734");
        EXPECT_EQ(GetProperty(2, Prop::Alrt, 2), "123");
        EXPECT_EQ(GetProperty(2, Prop::Alrt, 3), "");
        // Slots are numbered from 1; writing "0" into slot 1 empties it.
        SetProperty(2, Prop::Alrt, 1, "0");
        SetProperty(2, Prop::Alrt, 0x70);
        // The next key fills the emptied slot 1 rather than slot 3.
        EXPECT_EQ(GetProperty(2, Prop::Alrt, 1), "112"); // an emptied slot is reused
    });
}

// Positions read in dialog units of the window's font, or in pixels while 0x7C1E is 1.
TEST(Model, PositionsAreInTheWindowsUnitsUnlessSwitchedToPixels)
{
    WindowDefinition definition = form;
    definition.font.name = "DejaVu Sans";
    definition.font.size = 10;
    // controls[1] is the entry, control 2; a known font and geometry make the unit sizes
    // computable.
    definition.controls[1].x = 40;
    definition.controls[1].width = 80;
    definition.controls[1].y = 16;
    definition.controls[1].height = 12;
    withWindow(definition, [](Window& window) {
        const QFontMetrics metrics(window.model().font());
        // One horizontal unit is a quarter of the average character width and one vertical unit is
        // an eighth of the line height; positions are rounded to whole numbers when read.
        const double unitX = metrics.averageCharWidth() / 4.0;
        const double unitY = metrics.height() / 8.0;
        EXPECT_EQ(GetProperty(2, Prop::Xpos), "40");
        SetProperty(0, Prop::Pixels, 1);
        EXPECT_EQ(GetProperty(2, Prop::Xpos).toInt(), qRound(40 * unitX));
        // geometry is always in pixels, whatever the Pixels setting.
        EXPECT_EQ(window.model().geometry(2).x(), qRound(40 * unitX));
        EXPECT_EQ(GetProperty(2, Prop::Height).toInt(), qRound(12 * unitY));
        // A width written in pixels reads back in units as the rounded value of 300 / unitX once
        // Pixels is off.
        SetProperty(2, Prop::Width, 300);
        SetProperty(0, Prop::Pixels, 0);
        EXPECT_EQ(GetProperty(2, Prop::Width).toInt(), qRound(300 / unitX));
        // A bigger window font makes the same pixels fewer units: the layout does not move by itself.
        SetProperty(0, Prop::FontSize, 20);
        EXPECT_LT(GetProperty(2, Prop::Xpos).toInt(), 40);
        // For this window the client height reads the same as its height.
        EXPECT_EQ(GetProperty(0, Prop::ClientHeight), GetProperty(0, Prop::Height));
    });
}

TEST(Model, ControlFontsReadBackAllFiveAttributes)
{
    withWindow(form, [](Window&) {
        // Arguments are name, size, color, style and charset. The charset keeps only its low byte,
        // so 0x100 + 2 reads back as 2.
        SetControlFont(1, "Tahoma", 10, 0xFF, 700 + 0x2000, 0x100 + 2);
        QString name;
        int size = 0, color = 0, style = 0, charset = 0;
        GetControlFont(1, name, size, color, style, charset);
        EXPECT_EQ(name, "Tahoma");
        EXPECT_EQ(size, 10);
        EXPECT_EQ(color, 0xFF);
        EXPECT_EQ(style, 700 + 0x2000);
        EXPECT_EQ(charset, 2); // passed as a byte
        // Control 2 has no font of its own; only color and style are checked, and both read -1.
        GetControlFont(2, name, size, color, style, charset);
        EXPECT_EQ(color, -1); // none of its own
        EXPECT_EQ(style, -1);
    });
}

TEST(Model, EnableAndDisableCoverRangesOfMenuItems)
{
    WindowDefinition frame = window("Frame",
                                    {control(-1, MenuControl, "&File"), control(-4, ItemControl, "&View"),
                                     control(-10, ItemControl, "&Report"), control(-12, ItemControl, "&Setup")},
                                    WindowForm::Frame);
    withWindow(frame, [](Window&) {
        // The range covers every item numbered from -12 to -4, both ends included, so -10 is
        // disabled and menu -1 is not.
        DisableControls(-12, -4);
        EXPECT_EQ(GetProperty(-4, Prop::Disable), "1");
        EXPECT_EQ(GetProperty(-10, Prop::Disable), "1");
        EXPECT_EQ(GetProperty(-1, Prop::Disable), "");
        // With one number, EnableControls enables just that item and leaves -12 disabled.
        EnableControls(-10);
        EXPECT_EQ(GetProperty(-10, Prop::Disable), "");
        EXPECT_EQ(GetProperty(-12, Prop::Disable), "1");
    });
}

} // namespace

TEST(Model, EachColumnOfAListKeepsItsPartOfTheFormat)
{
    ControlDefinition list = control(1, ListControl);
    // The list format holds one piece per column, read back by 1-based column number.
    list.format = "134L|M~Company~@s40@44L(1)|M~Date~L(0)@D2<50B@#4#";
    withWindow(window("Browse", {list}), [](Window&) {
        EXPECT_EQ(GetProperty(1, Prop::ColumnFormat, 1), "134L|M~Company~@s40@");
        EXPECT_EQ(GetProperty(1, Prop::ColumnFormat, 2), "44L(1)|M~Date~L(0)@D2<50B@#4#");
        EXPECT_EQ(GetProperty(1, Prop::ColumnFormat, 3), "");
        // Setting Prop::Format replaces every column's piece at once.
        SetProperty(1, Prop::Format, "60R@n5@");
        EXPECT_EQ(GetProperty(1, Prop::ColumnFormat, 1), "60R@n5@");
        EXPECT_EQ(GetProperty(1, Prop::ColumnFormat, 2), "") << "a column the new format lacks";
    });
}
