/*
 * Makes the two strings of a PKCE exchange, a verifier from the system's random source and the
 * challenge hashed from it, both as base64url without padding.
 */
#include "shared/backend/pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace korvane {

namespace {

// 56 bytes are 448 bits, which at 6 bits a character give a verifier of 75 characters.
constexpr int kVerifierBytes = 56;

const QByteArray::Base64Options kUrlSafe = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

QString generateCodeVerifier()
{
    QByteArray random(kVerifierBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toBase64(kUrlSafe));
}

QString codeChallengeFor(const QString& verifier)
{
    // The hash covers the verifier's text, not the random bytes behind it.
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kUrlSafe));
}

} // namespace korvane
