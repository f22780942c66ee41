/*
 * Derives keys with nettle's PBKDF2 over HMAC-SHA1 or HMAC-SHA256 into a buffer of the requested
 * length, and compares byte strings with nettle's memeql_sec.
 */
#include "platform/filedriver/pbkdf2.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

QByteArray Pbkdf2(Pbkdf2Digest digest, const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    // This is checked before the casts to unsigned and size_t, where a negative count would turn
    // into a huge one.
    if (iterations <= 0 || length <= 0) {
        return QByteArray();
    }
    QByteArray derived(length, '\0');
    const auto* key = reinterpret_cast<const uint8_t*>(password.constData());
    const auto* saltBytes = reinterpret_cast<const uint8_t*>(salt.constData());
    auto* out = reinterpret_cast<uint8_t*>(derived.data());
    if (digest == Pbkdf2Digest::Sha1) {
        pbkdf2_hmac_sha1(std::size_t(password.size()), key, unsigned(iterations), std::size_t(salt.size()), saltBytes,
                         std::size_t(length), out);
    } else {
        pbkdf2_hmac_sha256(std::size_t(password.size()), key, unsigned(iterations), std::size_t(salt.size()), saltBytes,
                           std::size_t(length), out);
    }
    return derived;
}

bool SameSecret(const QByteArray& left, const QByteArray& right)
{
    // Different lengths give false at once; for equal lengths memeql_sec answers nonzero only when
    // every byte matches.
    return left.size() == right.size() &&
           memeql_sec(left.constData(), right.constData(), std::size_t(left.size())) != 0;
}
