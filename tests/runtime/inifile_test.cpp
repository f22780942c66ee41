/*
 * Tests ReadIniString and WriteIniString against real files in a per-test WorkingDirectory. It
 * covers parsing rules, a cache that notices changes on disk, rewrites that change only one line,
 * file modes, the default profile location, refused writes, damaged bytes, concurrent writers and
 * random content. Before each test the fixture points the profile file into the test folder and
 * clears it afterwards, so an empty or blank file name reads and writes config/profile.ini there.
 * Writes report no failure, so each check reads the file's bytes or reads the value back.
 */
#include "platform/runtime/inifile.h"
#include "runtime/fixtures/workingdirectory.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Odd spacing, both comment styles, a duplicate section in another case, entries before any
// section, CRLF line ends and no final line end.
const QByteArray oddIni = "; written by hand\r\n"
                          "loose=before any section\r\n"
                          "[Preserved]\r\n"
                          "  Glo:backupname =   /home/me/backups   \r\n"
                          "Glo:PwLen=12\r\n"
                          ";Commented=yes\r\n"
                          "#Hashed=yes\r\n"
                          "\r\n"
                          "[ Glyphora ]\r\n"
                          "FontName= Tahoma\r\n"
                          "FontSize=\t10\t\r\n"
                          "Empty=\r\n"
                          "\r\n"
                          "[preserved]\r\n"
                          "Glo:PwLen=99\r\n"
                          "Second=only in the duplicate\r\n"
                          "[password]\r\n"
                          "Theme=C:\\styles\\myblue\\myblue.Ini";

// Returning "<missing>" makes a comparison with any expected content fail visibly instead of
// matching an empty read.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function; if the open fails, it returns from this helper without
// writing.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class IniFileTest : public testing::Test
{
protected:
    void SetUp() override { SetProfileFileForTesting(dir.file("config/profile.ini")); }
    void TearDown() override { SetProfileFileForTesting(QString()); }

    // Each call overwrites the same odd.ini, so a test works with one fixture file at a time.
    QString fixture(const QByteArray& content = oddIni)
    {
        const QString path = dir.file("odd.ini");
        writeFile(path, content);
        return path;
    }

    WorkingDirectory dir;
};

struct ReadCase
{
    const char* section;
    const char* entry;
    const char* defaultValue;
    const char* expected;
};

// A file is parsed once while it stays the same file; any change on disk is read again, even one that
// keeps the size, or the size and the time.
TEST_F(IniFileTest, AChangedFileIsReadAgain)
{
    // The file is aged an hour back so that the later in-place write is sure to carry a newer
    // modification time. The two identical reads before that exercise the cached parse.
    const QString path = fixture("[Look]\nTheme=blue\n");
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    auto age = [&](const QString& file) {
        QFile aged(file);
        ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(aged.setFileTime(longAgo, QFileDevice::FileModificationTime));
    };
    age(path);
    EXPECT_EQ(ReadIniString("Look", "Theme", "", path), "blue");
    EXPECT_EQ(ReadIniString("Look", "Theme", "", path), "blue");

    writeFile(path, "[Look]\nTheme=gold\n"); // in place, same size, a new time
    EXPECT_EQ(ReadIniString("Look", "Theme", "", path), "gold");

    // Both files are aged to the same time and both contents are the same size, so only the file
    // behind the path differs. The read after the rename must not come from the cache.
    const QString replacement = dir.file("replacement.ini");
    writeFile(replacement, "[Look]\nTheme=rust\n");
    age(path);
    age(replacement);
    ASSERT_EQ(ReadIniString("Look", "Theme", "", path), "gold");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path)); // same size and time, another file
    EXPECT_EQ(ReadIniString("Look", "Theme", "", path), "rust");

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ReadIniString("Look", "Theme", "none", path), "none");
}

