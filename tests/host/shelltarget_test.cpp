/*
 * Tests resolveShellTarget, which turns what the program hands the shell into a URL or a shell
 * error code. It runs against a fake desktop that holds installed applications and files. The
 * fixture registers handlers for http, https, mailto and text/plain, then writes one text file and
 * one file of no known type. DesktopHost is then checked to return the same error codes from
 * openWithDesktop.
 */
#include "host/fakedesktop.h"
#include "host/printers.h"
#include "platform/host/defaultapplications.h"
#include "platform/host/desktophost.h"
#include "platform/host/shelltarget.h"

#include <gtest/gtest.h>

namespace {

class ShellTargets : public testing::Test
{
protected:
    void SetUp() override
    {
        desktop.addApplication("browser.desktop", "browser %u", "x-scheme-handler/http;x-scheme-handler/https;");
        desktop.addApplication("mailer.desktop", "mailer %u", "x-scheme-handler/mailto;");
        desktop.addApplication("editor.desktop", "editor %F", "text/plain;");
        notes = desktop.write("docs/notes.txt", "some notes\n");
        // Raw bytes under an unregistered extension give a file that exists but has no
        // application, for the ShellNoAssociation case.
        desktop.write("docs/blob.unknownkind", QByteArray("\x00\x01\x02\xff\xfe", 5));
    }

    ShellTarget resolve(const QString& target) const { return resolveShellTarget(target, DefaultApplications()); }

    FakeDesktop desktop;
    QString notes;
};

TEST_F(ShellTargets, WebAndMailAddressesGoToTheirProgramsAndFilesOpenByType)
{
    const std::pair<QString, QString> cases[] = {
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"www.example.org", "http://www.example.org"},
        {"WWW.Example.org", "http://www.example.org"},
        {"mailto:someone@example.org?subject=Hi there", "mailto:someone@example.org?subject=Hi%20there"},
        {notes, "file://" + notes},
        {"file://" + notes, "file://" + notes},
        {"  " + notes + "  ", "file://" + notes},
    };
    for (const auto& [target, url] : cases) {
        const ShellTarget resolved = resolve(target);
        EXPECT_EQ(resolved.error, 0) << target.toStdString();
        EXPECT_EQ(resolved.url.toString(QUrl::FullyEncoded), url) << target.toStdString();
    }
}

TEST_F(ShellTargets, WhatTheShellWouldRefuseGetsItsErrorCode)
{
    // A missing file in an existing folder gives ShellFileNotFound, while a missing folder gives
    // ShellPathNotFound. Blank input counts as a missing file. Schemes with no registered handler,
    // such as ftp and gopher, give ShellNoAssociation.
    const std::pair<QString, int> cases[] = {
        {desktop.root() + "/docs/missing.txt", ShellFileNotFound},
        {desktop.root() + "/nofolder/missing.txt", ShellPathNotFound},
        {"file://" + desktop.root() + "/docs/missing.txt", ShellFileNotFound},
        {"C:\\WINDOWS\\notepad.exe", ShellFileNotFound}, // no drive letters: a name in the working folder
        {"", ShellFileNotFound},
        {"   ", ShellFileNotFound},
        {desktop.root() + "/docs/blob.unknownkind", ShellNoAssociation},
        {"gopher://example.org", ShellNoAssociation},
        {"ftp://example.org", ShellNoAssociation},
    };
    for (const auto& [target, error] : cases) {
        EXPECT_EQ(resolve(target).error, error) << target.toStdString();
    }
}

// The checks come before any launch, so a failure is answered without starting anything.
TEST_F(ShellTargets, TheDesktopHostAnswersAMissingFileWithoutStartingAProgram)
{
    DesktopHost host;
    EXPECT_EQ(host.openWithDesktop(desktop.root() + "/docs/missing.txt"), ShellFileNotFound);
    EXPECT_EQ(host.openWithDesktop(desktop.root() + "/nofolder/missing.txt"), ShellPathNotFound);
    EXPECT_EQ(host.openWithDesktop(desktop.root() + "/docs/blob.unknownkind"), ShellNoAssociation);
}

} // namespace
