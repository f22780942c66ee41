#pragma once
// A program run for the frame's tests: the real ProgramMain with its hooks, in a temporary working
// directory, with a recording host and its own profile, and the test's body in place of Main.

#include "app/programmain.h"
#include "platform/host/host.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/virtualuser.h"
#include "support/temporaryworkingdirectory.h"

#include <functional>
#include <gtest/gtest.h>

inline std::function<void()> frameTestBody;

class FrameProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetProfileFileForTesting(m_dir.filePath("profile.ini"));
        SetHost(&m_host);
        RuntimeHooks::clear();
        RegisterProgramHooks();
        m_main = MainProcedure;
        MainProcedure = [] { frameTestBody(); };
    }
    void TearDown() override
    {
        MainProcedure = m_main;
        frameTestBody = {};
        RuntimeHooks::clear();
        SetHost(nullptr);
        SetProfileFileForTesting(QString());
    }

    // The program with body as its Main.
    VirtualUser start(std::function<void()> body)
    {
        frameTestBody = std::move(body);
        return VirtualUser::start(ProgramMain);
    }
    QString ini(const QString& section, const QString& entry) const
    {
        return ReadIniString(section, entry, QStringLiteral("(missing)"), m_dir.filePath("password.INI"));
    }
    void writeIni(const QString& section, const QString& entry, const QString& value)
    {
        WriteIniString(section, entry, value, m_dir.filePath("password.INI"));
    }

private:
    TemporaryWorkingDirectory m_dir;
    RecordingHost m_host;
    void (*m_main)() = nullptr;
};
