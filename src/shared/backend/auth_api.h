#pragma once

#include "shared/backend/auth_session.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/backend_user.h"
#include "shared/backend/http_transport.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace korvane {

// The code-exchange challenge sent with a sign-up or a recovery request.
struct CodeChallenge
{
    QString challenge;
    QString method;
};

// What a sign-up or a code verification answers: a session, or only the user
// (the account waits for its e-mail confirmation).
struct SessionOrUser
{
    std::optional<AuthSession> session;
    std::optional<BackendUser> user;
};

enum class OtpType { Signup, Recovery, Email };
enum class SignOutScope { Local, Global };

// The auth service's calls, one request each, with no state of their own. Failures
// throw BackendError.
class AuthApi
{
public:
    AuthApi(HttpTransport& transport, const BackendConfig& config, std::function<qint64()> nowSeconds);

    QCoro::Task<SessionOrUser> signUp(QString email, QString password, QString redirectTo,
                                      std::optional<CodeChallenge> challenge);
    QCoro::Task<> resendSignup(QString email, QString redirectTo);
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password);
    QCoro::Task<AuthSession> refresh(QString refreshToken);
    QCoro::Task<SessionOrUser> verifyOtp(OtpType type, QString email, QString code);
    QCoro::Task<> recover(QString email, QString redirectTo, std::optional<CodeChallenge> challenge);
    QCoro::Task<AuthSession> exchangeCode(QString authCode, QString codeVerifier);
    QCoro::Task<BackendUser> updatePassword(QString accessToken, QString password);
    QCoro::Task<BackendUser> user(QString accessToken);
    QCoro::Task<> logout(QString accessToken, SignOutScope scope);

private:
    QCoro::Task<QJsonObject> call(HttpMethod method, QString path, QList<QPair<QString, QString>> query,
                                  std::optional<QJsonObject> body, QString bearer);
    AuthSession requireSession(const QJsonObject& object) const;

    HttpTransport& m_transport;
    const BackendConfig& m_config;
    std::function<qint64()> m_nowSeconds;
};

// The failure an auth answer carries; for the error bodies of every API version.
BackendError authErrorFrom(const HttpReply& reply);

} // namespace korvane
