/*
 * Turns passwords into self-describing salted hashes and tokens into keyed digests, and makes the
 * random values both need. A password hash carries its own salt and round count, so checking one
 * needs nothing but the stored text. Digests and derived tokens depend on the two keys of the
 * instance instead.
 */
#include "local_backend/secret_hasher.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace korvane {

namespace {

constexpr int kPasswordHashBytes = 32;
// Set once at start from the options; each hash records its own count, so older
// hashes still verify after a change.
int passwordIterations = 50000;

// Fills whole four-byte words first and the rest byte by byte: for a count of 10, two words cover
// bytes 0 to 7 and the loop sets 8 and 9.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    for (int i = count - count % 4; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kPasswordHashBytes);
}

} // namespace

// The process key is drawn anew for each instance, so two instances derive different tokens from
// the same id.
SecretHasher::SecretHasher(QByteArray key)
    : m_key(std::move(key))
    , m_processKey(randomBytes(32))
{
}

void SecretHasher::setPasswordIterations(int iterations)
{
    passwordIterations = iterations;
}

QString SecretHasher::hashPassword(const QString& password)
{
    const QByteArray salt = randomBytes(16);
    // The dollar sign is not in the Base64 alphabet, so verifyPassword can split the text back
    // into exactly four parts.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(passwordIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, passwordIterations).toBase64()));
}

bool SecretHasher::verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    // toInt gives 0 for text that is not a number, so a damaged count is refused here too.
    const int iterations = parts.at(1).toInt();
    if (iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    return sameBytes(derive(password, salt, iterations), expected);
}

bool SecretHasher::sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers every differing bit without leaving early: 0x41 against 0x43 leaves 0x02, and no
    // later byte can clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString SecretHasher::digest(const QString& token) const
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(token.toUtf8(), m_key, QCryptographicHash::Sha256).toHex());
}

QString SecretHasher::derivedToken(const QString& id) const
{
    return QString::fromLatin1(QMessageAuthenticationCode::hash(id.toUtf8(), m_processKey, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Unpadded Base64 makes the default 32 bytes 43 characters long.
QString SecretHasher::randomToken(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Built as text, so leading zeros stay and the length is always count.
QString SecretHasher::randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return digits;
}

} // namespace korvane
