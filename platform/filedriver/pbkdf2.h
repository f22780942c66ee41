#pragma once

// PBKDF2 from libcrypto, the library SQLCipher derives its own keys with, and the comparison of
// secrets that goes with it.

#include <QByteArray>

enum class Pbkdf2Digest
{
    Sha1,
    Sha256,
};

// length bytes derived from password and salt; empty only when libcrypto fails.
QByteArray Pbkdf2(Pbkdf2Digest digest, const QByteArray& password, const QByteArray& salt, int iterations, int length);

// Compares two secrets in a time that does not tell where they differ.
bool SameSecret(const QByteArray& left, const QByteArray& right);
