#pragma once

#include <QByteArray>
#include <QString>

namespace korvane {

// Hashes of secrets the backend must recognise but never keep: passwords get a
// salted, slow PBKDF2 hash; high-entropy tokens and e-mail codes a keyed digest
// (HMAC with the server's own key), which still lets the backend look them up.
class SecretHasher
{
public:
    explicit SecretHasher(QByteArray key);

    // The cost of new password hashes (PBKDF2 rounds).
    static void setPasswordIterations(int iterations);
    static QString hashPassword(const QString& password);
    static bool verifyPassword(const QString& password, const QString& stored);

    QString digest(const QString& token) const;
    // A token this process can make again from its id, so that the backend never
    // keeps the token itself (a refresh token handed out a second time). The key
    // lives in memory only: the data file alone never yields a live token.
    QString derivedToken(const QString& id) const;

    // Random URL-safe text with the given number of random bytes behind it.
    static QString randomToken(int bytes = 32);
    static QString randomDigits(int count);
    // Compares in time that does not depend on where the bytes differ.
    static bool sameBytes(const QByteArray& a, const QByteArray& b);

private:
    QByteArray m_key;
    QByteArray m_processKey;
};

} // namespace korvane
