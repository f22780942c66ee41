// INI files with the private-profile rules the program relies on.
//
// Reads: all four arguments lose their trailing blanks; section and entry names match without
// regard to case and to surrounding blanks; the first matching section and entry win; the value
// loses its leading and trailing blanks and is cut to 1023 characters; a missing file, section or
// entry gives the default. Lines starting with ";" or "#" are comments.
//
// Writes: the value loses its trailing blanks only. The first write creates the file (mode 0600)
// and the section. Like reads, writes use the first matching section and entry, so a value written
// is the value read even in a file with duplicates; a new entry goes after the section's last. Every
// other line keeps its bytes and line ending, so damaged content, invalid UTF-8 and CRLF survive.
// The file is replaced atomically. A write whose names or value would break the line structure
// (line breaks, NUL, "]" in a section, "=" in an entry) is refused with a warning; like every other
// write failure it is not reported to the caller.
//
// An empty file name means the user's profile, ProfileFilePath(). Other names may use "\" and
// ".\"; relative ones are taken against the working directory, and an existing file is found
// whatever the case of its name. All access is serialised, so any thread may read and write.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

QString ReadIniString(const QString& section, const QString& entry, const QString& defaultValue, const QString& file);
void WriteIniString(const QString& section, const QString& entry, const QString& value, const QString& file);

// The profile: "password/profile.ini" in the user's configuration folder ($XDG_CONFIG_HOME, by
// default ~/.config), unless a test has set its own file.
QString ProfileFilePath();
// An empty path goes back to the user's profile.
void SetProfileFileForTesting(const QString& path);

// The content of one INI file as lines, with the lookup and the change the rules above need.
class IniFile
{
public:
    explicit IniFile(const QByteArray& content);

    std::optional<QString> value(const QString& section, const QString& entry) const;
    // Sets the entry, adding it (and the section) when missing. The names are expected trimmed.
    void setValue(const QString& section, const QString& entry, const QString& value);
    QByteArray content() const;

private:
    enum class Kind
    {
        Other,
        Section,
        Entry
    };
    struct Line
    {
        QByteArray body; // without its line ending
        QByteArray ending;
        Kind kind = Kind::Other;
        QString name;             // section or entry name, trimmed
        qsizetype valueStart = 0; // entries: the byte after "="
    };

    static Line parse(QByteArray body, QByteArray ending);
    qsizetype findSection(const QString& section) const;
    qsizetype findEntry(qsizetype sectionLine, const QString& entry) const;
    void insertLine(qsizetype at, const QByteArray& body);

    QList<Line> m_lines;
    QByteArray m_newline = "\n";
};
