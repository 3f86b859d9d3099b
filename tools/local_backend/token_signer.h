#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

enum class TokenProblem { None, Malformed, BadSignature, Expired };

// HS256 JSON Web Tokens with the backend's own secret.
class TokenSigner
{
public:
    explicit TokenSigner(QByteArray secret) : m_secret(std::move(secret)) { }

    QString sign(const QJsonObject& claims) const;
    // The claims of a token signed with this secret whose "exp" lies after nowSeconds.
    std::optional<QJsonObject> verify(const QString& token, qint64 nowSeconds, TokenProblem* problem = nullptr) const;

private:
    QByteArray m_secret;
};

} // namespace korvane
