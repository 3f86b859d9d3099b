/*
 * Builds and checks three-part tokens: header, claims and signature, each in base64url without
 * padding and joined by dots. Signing and checking share one secret and one encoding. A check goes
 * from shape to signature to expiry, and the claims are handed out only after all three have
 * passed.
 */
#include "local_backend/token_signer.h"

#include "local_backend/secret_hasher.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QList>
#include <QMessageAuthenticationCode>

namespace korvane {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part)
{
    // Without the abort flag Qt skips characters outside the alphabet, so differing texts could
    // decode to the same bytes.
    const auto decoded = QByteArray::fromBase64Encoding(part, kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void report(TokenProblem* problem, TokenProblem value)
{
    if (problem)
        *problem = value;
}

} // namespace

QString TokenSigner::sign(const QJsonObject& claims) const
{
    const QByteArray signingInput = encodePart(QJsonObject{{"alg", "HS256"}, {"typ", "JWT"}}) + '.' + encodePart(claims);
    const QByteArray signature = QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + signature.toBase64(kBase64Url));
}

std::optional<QJsonObject> TokenSigner::verify(const QString& token, qint64 nowSeconds, TokenProblem* problem) const
{
    // Set first, so that each early return below on a misshapen token already carries its reason.
    report(problem, TokenProblem::Malformed);
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto header = decodePart(parts.at(0));
    const auto claims = decodePart(parts.at(1));
    if (!header || !claims || header->value("alg").toString() != QLatin1String("HS256"))
        return std::nullopt;
    // The hash covers the encoded text as received; JSON written out anew could differ in its
    // bytes.
    const QByteArray expected =
        QMessageAuthenticationCode::hash(parts.at(0) + '.' + parts.at(1), m_secret, QCryptographicHash::Sha256);
    const auto given = QByteArray::fromBase64Encoding(parts.at(2), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!given || !SecretHasher::sameBytes(*given, expected)) {
        report(problem, TokenProblem::BadSignature);
        return std::nullopt;
    }
    // A missing or non-numeric "exp" reads as 0 and so counts as expired. The bound is exclusive:
    // at 1000, an "exp" of 1000 is refused and 1001 passes.
    if (qint64(claims->value("exp").toDouble()) <= nowSeconds) {
        report(problem, TokenProblem::Expired);
        return std::nullopt;
    }
    report(problem, TokenProblem::None);
    return claims;
}

} // namespace korvane
