#pragma once
// The settings manager: one INI file, its entries read and written by section and name, a window's
// state and position kept in a section of the window's own, and two hooks for what a program keeps
// from one run to the next (LoadPreserved at the end of Init, SavePreserved when the program ends
// normally).
//
// A window's entries: "XPos", "YPos", "Width", "Height" in the window's units, "Maximize" and
// "Minimize" 1 or 0. Every section written is listed in section "__Dont_Touch_Me__", entry
// "Sectors", separated by commas.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/window.h"

#include <QString>
#include <optional>

class SettingsFile
{
public:
    virtual ~SettingsFile();

    // Binds the file (".\password.INI" style names are taken against the working directory), then
    // LoadPreserved.
    void Init(const QString& fileName);
    // Ends use: reads answer their defaults and writes go nowhere from now on.
    void Kill();
    const QString& fileName() const { return m_file; }

    virtual void LoadPreserved();
    virtual void SavePreserved();

    // The entry's text, blank when it is missing.
    QString Fetch(const QString& section, const QString& entry) const;
    // The entry into the variable through the variable's own text rules; a missing entry leaves it
    // unchanged.
    template <class T>
    void FetchInto(const QString& section, const QString& entry, T& variable) const
    {
        if (const std::optional<QString> text = fetchIfPresent(section, entry)) {
            FromText(variable, *text);
        }
    }
    void Update(const QString& section, const QString& entry, const QString& value);

    // Restores the window's state and position (its size only when it is resizable) from the
    // section; nothing changes when the section holds none.
    void FetchWindow(const QString& section, const Window& window, bool resizable) const;
    void UpdateWindow(const QString& section, const Window& window);

    // The entry's text, or nothing when it is missing.
    std::optional<QString> fetchIfPresent(const QString& section, const QString& entry) const;

private:
    void noteSection(const QString& section);

    QString m_file;
    bool m_bound = false;
};
