#pragma once
// The program's settings manager on ".\password.INI": what it keeps from one run to the next is
// section "Preserved" with the backup directory and the generator's password length.

#include "platform/framework/settingsfile.h"

#include <optional>

class AppSettingsFile : public SettingsFile
{
public:
    void LoadPreserved() override;
    void SavePreserved() override;
};

// Constructed and destroyed with the program module, initialised by ProgramMain.
extern std::optional<AppSettingsFile> AppSettings;

inline const QString SettingsFileName = QStringLiteral(".\\password.INI");
