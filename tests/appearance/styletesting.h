#pragma once
// What the styling engine's tests share: a temporary folder with its own profile, a recording host,
// the program's path inside the folder, style files written by the test, and windows built from the
// program's definitions on a runtime thread.

#include "appearance/applicationmanifest.h"
#include "appearance/styleengine.h"
#include "platform/host/host.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowoperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class StyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_workingDirectory = QDir::currentPath();
        SetProfileFileForTesting(m_dir.filePath("profile.ini"));
        SetHost(&m_host);
        SetCommandLine(QStringList{programPath()});
        ApplicationManifest::SetProgramPathForTesting(programPath());
    }
    void TearDown() override
    {
        SetCommandLine(QStringList{});
        ApplicationManifest::SetProgramPathForTesting(QString());
        SetHost(nullptr);
        SetProfileFileForTesting(QString());
        QDir::setCurrent(m_workingDirectory); // a test may have worked in its folder
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString programPath() const { return path("prog"); }
    RecordingHost& host() { return m_host; }

    void writeProfile(const QString& section, const QString& entry, const QString& value)
    {
        WriteIniString(section, entry, value, QString());
    }
    // Writes the style file (creating its folder) and answers its path.
    QString writeStyleFile(const QString& name, const QByteArray& content)
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return file;
    }
    // An engine loaded from the content as set `set`, at depth taken from the set's number.
    StyleEngine loadedStyle(const QByteArray& content, const QString& set = QStringLiteral("Basic3"))
    {
        StyleEngine style;
        style.ININAME = writeStyleFile(QStringLiteral("theme/theme.ini"), content);
        style.GRAPHICSPATH = path("theme/");
        style.COLORDEPTH = NumberFromText(set.mid(5));
        style.LoadStyle(set);
        return style;
    }

private:
    QTemporaryDir m_dir;
    QString m_workingDirectory;
    RecordingHost m_host;
};

// Runs f on a runtime thread of its own, with the named window open as the thread's target.
inline void onWindow(const char* name, const std::function<void()>& f)
{
    VirtualUser user = VirtualUser::startThread([&] {
        Window window = BuildWindow(WindowDefinitionNamed(QString::fromUtf8(name)));
        OpenWindowObject(window);
        f();
        DisposeWindowObject(window);
    });
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

inline LONG number(int control, int property, int index = 0)
{
    return NumberFromText(GetProperty(control, property, index));
}
