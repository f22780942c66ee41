/*
 * Reads and writes INI entries while keeping every other byte of the file as it was. IniFile
 * splits content into lines, each a section header, an entry or plain text, and joins them back
 * unchanged. ReadIniString looks values up through a cache of parsed files, keyed by path and
 * checked against the file's stat identity. WriteIniString parses the file afresh, sets one value
 * and replaces the file through QSaveFile only when its bytes change. A blank file name means the
 * per-user profile file, and one mutex guards the cache, the test path and each
 * read-change-replace.
 */
#include "platform/runtime/inifile.h"

#include "platform/host/privatefiles.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>
#include <map>
#include <sys/stat.h>
#include <time.h>

namespace {

// The longest value ReadIniString answers; a longer value is cut, and a surrogate pair at the cut
// is dropped whole.
constexpr qsizetype maxValueLength = 1023;

// Only space and tab, tested on the raw bytes before the first significant character of a line.
bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

// Carriage return, vertical tab and form feed count too, so names and values lose them at both
// ends; newline does not count.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

// An all-blank text trims to empty, which the callers treat as no name.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Fixed-length texts arrive padded with blanks.
QString clipped(const QString& text)
{
    return ClipView(text).toString();
}

QString limitedValue(const QString& value)
{
    return value.left(CutLength(value, maxValueLength));
}

// A newline or carriage return would start a new line in the file; a NUL character is refused as
// well.
bool breaksLines(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

// Names and values that would change the structure of the file when written.
bool isWritable(const QString& section, const QString& entry, const QString& value)
{
    if (section.isEmpty() || entry.isEmpty()) {
        return false;
    }
    // An entry name starting with '[', ';' or '#' would read back as a section or a comment, and
    // an '=' would move the split between name and value.
    const bool entryLooksLikeSomethingElse =
        entry.startsWith(u'[') || entry.startsWith(u';') || entry.startsWith(u'#') || entry.contains(u'=');
    // A ']' in a section name would end its header early when parsed.
    return !breaksLines(section) && !section.contains(u']') && !breaksLines(entry) && !entryLooksLikeSomethingElse &&
           !breaksLines(value);
}

// One lock for every file, so two threads writing entries cannot lose each other's change.
QMutex& iniMutex()
{
    static QMutex mutex;
    return mutex;
}

// Guarded by iniMutex().
QString& profileFileForTesting()
{
    static QString path;
    return path;
}

// The caller holds iniMutex(). The test path wins when set; otherwise the user's config folder
// holds password/profile.ini, and ~/.config stands in when Qt reports no such folder.
QString profileFilePathLocked()
{
    if (!profileFileForTesting().isEmpty()) {
        return profileFileForTesting();
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/.config");
    }
    return folder + QStringLiteral("/password/profile.ini");
}

// The caller holds iniMutex(). A name that is blank after clipping means the profile; any other
// goes through ResolveShippedFile.
QString iniFilePathLocked(const QString& file)
{
    const QString name = clipped(file);
    return name.isEmpty() ? profileFilePathLocked() : ResolveShippedFile(name);
}

// Which file a parse was made of: a write replaces the file (a new inode), and any other change
// shows in its size or modification time.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    explicit FileIdentity(const struct stat& facts)
        : device(facts.st_dev), inode(facts.st_ino), size(facts.st_size), modified(facts.st_mtim)
    {}
    bool operator==(const FileIdentity& other) const
    {
        // timespec has no operator==, so seconds and nanoseconds are compared one by one.
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct ParsedFile
{
    FileIdentity identity;
    IniFile content;
};

// A file changed again within the file system's clock tick could keep its size and time: only a file
// unchanged for some seconds is known by its identity.
bool settled(const struct stat& facts)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Example: a file modified at second 100 counts as settled from second 103; at second 102 the
    // difference is only 2, so it is parsed again.
    return now.tv_sec - facts.st_mtim.tv_sec > 2;
}

// Guarded by iniMutex(). A theme is read a few hundred entries at a time: each read parsing the file
// again made the program's start slow.
std::map<QString, ParsedFile>& parsedFiles()
{
    static std::map<QString, ParsedFile> files;
    return files;
}

// The file's content as parsed; null when it cannot be read.
const IniFile* parsedFileLocked(const QString& path)
{
    std::map<QString, ParsedFile>& files = parsedFiles();
    const QByteArray native = QFile::encodeName(path);
    struct stat facts
    {};
    // A path that cannot be stat'ed drops its cached parse, so a file that appears again is read
    // fresh.
    if (::stat(native.constData(), &facts) != 0) {
        files.erase(path);
        return nullptr;
    }
    // A cached parse is reused only when the identity matches and the file has settled; otherwise
    // the file is parsed anew.
    if (auto kept = files.find(path);
        kept != files.end() && kept->second.identity == FileIdentity(facts) && settled(facts)) {
        return &kept->second.content;
    }
    QFile in(path);
    // An open or fstat failure also drops the cached parse and answers null, so ReadIniString
    // falls back to its default.
    if (!in.open(QIODevice::ReadOnly) || ::fstat(in.handle(), &facts) != 0) {
        files.erase(path);
        return nullptr;
    }
    // The identity is the opened file's own, so a change while reading shows at the next read.
    IniFile content(in.readAll());
    // With sixteen files cached, the whole cache is emptied before the new one goes in, so it
    // never holds more than sixteen; a dropped file is parsed again when next read.
    constexpr std::size_t MostFilesKept = 16;
    if (files.size() >= MostFilesKept) {
        files.clear();
    }
    // insert_or_assign replaces an outdated parse of the same path. The pointer stays valid only
    // until the cache next changes, so it is used only while the lock is held.
    return &files.insert_or_assign(path, ParsedFile{FileIdentity(facts), std::move(content)}).first->second.content;
}

} // namespace

// Lines split on '\n' alone; a '\r' just before it moves into the ending. Example: "a=1\r\nb=2"
// gives "a=1" ending "\r\n" and "b=2" with an empty ending, and a final '\n' adds no empty line.
IniFile::IniFile(const QByteArray& content)
{
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype newline = content.indexOf('\n', start);
        if (newline < 0) {
            m_lines.append(parse(content.mid(start), QByteArray()));
            break;
        }
        QByteArray body = content.mid(start, newline - start);
        const bool crlf = body.endsWith('\r');
        if (crlf) {
            body.chop(1);
        }
        m_lines.append(parse(std::move(body), crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n")));
        start = newline + 1;
    }
    // The first line ending found becomes the one given to inserted lines; a file with none keeps
    // m_newline's initial value.
    for (const Line& line : std::as_const(m_lines)) {
        if (!line.ending.isEmpty()) {
            m_newline = line.ending;
            break;
        }
    }
}

// Example: "  [Colors] x" skips two blanks and gives a section named "Colors"; an unclosed
// "[Colors" gives the same name.
IniFile::Line IniFile::parse(QByteArray body, QByteArray ending)
{
    Line line;
    line.body = std::move(body);
    line.ending = std::move(ending);
    qsizetype first = 0;
    while (first < line.body.size() && isBlankByte(line.body[first])) {
        ++first;
    }
    if (first == line.body.size() || line.body[first] == ';' || line.body[first] == '#') {
        return line;
    }
    if (line.body[first] == '[') {
        qsizetype close = line.body.indexOf(']', first + 1);
        if (close < 0) {
            close = line.body.size();
        }
        line.kind = Kind::Section;
        line.name = trimBlanks(QString::fromUtf8(line.body.mid(first + 1, close - first - 1)));
        return line;
    }
    // The name is everything before the first '=', trimmed, and valueStart is the byte after it; a
    // line without '=' stays plain text and never matches a name.
    const qsizetype equals = line.body.indexOf('=', first);
    if (equals >= 0) {
        line.kind = Kind::Entry;
        line.name = trimBlanks(QString::fromUtf8(line.body.left(equals)));
        line.valueStart = equals + 1;
    }
    return line;
}

// Names compare case-insensitively and the first matching header wins, so a later section of the
// same name is never read or written.
qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && m_lines[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// The search stops at the next section header; the first matching entry wins.
qsizetype IniFile::findEntry(qsizetype sectionLine, const QString& entry) const
{
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        if (m_lines[i].kind == Kind::Entry && m_lines[i].name.compare(entry, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& entry) const
{
    const qsizetype sectionLine = findSection(section);
    const qsizetype entryLine = sectionLine < 0 ? -1 : findEntry(sectionLine, entry);
    if (entryLine < 0) {
        return std::nullopt;
    }
    const Line& line = m_lines[entryLine];
    // A present but empty value answers an empty text rather than nullopt, so the caller's default
    // does not apply.
    return limitedValue(trimBlanks(QString::fromUtf8(line.body.mid(line.valueStart))));
}

void IniFile::setValue(const QString& section, const QString& entry, const QString& value)
{
    const qsizetype sectionLine = findSection(section);
    // Without the section, a header and the entry are appended at the end of the file.
    if (sectionLine < 0) {
        insertLine(m_lines.size(), '[' + section.toUtf8() + ']');
        insertLine(m_lines.size(), entry.toUtf8() + '=' + value.toUtf8());
        return;
    }
    const qsizetype entryLine = findEntry(sectionLine, entry);
    if (entryLine >= 0) {
        // Keep the line's own spelling of the name and its layout up to "=".
        Line& line = m_lines[entryLine];
        // The bytes up to and including '=' stay and the value follows at once: "Name = old"
        // becomes "Name =new". Parsing the new body again keeps kind, name and valueStart in step.
        line = parse(line.body.left(line.valueStart) + value.toUtf8(), line.ending);
        return;
    }
    // A new entry goes after the section's last entry, so blank lines or comments trailing the
    // section stay after it; a section without entries gets it right under its header.
    qsizetype at = sectionLine + 1;
    for (qsizetype i = at; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        if (m_lines[i].kind == Kind::Entry) {
            at = i + 1;
        }
    }
    insertLine(at, entry.toUtf8() + '=' + value.toUtf8());
}

void IniFile::insertLine(qsizetype at, const QByteArray& body)
{
    // A last line without a line ending gets one before anything follows it.
    if (at > 0 && m_lines[at - 1].ending.isEmpty()) {
        m_lines[at - 1].ending = m_newline;
    }
    m_lines.insert(at, parse(body, m_newline));
}

// Joining every body with its ending gives back the parsed bytes exactly, which lets
// WriteIniString tell an unchanged file.
QByteArray IniFile::content() const
{
    QByteArray content;
    for (const Line& line : m_lines) {
        content += line.body;
        content += line.ending;
    }
    return content;
}

QString ProfileFilePath()
{
    QMutexLocker lock(&iniMutex());
    return profileFilePathLocked();
}

// An empty path brings back the usual profile location.
void SetProfileFileForTesting(const QString& path)
{
    QMutexLocker lock(&iniMutex());
    profileFileForTesting() = path;
}

QString ReadIniString(const QString& section, const QString& entry, const QString& defaultValue, const QString& file)
{
    // Trailing blanks are cut from the default. A blank section or entry name answers it without
    // opening any file.
    const QString fallback = clipped(defaultValue);
    const QString sectionName = trimBlanks(section);
    const QString entryName = trimBlanks(entry);
    if (sectionName.isEmpty() || entryName.isEmpty()) {
        return fallback;
    }

    QMutexLocker lock(&iniMutex());
    // A missing or unreadable file, section or entry answers the clipped default.
    const IniFile* content = parsedFileLocked(iniFilePathLocked(file));
    return content ? content->value(sectionName, entryName).value_or(fallback) : fallback;
}

void WriteIniString(const QString& section, const QString& entry, const QString& value, const QString& file)
{
    const QString sectionName = trimBlanks(section);
    const QString entryName = trimBlanks(entry);
    const QString text = clipped(value);
    // A refused name or value is only logged; nothing is written.
    if (!isWritable(sectionName, entryName, text)) {
        qWarning("INI entry not written: unusable section or entry name, or a line break in the value");
        return;
    }

    // The lock spans read, change and replace, so writers in this process take turns.
    QMutexLocker lock(&iniMutex());
    const bool isProfile = clipped(file).isEmpty();
    const QString path = iniFilePathLocked(file);
    QFile in(path);
    const bool exists = in.exists();
    QByteArray before;
    // A missing file starts from empty content; an existing one that cannot be read is left
    // untouched.
    if (exists) {
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning("INI file %s could not be read; not written", qUtf8Printable(path));
            return;
        }
        before = in.readAll();
        in.close();
    }
    // The write parses the bytes just read instead of taking the cached parse.
    IniFile ini(before);
    ini.setValue(sectionName, entryName, text);
    const QByteArray after = ini.content();
    // Unchanged bytes are not written again, so the file keeps its modification time and its
    // cached parse.
    if (exists && after == before) {
        return;
    }

    // Only the profile's folder goes to MakePrivateFolder; a named file's folder is used as it is.
    if (isProfile) {
        MakePrivateFolder(QFileInfo(path).absolutePath());
    }
    // The replacement takes over the mode of the file it replaces, so a new file starts empty and
    // private. Should the program stop right here, an empty file reads as all defaults.
    if (!MakePrivateFile(path, true)) {
        qWarning("INI file %s could not be written", qUtf8Printable(path));
        return;
    }
    // QSaveFile writes a temporary file and renames it over the path on commit, so readers see the
    // old or the new content, never a mix; the new inode makes the read cache parse again.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning("INI file %s could not be written: %s", qUtf8Printable(path), qUtf8Printable(out.errorString()));
        return;
    }
    out.write(after);
    // A failed commit is only logged; the caller gets no result.
    if (!out.commit()) {
        qWarning("INI file %s could not be written: %s", qUtf8Printable(path), qUtf8Printable(out.errorString()));
    }
}
