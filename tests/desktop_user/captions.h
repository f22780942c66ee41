#pragma once
// The captions of the program's windows, as the stories look for them.

#include <QString>

inline const QString Frame = QStringLiteral("KVW - Passwords");
inline const QString Browse = QStringLiteral("Browse the Password File");
inline const QString Adding = QStringLiteral("Adding a Password Record");
inline const QString Changing = QStringLiteral("Changing a Password Record");
inline const QString Check = QStringLiteral("Check Password");
