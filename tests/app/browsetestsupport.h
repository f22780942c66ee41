#pragma once
// A program run for the browse and form tests: a temporary working directory whose data file holds
// the given entries, and a main procedure that opens browses on their own threads and waits for them.

#include "app/browsepassword.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "data/usernamesrecord.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/window.h"
#include "programtest.h"
#include "seedentry.h"
#include "windows/browsepassword_ui.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

inline const QString BrowseCaption = QStringLiteral("Browse the Password File");

// Every open browse window, oldest first.
inline std::vector<VirtualWindow> openBrowses()
{
    std::vector<VirtualWindow> found;
    for (const Window& window : Window::all()) {
        VirtualWindow candidate(window.id(), VirtualUser::defaultTimeout);
        if (candidate.isOpen() && candidate.caption() == BrowseCaption) {
            found.push_back(candidate);
        }
    }
    return found;
}

class BrowseProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetTodayForTesting(QDate(2026, 3, 14));
        RegisterBrowsePasswordHooks();
        MainProcedure = runBrowses;
        seeds().clear();
        browseCount() = 1;
    }
    void TearDown() override
    {
        SetTodayForTesting(QDate());
        ProgramTest::TearDown();
    }

    // Starts the program with the entries stored (record ids 1, 2, ... in this order) and the
    // browses open.
    VirtualUser start(std::vector<SeedEntry> entries, int browses = 1)
    {
        seeds() = std::move(entries);
        browseCount() = browses;
        VirtualUser user = VirtualUser::start(ProgramMain);
        user.waitIdle();
        return user;
    }

    static std::vector<VirtualWindow> browses() { return openBrowses(); }

    static QStringList column(const VirtualWindow& browse, int column)
    {
        QStringList texts;
        for (const QStringList& row : browse.rows(BrowsePassword_ui::BROWSE_1)) {
            texts << row.value(column - 1);
        }
        return texts;
    }

    static int selectedRow(const VirtualWindow& browse)
    {
        return browse.property(BrowsePassword_ui::BROWSE_1, Prop::Selected).toInt();
    }

    // Types the text into the locator (the list has the focus).
    static void typeInLocator(VirtualWindow& browse, const QString& text)
    {
        browse.focus(BrowsePassword_ui::BROWSE_1);
        browse.typeKeys(text);
    }

    static void closeAll(VirtualUser& user)
    {
        for (VirtualWindow& browse : browses()) {
            browse.close();
        }
        EXPECT_EQ(user.exitCode(), 0);
    }

private:
    static std::vector<SeedEntry>& seeds()
    {
        static std::vector<SeedEntry> entries;
        return entries;
    }
    static int& browseCount()
    {
        static int count = 1;
        return count;
    }

    static void runBrowses()
    {
        storeSeedEntries(seeds());
        std::vector<int> threads;
        for (int i = 0; i < browseCount(); ++i) {
            threads.push_back(StartThread(BrowsePassword));
        }
        for (int thread : threads) {
            WaitForThread(thread);
        }
    }
};
