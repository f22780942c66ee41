/*
 * Reads and writes the "Preserved" section of the settings file, linking the backup name and
 * password length in GLO to their entries.
 */
#include "data/appsettingsfile.h"

#include "data/programglobals.h"

std::optional<AppSettingsFile> AppSettings;

namespace {

const QString Preserved = QStringLiteral("Preserved");
const QString BackupNameEntry = QStringLiteral("Glo:backupname");
const QString PasswordLengthEntry = QStringLiteral("Glo:PwLen");

} // namespace

void AppSettingsFile::LoadPreserved()
{
    GLO.BACKUPNAME = Fetch(Preserved, BackupNameEntry);
    // A BYTE keeps the low bits: "300" gives 44; text that is no number gives 0.
    GLO.PWLEN = ToByte(NumberFromText(Fetch(Preserved, PasswordLengthEntry)));
    // The program's own entries are read before the base section's entries.
    SettingsFile::LoadPreserved();
}

void AppSettingsFile::SavePreserved()
{
    // On save, the order is reversed: the base section's entries are written first, then this
    // program's two entries.
    SettingsFile::SavePreserved();
    Update(Preserved, BackupNameEntry, GLO.BACKUPNAME.text());
    Update(Preserved, PasswordLengthEntry, QString::number(GLO.PWLEN));
}
