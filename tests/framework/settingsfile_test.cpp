/*
 * Tests SettingsFile against an INI file in a temporary working directory, writing entries with
 * WriteIniString and checking them with ReadIniString. Init calls the overridable LoadPreserved,
 * Fetch answers blank for a missing section or entry, and FetchInto changes its variable only when
 * the entry exists. Update writes an entry, adds its section once to the Sectors entry of the
 * __Dont_Touch_Me__ section, and writes nothing more after Kill. UpdateWindow saves a window's
 * position, size and maximized state; FetchWindow puts them back, restores the size only when the
 * window may be resized, and raises a saved width below the window's minimum.
 */
#include "platform/framework/settingsfile.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowoperations.h"
#include "support/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

namespace {

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString ini() const { return m_dir.filePath("settings.INI"); }

    TemporaryWorkingDirectory m_dir;
};

class CountingSettings : public SettingsFile
{
public:
    // Init calls this, so loaded changes from "not called" to whatever Fetch finds.
    void LoadPreserved() override { loaded = Fetch("Keep", "Value"); }
    QString loaded = "not called";
};

TEST_F(SettingsFileTest, InitLoadsWhatIsPreservedAndFetchAnswersBlankForWhatIsMissing)
{
    WriteIniString("Keep", "Value", "kept", ini());
    CountingSettings settings;
    // The relative name reaches the same file as ini(), because the temporary directory is the
    // working directory; loaded coming back as "kept" shows this.
    settings.Init(".\\settings.INI");
    EXPECT_EQ(settings.loaded, "kept");
    EXPECT_EQ(settings.Fetch("Keep", "Other"), "");
    EXPECT_EQ(settings.Fetch("Nowhere", "Value"), "");
}

TEST_F(SettingsFileTest, FetchIntoLeavesTheVariableAloneWhenTheEntryIsMissing)
{
    WriteIniString("Glyphora", "FontName", "Tahoma", ini());
    WriteIniString("Glyphora", "FontSize", "abc", ini());
    SettingsFile settings;
    settings.Init(ini());
    FixedText<31> name = "Verdana";
    LONG size = 10, color = -1;
    settings.FetchInto("Glyphora", "FontName", name);
    settings.FetchInto("Glyphora", "FontSize", size);
    settings.FetchInto("Glyphora", "FontColor", color);
    EXPECT_EQ(name, "Tahoma");
    // An entry that exists but holds no number still sets the variable, to 0, unlike the missing
    // FontColor, which keeps its -1.
    EXPECT_EQ(size, 0) << "present but no number";
    EXPECT_EQ(color, -1);
}

TEST_F(SettingsFileTest, UpdateWritesTheEntryAndListsItsSectionOnce)
{
    SettingsFile settings;
    settings.Init(ini());
    settings.Update("Preserved", "Glo:PwLen", "12");
    settings.Update("Preserved", "Glo:backupname", "/b  ");
    settings.Update("Main", "XPos", "3");
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "", ini()), "12");
    // Preserved was updated twice and Main once, and each is listed once, in the order it was
    // first updated.
    EXPECT_EQ(ReadIniString("__Dont_Touch_Me__", "Sectors", "", ini()), "Preserved,Main");
    settings.Kill();
    settings.Update("Preserved", "Glo:PwLen", "99");
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "", ini()), "12") << "killed: writes go nowhere";
}

struct Placement
{
    QString x, y, width, height, maximized;
};

TEST_F(SettingsFileTest, AWindowsPlaceComesBackAndItsSizeOnlyWhenItIsResizable)
{
    const QString file = ini();
    Placement resizable, fixed, raised;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition;
        definition.name = "Probe";
        definition.caption = "Probe";
        definition.x = 10;
        definition.y = 20;
        definition.width = 200;
        definition.height = 100;
        definition.defaultPosition = false;
        SettingsFile settings;
        settings.Init(file);

        Window first = BuildWindow(definition);
        SetProperty(0, Prop::Xpos, 40LL);
        SetProperty(0, Prop::Ypos, 50LL);
        SetProperty(0, Prop::Width, 300LL);
        SetProperty(0, Prop::Height, 150LL);
        SetProperty(0, Prop::Maximized, 1LL);
        // Saves what the window shows now, the changed 40, 50, 300 x 150 and maximized, not the
        // 10, 20, 200 x 100 of the definition.
        settings.UpdateWindow("Probe", first);
        DisposeWindowObject(first);

        // Each restore builds a fresh window from the same definition, sets its minimum width and
        // then applies the saved placement; the window's properties are read before it is
        // disposed.
        const auto restore = [&](bool canResize, Placement& seen, int minimumWidth = 0) {
            Window again = BuildWindow(definition);
            SetProperty(0, Prop::MinWidth, (long long)minimumWidth);
            settings.FetchWindow("Probe", again, canResize);
            seen = {GetProperty(0, Prop::Xpos), GetProperty(0, Prop::Ypos), GetProperty(0, Prop::Width),
                    GetProperty(0, Prop::Height), GetProperty(0, Prop::Maximized)};
            DisposeWindowObject(again);
        };
        restore(true, resizable);
        restore(false, fixed);
        // The minimum of 350 is above the saved width of 300, so the width comes back as 350 while
        // the height stays the saved 150.
        restore(true, raised, 350);
    });
    ASSERT_EQ(user.exitCode(), 0);
    EXPECT_EQ(resizable.x, "40");
    EXPECT_EQ(resizable.y, "50");
    EXPECT_EQ(resizable.width, "300");
    EXPECT_EQ(resizable.height, "150");
    EXPECT_EQ(resizable.maximized, "1");
    EXPECT_EQ(fixed.x, "40");
    EXPECT_EQ(fixed.width, "200");
    EXPECT_EQ(fixed.height, "100");
    EXPECT_EQ(raised.width, "350") << "a saved size below the minimum is raised to it";
    EXPECT_EQ(raised.height, "150");
    // UpdateWindow also writes a Minimize entry, 0 for this window.
    EXPECT_EQ(ReadIniString("Probe", "Minimize", "", file), "0");
}

} // namespace
