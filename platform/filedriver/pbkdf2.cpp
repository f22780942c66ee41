#include "platform/filedriver/pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

QByteArray Pbkdf2(Pbkdf2Digest digest, const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray derived(length, '\0');
    const int ok =
        PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, digest == Pbkdf2Digest::Sha1 ? EVP_sha1() : EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(derived.data()));
    return ok == 1 ? derived : QByteArray();
}

bool SameSecret(const QByteArray& left, const QByteArray& right)
{
    return left.size() == right.size() && CRYPTO_memcmp(left.constData(), right.constData(), left.size()) == 0;
}
