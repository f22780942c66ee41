#pragma once
// The master password is kept only as a salted, slow verifier of it (PBKDF2-HMAC-SHA256), never as
// itself: the data file's key is built into the program, so anyone with a copy
// of the file could read a password stored there, and people use their passwords elsewhere too.
//
// A verifier reads "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64; a blank
// verifier stands for a blank password. Trailing blanks of a password do not count; case and leading
// blanks do, as in every comparison of fixed-length text.

#include <QString>

// The verifier of password: blank for a blank password, otherwise with a new random salt.
QString MasterPasswordVerifier(const QString& password);

// Whether typed is the password verifier was made of. A verifier that cannot be read matches nothing.
bool MatchesMasterPassword(const QString& typed, const QString& verifier);
