/*
 * Makes and checks master-password verifiers of the form scheme$iterations$salt$hash. The salt is
 * 16 random bytes and the hash is a 32-byte PBKDF2-HMAC-SHA256 of the password's UTF-8, both
 * base64 without '='. Checking rehashes the typed password with the stored salt and count.
 */
#include "data/masterpasswordverifier.h"

#include "platform/filedriver/pbkdf2.h"
#include "platform/runtime/fixedtext.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int Iterations = 600000; // the count recommended for PBKDF2-HMAC-SHA256 at the time of writing
constexpr int SaltSize = 16;
constexpr int HashSize = 32;
constexpr int MaxIterations = 10 * Iterations; // a damaged record must not hold the check up for long

QByteArray passwordBytes(const QString& password)
{
    return ClipView(password).toUtf8();
}

QByteArray hashOf(const QString& password, const QByteArray& salt, int iterations)
{
    return Pbkdf2(Pbkdf2Digest::Sha256, passwordBytes(password), salt, iterations, HashSize);
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
}

} // namespace

QString MasterPasswordVerifier(const QString& password)
{
    if (ClipView(password).isEmpty()) {
        return QString();
    }
    // Four 32-bit words from the system generator make up the 16-byte salt.
    quint32 words[SaltSize / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), sizeof words);
    // For example, "pbkdf2-sha256$600000$" plus 22 salt characters, '$' and 43 hash characters
    // comes to 87 characters, which fits VERIFIER's 128.
    return QStringList{Scheme, QString::number(Iterations), base64(salt), base64(hashOf(password, salt, Iterations))}
        .join(u'$');
}

bool MatchesMasterPassword(const QString& typed, const QString& verifier)
{
    const QStringView stored = ClipView(verifier);
    // A blank verifier means protection is off, so only a blank typed password matches.
    if (stored.isEmpty()) {
        return ClipView(typed).isEmpty();
    }
    const QList<QStringView> parts = stored.split(u'$');
    bool numeric = false;
    // The part count is checked before parts[1] is read. A count outside 1 to 6,000,000 is
    // rejected without any hashing.
    const int iterations = parts.size() == 4 ? parts[1].toInt(&numeric) : 0;
    if (parts.size() != 4 || parts[0] != Scheme || !numeric || iterations < 1 || iterations > MaxIterations) {
        return false;
    }
    const auto decode = [](QStringView text) {
        return QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto salt = decode(parts[2]);
    const auto hash = decode(parts[3]);
    // A salt that fails to decode, an empty salt, or a hash that is not 32 bytes rejects the
    // password.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashSize) {
        return false;
    }
    // The stored count is used rather than Iterations, so a verifier made with another count still
    // checks.
    return SameSecret(hashOf(typed, salt.decoded, iterations), hash.decoded);
}
