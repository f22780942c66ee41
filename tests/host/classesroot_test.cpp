/*
 * Checks the answers that a registry-style lookup of classes-root keys gets from the desktop's
 * default applications, on a FakeDesktop whose files each test writes. The fixture installs three
 * programs and a mimeapps.list. query() asks queryClassesRoot through a fresh DefaultApplications,
 * so every question sees the files as they are at that moment. A file extension key answers a
 * desktop id, and a key of the form "<id or scheme>\shell\open\command" answers that program's
 * Exec line. A miss gives RegistryNotFound with an empty value.
 */
#include "host/fakedesktop.h"
#include "host/printers.h"
#include "platform/host/classesroot.h"
#include "platform/host/defaultapplications.h"
#include "platform/host/desktophost.h"

#include <gtest/gtest.h>

namespace {

// A desktop with a browser, a mail program and a text editor; the user's list names the browser
// for web pages after a program that is not installed.
class ClassesRoot : public testing::Test
{
protected:
    void SetUp() override
    {
        // The browser declares text/html and http, and the editor declares text/plain; the .txt,
        // .c and http lookups below depend on these declarations and not on the list.
        desktop.addApplication("browser.desktop", "browser --new-window %u", "text/html;x-scheme-handler/http;");
        // The \s in this Exec line is the desktop-entry escape for a space, so the command lookup
        // answers "mailer --compose %u".
        desktop.addApplication("mailer.desktop", "mailer\\s--compose %u");
        desktop.addApplication("editor.desktop", "editor %F", "text/plain;");
        // gone.desktop is listed first but has no entry, so text/html falls through to
        // browser.desktop. The added editor association is only used once the browser is gone, as
        // the user-choices test shows.
        desktop.write("home/.config/mimeapps.list", "[Added Associations]\n"
                                                    "text/html=editor.desktop;\n"
                                                    "[Default Applications]\n"
                                                    "text/html=gone.desktop;browser.desktop;\n"
                                                    "x-scheme-handler/mailto=mailer.desktop\n");
    }

    RegistryAnswer query(const QString& key, int bufferSize = 200) const
    {
        return queryClassesRoot(key, bufferSize, DefaultApplications());
    }

    FakeDesktop desktop;
};

TEST_F(ClassesRoot, AnswersTheLookupsOfWebMailAndExtensionsFromTheDefaultApplications)
{
    // Key matching ignores case, as .HTML and MAILTO\Shell\Open\Command show. A bare desktop id,
    // an empty key and a key with an empty first part all find nothing.
    const std::pair<const char*, RegistryAnswer> cases[] = {
        {".htm", {0, "browser.desktop"}},
        {".HTML", {0, "browser.desktop"}},
        {"browser.desktop\\shell\\open\\command", {0, "browser --new-window %u"}},
        {"mailto\\shell\\open\\command", {0, "mailer --compose %u"}},
        {"MAILTO\\Shell\\Open\\Command", {0, "mailer --compose %u"}},
        {"http\\shell\\open\\command", {0, "browser --new-window %u"}}, // a declared scheme, no list entry
        {".txt", {0, "editor.desktop"}},                                // declared by the program only
        {".c", {0, "editor.desktop"}},                                  // C source is a kind of text/plain
        {"htmfile\\shell\\open\\command", {RegistryNotFound, ""}},
        {"htm_auto_file\\shell\\open\\command", {RegistryNotFound, ""}},
        {"gone.desktop\\shell\\open\\command", {RegistryNotFound, ""}},
        {"ftp\\shell\\open\\command", {RegistryNotFound, ""}},
        {".gz", {RegistryNotFound, ""}},
        {".nosuchextension", {RegistryNotFound, ""}},
        {"", {RegistryNotFound, ""}},
        {"\\shell\\open\\command", {RegistryNotFound, ""}},
        {"browser.desktop", {RegistryNotFound, ""}},
    };
    for (const auto& [key, answer] : cases) {
        EXPECT_EQ(query(key), answer) << key;
    }
}

// A value is only returned when it is shorter than the buffer. 199 characters fit in 200, but 200
// characters give RegistryMoreData with no value, and the same 199 characters fail in a buffer of
// 50.
TEST_F(ClassesRoot, AValueThatDoesNotFitTheBufferIsAnError)
{
    desktop.addApplication("long.desktop", QString(199, 'x'));
    desktop.addApplication("longer.desktop", QString(200, 'x'));
    EXPECT_EQ(query("long.desktop\\shell\\open\\command").value.size(), 199);
    EXPECT_EQ(query("longer.desktop\\shell\\open\\command"), (RegistryAnswer{RegistryMoreData, ""}));
    EXPECT_EQ(query("long.desktop\\shell\\open\\command", 50).error, RegistryMoreData);
}

TEST_F(ClassesRoot, TheUsersOwnChoicesComeFirst)
{
    // The user's copy of a program hides the system's, a hidden copy removes it.
    desktop.write("home/.local/share/applications/mailer.desktop", "[Desktop Entry]\nExec=my-mailer %u\n");
    // With the browser's entry hidden, .htm below answers the added association, editor.desktop.
    desktop.write("home/.local/share/applications/browser.desktop", "[Desktop Entry]\nExec=b\nHidden=true\n");
    // A desktop's own list comes before the general one.
    desktop.setEnvironment("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // XDG_CURRENT_DESKTOP "ubuntu:GNOME" brings gnome-mimeapps.list into play, so text/plain goes
    // to mailer.desktop over the editor's own declaration.
    desktop.write("home/.config/gnome-mimeapps.list", "[Default Applications]\ntext/plain=mailer.desktop\n");

    // The user's copy in the data home replaces the system entry, so its Exec line is the answer.
    EXPECT_EQ(query("mailto\\shell\\open\\command"), (RegistryAnswer{0, "my-mailer %u"}));
    EXPECT_EQ(query(".htm"), (RegistryAnswer{0, "editor.desktop"})); // the added association is left
    EXPECT_EQ(query(".txt"), (RegistryAnswer{0, "mailer.desktop"}));
}

TEST_F(ClassesRoot, TheDesktopHostReadsTheDesktopAsItIsAtEachQuestion)
{
    // One host serves both questions, and the second sees the rewritten list, so nothing is cached
    // between calls.
    DesktopHost host;
    EXPECT_EQ(host.queryClassesRoot(".txt"), (RegistryAnswer{0, "editor.desktop"}));
    desktop.write("home/.config/mimeapps.list", "[Default Applications]\ntext/plain=browser.desktop\n");
    EXPECT_EQ(host.queryClassesRoot(".txt"), (RegistryAnswer{0, "browser.desktop"}));
}

} // namespace
