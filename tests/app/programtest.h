#pragma once
// The fixture of a test that runs the real ProgramMain: a temporary working directory, a recording
// host, a profile of its own and the program's hooks. A test's fixture puts its own procedure in
// MainProcedure; the program's own Main comes back at the end.

#include "app/programmain.h"
#include "platform/host/host.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/runtimehooks.h"
#include "support/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_main = MainProcedure;
        ASSERT_TRUE(m_dir.isValid());
        SetProfileFileForTesting(m_dir.filePath("profile.ini"));
        SetHost(&m_host);
        RuntimeHooks::clear();
        RegisterProgramHooks();
    }
    void TearDown() override
    {
        RuntimeHooks::clear();
        MainProcedure = m_main;
        SetHost(nullptr);
        SetProfileFileForTesting(QString());
    }

    // An entry of the program's own INI file, "(missing)" when it has none.
    QString ini(const QString& section, const QString& entry) const
    {
        return ReadIniString(section, entry, QStringLiteral("(missing)"), m_dir.filePath("password.INI"));
    }
    void writeIni(const QString& section, const QString& entry, const QString& value)
    {
        WriteIniString(section, entry, value, m_dir.filePath("password.INI"));
    }

    TemporaryWorkingDirectory m_dir;
    RecordingHost m_host;

private:
    void (*m_main)() = nullptr;
};
