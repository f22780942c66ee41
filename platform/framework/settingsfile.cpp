#include "platform/framework/settingsfile.h"

#include "platform/runtime/inifile.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>

namespace {

const QString BookSection = QStringLiteral("__Dont_Touch_Me__");
const QString BookEntry = QStringLiteral("Sectors");
// INI values lose their surrounding blanks and cannot hold a line break, so this never comes back
// from a present entry.
const QString Missing = QStringLiteral("\n");

struct WindowEntry
{
    const char* name;
    int property;
    bool size;
};

constexpr WindowEntry PositionEntries[] = {
    {"XPos", Prop::Xpos, false},
    {"YPos", Prop::Ypos, false},
    {"Width", Prop::Width, true},
    {"Height", Prop::Height, true},
};

// In the window's units, a few times the largest screens.
constexpr LONG FarthestPlace = 32767;
constexpr LONG LargestSize = 32767;

} // namespace

SettingsFile::~SettingsFile() = default;

void SettingsFile::Init(const QString& fileName)
{
    m_file = fileName;
    m_bound = true;
    LoadPreserved();
}

void SettingsFile::Kill()
{
    m_bound = false;
}

void SettingsFile::LoadPreserved() {}

void SettingsFile::SavePreserved() {}

std::optional<QString> SettingsFile::fetchIfPresent(const QString& section, const QString& entry) const
{
    if (!m_bound) {
        return std::nullopt;
    }
    const QString text = ReadIniString(section, entry, Missing, m_file);
    return text == Missing ? std::nullopt : std::optional<QString>(text);
}

QString SettingsFile::Fetch(const QString& section, const QString& entry) const
{
    return fetchIfPresent(section, entry).value_or(QString());
}

void SettingsFile::Update(const QString& section, const QString& entry, const QString& value)
{
    if (!m_bound) {
        return;
    }
    WriteIniString(section, entry, value, m_file);
    noteSection(section);
}

void SettingsFile::noteSection(const QString& section)
{
    if (section == BookSection) {
        return;
    }
    QStringList sections = Fetch(BookSection, BookEntry).split(u',', Qt::SkipEmptyParts);
    for (const QString& known : sections) {
        if (known.trimmed().compare(section.trimmed(), Qt::CaseInsensitive) == 0) {
            return;
        }
    }
    sections.append(section.trimmed());
    WriteIniString(BookSection, BookEntry, sections.join(u','), m_file);
}

void SettingsFile::FetchWindow(const QString& section, const Window& window, bool resizable) const
{
    if (!window) {
        return;
    }
    // Through the window operations, so that a view sees the changes: place and size as one, so that the
    // place is judged at the size it was left at. A size below the window's minimum is raised to it.
    const Window previous = TargetWindow();
    SetTarget(window);
    const WindowModel& model = window.model();
    const auto number = [&model](int property) { return NumberFromText(model.property(0, property)); };
    int place[4] = {};
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        const WindowEntry& entry = PositionEntries[i];
        place[i] = number(entry.property);
        if (entry.size && !resizable) {
            continue;
        }
        const std::optional<QString> text = fetchIfPresent(section, QString::fromLatin1(entry.name));
        if (!text) {
            continue;
        }
        // A place far beyond any screen is brought back by the view; a size of nothing, or of more
        // than any screen could show, means nothing and leaves the designed one.
        const LONG value = NumberFromText(*text);
        if (!entry.size) {
            place[i] = std::clamp(value, -FarthestPlace, FarthestPlace);
            found = true;
        } else if (value > 0 && value <= LargestSize) {
            place[i] = value;
            found = true;
        }
    }
    if (found) {
        if (resizable) {
            place[2] = std::max(place[2], number(Prop::MinWidth));
            place[3] = std::max(place[3], number(Prop::MinHeight));
        }
        SetWindowPlace(place[0], place[1], place[2], place[3]);
    }
    if (NumberFromText(Fetch(section, QStringLiteral("Maximize"))) == 1) {
        SetProperty(0, Prop::Maximized, 1LL);
    } else if (NumberFromText(Fetch(section, QStringLiteral("Minimize"))) == 1) {
        SetProperty(0, Prop::Iconized, 1LL);
    }
    if (previous) {
        SetTarget(previous);
    }
}

void SettingsFile::UpdateWindow(const QString& section, const Window& window)
{
    if (!window) {
        return;
    }
    const WindowModel& model = window.model();
    // A maximised window keeps the size it had before: it comes back maximised, and restored to that.
    const QSize normal = model.normalSize();
    for (const WindowEntry& entry : PositionEntries) {
        const LONG value = entry.property == Prop::Width    ? normal.width()
                           : entry.property == Prop::Height ? normal.height()
                                                            : NumberFromText(model.property(0, entry.property));
        Update(section, QString::fromLatin1(entry.name), QString::number(value));
    }
    const auto flag = [&model](int property) {
        return NumberFromText(model.property(0, property)) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    };
    Update(section, QStringLiteral("Maximize"), flag(Prop::Maximized));
    Update(section, QStringLiteral("Minimize"), flag(Prop::Iconized));
}
