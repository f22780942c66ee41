#include "platform/filedriver/derivedkeys.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

namespace {

struct KeyStore
{
    QMutex mutex;
    QHash<QByteArray, QByteArray> keys; // salt + hash of the password → raw key
    int derivations = 0;
};

KeyStore& store()
{
    static KeyStore instance;
    return instance;
}

QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha1, password);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < length; ++block) {
        char index[4];
        qToBigEndian(block, index);
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, sizeof index);
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype j = 0; j < t.size(); ++j) {
                t[j] = static_cast<char>(t[j] ^ u[j]);
            }
        }
        derived += t;
    }
    return derived.left(length);
}

} // namespace

QByteArray DerivedKeys::rawKey(const QString& password, const QByteArray& salt)
{
    const QByteArray utf8 = password.toUtf8();
    const QByteArray id = salt + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
    KeyStore& keys = store();
    // Held during the derivation, so a second thread waits for the key instead of deriving it again.
    QMutexLocker lock(&keys.mutex);
    auto found = keys.keys.constFind(id);
    if (found != keys.keys.constEnd()) {
        return *found;
    }
    const QByteArray key = pbkdf2Sha1(utf8, salt, Iterations, KeySize);
    keys.keys.insert(id, key);
    ++keys.derivations;
    return key;
}

QByteArray DerivedKeys::keyPragmaValue(const QString& password, const QByteArray& salt)
{
    return "\"x'" + rawKey(password, salt).toHex() + salt.toHex() + "'\"";
}

int DerivedKeys::derivations()
{
    QMutexLocker lock(&store().mutex);
    return store().derivations;
}

void DerivedKeys::forget()
{
    QMutexLocker lock(&store().mutex);
    store().keys.clear();
}