TEST_F(IniFileTest, ReadsByThePrivateProfileRules)
{
    const QString file = fixture();
    // The duplicate [preserved] section never adds to the first one. "Second" and its 99 stay
    // invisible, and "#Hashed" is a comment line, not an entry name.
    const ReadCase cases[] = {
        {"Preserved", "Glo:backupname", "", "/home/me/backups"},     // blanks around name and value
        {"PRESERVED", "glo:pwlen", "", "12"},                        // case ignored; first section wins
        {"Preserved", "Second", "dflt", "dflt"},                     // only in the later duplicate
        {"Preserved", "Commented", "dflt", "dflt"},                  // ";" comment
        {"Preserved", "#Hashed", "dflt", "dflt"},                    // "#" comment
        {"Glyphora   ", "FontName   ", "", "Tahoma"},                // arguments clipped; leading blank gone
        {"glyphora", "FontSize", "", "10"},                          // tabs are blanks too
        {"Glyphora", "Empty", "dflt", ""},                           // present but empty is not missing
        {"Glyphora", "Missing", "Fall back   ", "Fall back"},        // the default is clipped as well
        {"Nowhere", "Theme", "dflt", "dflt"},                        // missing section
        {"password", "theme", "", "C:\\styles\\myblue\\myblue.Ini"}, // last line without a line end
        {"", "loose", "dflt", "dflt"},                               // entries before any section
        {"Preserved", "", "dflt", "dflt"},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ReadIniString(c.section, c.entry, c.defaultValue, file), QString::fromUtf8(c.expected))
            << c.section << " / " << c.entry;
    }
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "7", dir.file("absent.ini")), "7");
    EXPECT_EQ(ReadIniString("password", "Theme", "none", QString()), "none"); // no profile yet
}

TEST_F(IniFileTest, ReadValueIsCutTo1023CharactersWithoutSplittingAPair)
{
    // A 100 KiB value reads back as its first 1023 characters.
    const QByteArray longLine = QByteArray(100 * 1024, 'x');
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // The pair line holds 1022 'a' plus a character of two UTF-16 units. Keeping 1023 units would
    // split that pair, so the whole character goes and 1022 units remain.
    const QString file = fixture("[s]\nlong=" + longLine + "\npair=" + QByteArray(1022, 'a') + face.toUtf8() + "\n");

    EXPECT_EQ(ReadIniString("s", "long", "", file), QString(1023, u'x'));
    EXPECT_EQ(ReadIniString("s", "pair", "", file), QString(1022, u'a'));
}

TEST_F(IniFileTest, WriteChangesOnlyItsOwnLineAndKeepsCrlf)
{
    const QString file = fixture();
    WriteIniString("preserved", "GLO:PWLEN", "20", file);    // existing entry, first section
    WriteIniString("Glyphora", "FontStyle", "700", file);    // new entry after the section's last one
    WriteIniString("Velmora", "ColorDepth", "3", file);      // new section after a last line without end
    WriteIniString("Preserved", "Glo:backupname", "", file); // the name keeps its spelling and spacing

    // Only the PwLen line in the first [Preserved] changes, and the duplicate's 99 stays.
    // FontStyle goes straight after "Empty=", before the blank line. The emptied value keeps the
    // name's leading blanks and the blank before "=". The new section first ends the old last line
    // with CRLF, then writes CRLF lines like the rest of the file.
    QByteArray expected = oddIni;
    expected.replace("Glo:PwLen=12", "Glo:PwLen=20");
    expected.replace("Empty=\r\n", "Empty=\r\nFontStyle=700\r\n");
    expected.replace("  Glo:backupname =   /home/me/backups   ", "  Glo:backupname =");
    expected += "\r\n[Velmora]\r\nColorDepth=3\r\n";
    EXPECT_EQ(readFile(file), expected);
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "", file), "20");
}

TEST_F(IniFileTest, WriteKeepsLeadingBlanksAndDropsTrailingOnes)
{
    // The backslash path resolves to password.INI in the test folder. A new file gets LF line
    // ends, and the value keeps its leading blank but loses its trailing ones. Reading trims the
    // leading blank as well.
    WriteIniString("Glyphora", "FontName", " Tahoma   ", ".\\password.INI");

    EXPECT_EQ(readFile(dir.file("password.INI")), "[Glyphora]\nFontName= Tahoma\n");
    EXPECT_EQ(ReadIniString("Glyphora", "FontName", "", "password.INI"), "Tahoma");
}

