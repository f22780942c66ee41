#pragma once

// PBKDF2 (nettle's, which keeps the HMAC's pads from one round to the next: three times as fast as
// libcrypto's here, on the way to every data file's first open), and the comparison of secrets that
// goes with it.

#include <QByteArray>

enum class Pbkdf2Digest
{
    Sha1,
    Sha256,
};

// length bytes derived from password and salt; empty for no iterations or no length.
QByteArray Pbkdf2(Pbkdf2Digest digest, const QByteArray& password, const QByteArray& salt, int iterations, int length);

// Compares two secrets in a time that does not tell where they differ.
bool SameSecret(const QByteArray& left, const QByteArray& right);
