/*
 * Turns a request's token into a Caller. resolve picks the token out of the header and settles the
 * anonymous case; resolveToken verifies a token and copies its claims, and can also be called
 * directly with a token from elsewhere.
 */
#include "local_backend/caller_resolver.h"

#include "local_backend/backend_request.h"

#include <QDateTime>

namespace korvane {

Caller CallerResolver::resolve(const BackendRequest& request, bool acceptTokenScheme) const
{
    QString token = request.authorization("Bearer");
    if (token.isEmpty() && acceptTokenScheme)
        token = request.authorization("Token");
    if (token.isEmpty() || token == m_publicKey)
        return {};
    return resolveToken(token);
}

Caller CallerResolver::resolveToken(const QString& token) const
{
    TokenProblem problem = TokenProblem::None;
    const auto claims = m_signer.verify(token, QDateTime::currentSecsSinceEpoch(), &problem);
    Caller caller;
    if (!claims) {
        // Expiry keeps a state of its own; every other verification problem becomes Invalid.
        caller.state = problem == TokenProblem::Expired ? Caller::State::Expired : Caller::State::Invalid;
        return caller;
    }
    // A verified token must also have the expected audience and a subject, so a Caller in state
    // User always has a non-empty userId.
    if (claims->value("aud").toString() != QLatin1String("authenticated") || claims->value("sub").toString().isEmpty()) {
        caller.state = Caller::State::Invalid;
        return caller;
    }
    caller.state = Caller::State::User;
    caller.userId = claims->value("sub").toString();
    caller.email = claims->value("email").toString();
    caller.sessionId = claims->value("session_id").toString();
    caller.expiresAt = qint64(claims->value("exp").toDouble());
    return caller;
}

} // namespace korvane