TEST_F(IniFileTest, FirstWriteCreatesAPrivateFileAtomically)
{
    WriteIniString("Preserved", "Glo:PwLen", "12", ".\\password.INI");

    const QString path = dir.file("password.INI");
    // Every group and other bit must be clear, while the owner can read and write.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(QFile::permissions(path) & others);
    // Other spellings of the same relative name find the same file.
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "", "./password.INI"), "12");
    EXPECT_EQ(ReadIniString("Preserved", "Glo:PwLen", "", "PASSWORD.ini"), "12");
    WriteIniString("Preserved", "Glo:backupname", "/b", "Password.ini");
    // Hidden entries are listed too, so a leftover temporary dot file would show up. The single
    // original spelling proves that the write under "Password.ini" went into the existing file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"password.INI"}); // no temporaries
    EXPECT_EQ(readFile(path), "[Preserved]\nGlo:PwLen=12\nGlo:backupname=/b\n");
}

TEST_F(IniFileTest, UnderAnOpenUmaskTheProfilesFolderAndFileAreTheOwnersAlone)
{
    SetProfileFileForTesting(dir.file("home/.config/password/profile.ini"));
    // With umask 0 nothing masks the mode, so the 0700 folders and 0600 files must come from the
    // writer itself. The profile write creates all three missing folders.
    const mode_t saved = ::umask(0);
    WriteIniString("password", "Theme", "/x/styles/myblue/myblue.ini", QString());
    WriteIniString("Preserved", "Glo:PwLen", "12", ".\\password.INI");
    ::umask(saved);
    const auto modeOf = [](const QString& path) {
        struct stat status = {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 0777;
    };
    for (const char* folder : {"home", "home/.config", "home/.config/password"}) {
        EXPECT_EQ(modeOf(dir.file(folder)), 0700u) << folder;
    }
    EXPECT_EQ(modeOf(dir.file("home/.config/password/profile.ini")), 0600u);
    EXPECT_EQ(modeOf(dir.file("password.INI")), 0600u);
}

TEST_F(IniFileTest, RewriteKeepsTheModeOfAnExistingFile)
{
    // The existing 0644 mode must survive the rewrite instead of being narrowed to the owner.
    const QString file = fixture("[a]\nb=c\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    WriteIniString("a", "b", "d", file);

    EXPECT_EQ(readFile(file), "[a]\nb=d\n");
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOther);
}

TEST_F(IniFileTest, EmptyFileNameIsTheProfile)
{
    // A file name of blanks counts as empty and selects the profile.
    WriteIniString("password", "Theme", "/x/styles/myblue/myblue.ini", "   ");
    EXPECT_EQ(readFile(dir.file("config/profile.ini")), "[password]\nTheme=/x/styles/myblue/myblue.ini\n");
    EXPECT_EQ(ReadIniString("PASSWORD", "theme", "", ""), "/x/styles/myblue/myblue.ini");

    // Without the test seam the profile lives in the user's configuration folder.
    SetProfileFileForTesting(QString());
    // The previous value is saved so it can be put back at the end of the test.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.file("xdg").toUtf8());
    // Without the seam, the profile path is password/profile.ini under XDG_CONFIG_HOME.
    EXPECT_EQ(ProfileFilePath(), dir.file("xdg/password/profile.ini"));
    WriteIniString("password", "Enabled", "0", "");
    EXPECT_EQ(ReadIniString("password", "Enabled", "1", ""), "0");
    EXPECT_TRUE(QFile::exists(dir.file("xdg/password/profile.ini")));
    qputenv("XDG_CONFIG_HOME", previous);
}

TEST_F(IniFileTest, RefusesWritesThatWouldBreakTheLineStructure)
{
    const QByteArray content = "[a]\nb=c\n";
    const QString file = fixture(content);
    // Refused: a line end in a value or section, a "]" in a section, a "=", a leading ";" or a
    // leading "[" in an entry, an empty section and a blank entry. After each attempt the file
    // must be byte-for-byte unchanged.
    const struct
    {
        const char* section;
        const char* entry;
        const char* value;
    } refused[] = {
        {"a", "b", "one\ntwo"}, {"a", "b", "one\rtwo"}, {"a]x", "b", "v"}, {"a\nb", "b", "v"}, {"a", "b=c", "v"},
        {"a", ";b", "v"},       {"a", "[b]", "v"},      {"", "b", "v"},    {"a", "   ", "v"},
    };
    for (const auto& c : refused) {
        WriteIniString(c.section, c.entry, c.value, file);
        EXPECT_EQ(readFile(file), content) << c.section << " / " << c.entry;
    }
    // A file in a missing folder is neither written nor created, and the call neither reports nor
    // throws.
    WriteIniString("a", "b", "v", dir.file("nofolder/x.ini")); // a failed write is silent
    EXPECT_FALSE(QFile::exists(dir.file("nofolder/x.ini")));
}

TEST_F(IniFileTest, DamagedFileReadsAndKeepsItsBytesOnWrite)
{
    // The content mixes invalid UTF-8 and a NUL before any section, a value ending in an
    // incomplete sequence, a line of stray bytes, a header without "]", and a cut sequence with no
    // final line end.
    const QByteArray junk = QByteArray("\xFF\xFE\0junk\n", 8) + "[s]\nk= v\xC3\n\x80\x81\n[unclosed\nu=1\n\xE2\x82";
    const QString file = fixture(junk);

    EXPECT_EQ(ReadIniString("s", "k", "", file), QString::fromUtf8("v\xEF\xBF\xBD")); // invalid byte shown as U+FFFD
    // "[unclosed" still opens a section named "unclosed".
    EXPECT_EQ(ReadIniString("unclosed", "u", "", file), "1");
    WriteIniString("s", "new", "w", file);

    // The new entry lands after k's line, and every other byte, valid or not, is written back as
    // it was.
    QByteArray expected = junk;
    expected.replace("k= v\xC3\n", "k= v\xC3\nnew=w\n");
    EXPECT_EQ(readFile(file), expected);
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    const QString file = dir.file("shared.ini");
    // Eight threads each write 25 distinct entries, 200 in all, spread over three shared sections.
    // The read after each write mixes cached reads in with rewrites.
    constexpr int threads = 8;
    constexpr int writesEach = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&file, t] {
            for (int i = 0; i < writesEach; ++i) {
                const QString entry = QStringLiteral("t%1e%2").arg(t).arg(i);
                WriteIniString(QStringLiteral("S%1").arg(t % 3), entry, QString::number(i), file);
                ReadIniString(QStringLiteral("S%1").arg(t % 3), entry, "", file);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // The final check names sections in lower case and entries in upper case, so it also relies on
    // case-insensitive lookup. A lost update shows up as an empty value.
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < writesEach; ++i) {
            EXPECT_EQ(ReadIniString(QStringLiteral("s%1").arg(t % 3), QStringLiteral("T%1E%2").arg(t).arg(i), "", file),
                      QString::number(i));
        }
    }
}

