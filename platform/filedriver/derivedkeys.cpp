/*
 * Caches PBKDF2-derived keys for the whole process, keyed by the salt plus a SHA-256 of the
 * password, in a store that is never destroyed and is guarded by one mutex. rawKey() serves a
 * cached key, waits while another thread derives the same id, or derives the key itself outside
 * the lock. deriveAhead() fills the cache from a detached thread that reads the file's salt.
 * derivations() and forget() report on and empty the cache.
 */
#include "platform/filedriver/derivedkeys.h"

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/pbkdf2.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QWaitCondition>
#include <thread>

namespace {

struct KeyStore
{
    QMutex mutex;
    QWaitCondition derived;
    QHash<QByteArray, QByteArray> keys; // salt + hash of the password → raw key
    // Ids whose derivation is running now; other askers wait on derived.
    QSet<QByteArray> deriving;
    int derivations = 0;
};

KeyStore& store()
{
    // Never destroyed: a derivation ahead may still be running while the process ends.
    static KeyStore* instance = new KeyStore;
    return *instance;
}

} // namespace

QByteArray DerivedKeys::rawKey(const QString& password, const QByteArray& salt)
{
    const QByteArray utf8 = password.toUtf8();
    const QByteArray id = salt + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
    KeyStore& keys = store();
    QMutexLocker lock(&keys.mutex);
    // Loops because wakeAll() follows any finished derivation, not only this id's.
    for (;;) {
        auto found = keys.keys.constFind(id);
        if (found != keys.keys.constEnd()) {
            return *found;
        }
        if (!keys.deriving.contains(id)) {
            break;
        }
        keys.derived.wait(&keys.mutex);
    }
    keys.deriving.insert(id);
    // Unlocked so that other ids can be served or derived meanwhile.
    lock.unlock();
    const QByteArray key = Pbkdf2(Pbkdf2Digest::Sha1, utf8, salt, Iterations, KeySize);
    lock.relock();
    keys.deriving.remove(id);
    keys.keys.insert(id, key);
    ++keys.derivations;
    keys.derived.wakeAll();
    return key;
}

QByteArray DerivedKeys::keyPragmaValue(const QString& password, const QByteArray& salt)
{
    return "\"x'" + rawKey(password, salt).toHex() + salt.toHex() + "'\"";
}

void DerivedKeys::deriveAhead(const QString& path, const QString& password)
{
    std::thread([path, password] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            bool ok = false;
            const QByteArray salt = DataFile::readSalt(db, path, &ok);
            if (ok && !salt.isEmpty()) {
                rawKey(password, salt);
            }
        }
        // Also reached when the open fails, since db may still hold a handle; closing a null
        // handle does nothing.
        sqlite3_close_v2(db);
    }).detach();
}

int DerivedKeys::derivations()
{
    QMutexLocker lock(&store().mutex);
    return store().derivations;
}

void DerivedKeys::forget()
{
    QMutexLocker lock(&store().mutex);
    // Derivations already running still insert their keys afterwards, and the count is kept.
    store().keys.clear();
}
