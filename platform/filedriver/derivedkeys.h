#pragma once

// The process's derived data-file keys. Deriving a key from the owner password is slow on purpose
// (PBKDF2, as SQLCipher itself derives it, so standard tools open the file with the password), so it
// runs once per password and file salt; every later connection gets the raw key from memory.
// Safe to use from any thread.

#include <QByteArray>
#include <QString>

class DerivedKeys
{
public:
    static constexpr int SaltSize = 16;
    static constexpr int KeySize = 32;
    static constexpr int Iterations = 64000;

    // The value for "PRAGMA key": SQLCipher's raw-key form x'<key><salt>'.
    static QByteArray keyPragmaValue(const QString& password, const QByteArray& salt);
    // Derives the key once; a thread asking while another derives the same key waits for it.
    static QByteArray rawKey(const QString& password, const QByteArray& salt);

    // Derives the key of the data file at path on a thread of its own, so that a later open of it
    // finds the key ready. Nothing happens when the file is missing or is no data file.
    static void deriveAhead(const QString& path, const QString& password);

    // How many derivations ran in this process, and a way to forget them, for tests and benchmarks.
    static int derivations();
    static void forget();
};