// Random bytes, rich in the characters the parser cares about, must never crash the reader, and a
// write into them must read back.
TEST_F(IniFileTest, SurvivesRandomContent)
{
    // CRLF appears twice in the alphabet so that line ends come up often. The embedded NUL byte is
    // part of it on purpose.
    static const char alphabet[] = "[]=;# \t\r\n\r\nabcAB\x00\xC3\xA9\xFF\x80";
    // The seed comes from the global generator and is printed on failure so that a run can be
    // reproduced.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QString file = dir.file("fuzz.ini");
    // The two-second deadline bounds the run, so fewer than 20000 rounds may be done.
    const QDeadlineTimer deadline(2000);
    for (int round = 0; round < 20000 && !deadline.hasExpired(); ++round) {
        QByteArray content(random.bounded(0, 400), '\0');
        for (char& c : content) {
            // One byte in four is fully random. Subtracting one from sizeof leaves out only the
            // terminating NUL.
            c = random.bounded(4) == 0 ? char(random.generate()) : alphabet[random.bounded(int(sizeof alphabet) - 1)];
        }
        writeFile(file, content);
        // Only three section names and three entry names are used, so writes often hit names the
        // random content already holds.
        const QString section = QString(QChar(u'a' + random.bounded(3)));
        const QString entry = QString(QChar(u'A' + random.bounded(3)));
        ReadIniString(section, entry, "", file);
        // The value starts with a blank. The write keeps that blank but reading trims it, so the
        // check compares against trimmed().
        const QString value = QStringLiteral(" v%1").arg(round);
        WriteIniString(section, entry, value, file);
        ASSERT_EQ(ReadIniString(section, entry, "", file), value.trimmed()) << "seed " << seed << " round " << round;
    }
}

} // namespace
