#pragma once

#include "local_backend/token_signer.h"

#include <QString>

namespace korvane {

struct BackendRequest;

// Who sent a request, from its access token.
struct Caller
{
    enum class State { Anonymous, User, Invalid, Expired };
    State state = State::Anonymous;
    QString userId;
    QString email;
    QString sessionId;
    qint64 expiresAt = 0; // seconds since the epoch

    bool isUser() const { return state == State::User; }
};

class CallerResolver
{
public:
    CallerResolver(const TokenSigner& signer, QString publicKey) : m_signer(signer), m_publicKey(std::move(publicKey)) { }

    // "Authorization: Bearer <jwt>" (or "Token <jwt>" where allowed). No header, or
    // the public key itself, is an anonymous caller.
    Caller resolve(const BackendRequest& request, bool acceptTokenScheme = false) const;
    Caller resolveToken(const QString& token) const;

private:
    const TokenSigner& m_signer;
    QString m_publicKey;
};

} // namespace korvane
