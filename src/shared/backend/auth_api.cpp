/*
 * Wraps the auth service's HTTP endpoints as coroutines. Each public method builds a JSON body and
 * query and hands them to call(), which adds the service path and headers, sends the request and
 * returns the answer as a JSON object. An unsuccessful reply leaves call() as the BackendError
 * made by authErrorFrom, so the methods deal with successful answers alone. Those that must end
 * with a session pass the object to requireSession; sign-up and code verification accept an answer
 * that has just a user. No session is remembered here: tokens come in as arguments and results go
 * back to the caller.
 */
#include "shared/backend/auth_api.h"

#include "shared/backend/backend_error.h"
#include "shared/backend/backend_headers.h"
#include "shared/backend/url_query.h"

#include <QJsonDocument>

namespace korvane {

namespace {

// Typed as QJsonValue so that both branches of the conditionals in addChallenge have the same
// type.
const QJsonValue kNull = QJsonValue(QJsonValue::Null);

// Built outside the coroutines: GCC 12 cannot keep a braced list alive across co_await.
QList<QPair<QString, QString>> queryOf(const char* name, const QString& value)
{
    return {{QString::fromLatin1(name), value}};
}

QString otpTypeName(OtpType type)
{
    switch (type) {
    case OtpType::Signup:
        return QLatin1String("signup");
    case OtpType::Recovery:
        return QLatin1String("recovery");
    case OtpType::Email:
        return QLatin1String("email");
    }
    return QLatin1String("signup");
}

// Both keys are written even without a challenge, as explicit JSON nulls rather than left out.
// updatePassword relies on this when it passes nullopt.
void addChallenge(QJsonObject& body, const std::optional<CodeChallenge>& challenge)
{
    body.insert(QLatin1String("code_challenge"), challenge ? QJsonValue(challenge->challenge) : kNull);
    body.insert(QLatin1String("code_challenge_method"), challenge ? QJsonValue(challenge->method) : kNull);
}

// The order of the keys is their priority. A value that is empty or not a string is passed over,
// so {"msg": "", "message": "Denied"} gives "Denied". With no match the result is an empty string.
QString firstString(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

// The 6-digit codes are often pasted as "123-456" or with spaces.
QString normalizedCode(const QString& code)
{
    QString digits;
    for (const QChar c : code)
        if (!c.isSpace() && c != QLatin1Char('-'))
            digits.append(c);
    return digits;
}

} // namespace

// A body that is not a JSON object reads as an empty one, so the error then carries the HTTP
// status with an empty message and code. As an example, {"code": 400, "error_code": "x", "msg":
// "m"} gives code "x" and message "m", while {"code": "bad_jwt"} gives code "bad_jwt".
BackendError authErrorFrom(const HttpReply& reply)
{
    if (!reply.answered)
        return BackendError::noAnswer(reply.timedOut);
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    const QString message = firstString(body, {"msg", "message", "error_description", "error"});
    // Newer bodies carry the code in "code", older ones in "error_code" (with a
    // numeric "code"), the oldest only an "error" word.
    QString code = firstString(body, {"error_code"});
    if (code.isEmpty() && body.value(QLatin1String("code")).isString())
        code = body.value(QLatin1String("code")).toString();
    // The same "error" word can end up as both code and message: {"error": "invalid_grant"} fills
    // both, but an "error_description" beside it takes over the message.
    if (code.isEmpty())
        code = firstString(body, {"error"});
    return BackendError::answered(reply.status, message, code);
}

// The transport and the configuration are kept by reference, so both must outlive this object and
// its running requests.
AuthApi::AuthApi(HttpTransport& transport, const BackendConfig& config, std::function<qint64()> nowSeconds)
    : m_transport(transport)
    , m_config(config)
    , m_nowSeconds(std::move(nowSeconds))
{
}

// The parameters are taken by value because a coroutine keeps its own copies of them in its frame;
// references to a caller's temporaries could dangle once the request suspends.
QCoro::Task<QJsonObject> AuthApi::call(HttpMethod method, QString path, QList<QPair<QString, QString>> query,
                                       std::optional<QJsonObject> body, QString bearer)
{
    HttpRequest request;
    request.method = method;
    request.url = m_config.baseUrl;
    // The service path is added to the base URL's own path instead of replacing it, so a base path
    // of "/x" and "/token" give "/x/auth/v1/token".
    request.url.setPath(m_config.baseUrl.path() + QLatin1String("/auth/v1") + path);
    if (!query.isEmpty())
        setEncodedQuery(request.url, query);
    // Calls made before there is a user token pass an empty bearer, and the public key then stands
    // in for it.
    request.headers = authHeaders(m_config.publicKey, bearer.isEmpty() ? m_config.publicKey : bearer);
    if (body)
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);

    const HttpReply reply = co_await m_transport.send(request);
    if (!reply.isSuccess())
        throw authErrorFrom(reply);
    // An empty or non-object body on success becomes an empty object. That suits calls such as
    // logout that ignore the answer; calls that need a session fail later, in requireSession.
    co_return QJsonDocument::fromJson(reply.body).object();
}

// Turns a successful reply without a usable session into an Api error, so callers never receive a
// half-filled session. The current time is passed along for reading the session.
AuthSession AuthApi::requireSession(const QJsonObject& object) const
{
    std::optional<AuthSession> session = AuthSession::fromJson(object, m_nowSeconds());
    if (!session)
        throw BackendError(BackendError::Kind::Api, QLatin1String("the answer holds no session"));
    return *session;
}

QCoro::Task<SessionOrUser> AuthApi::signUp(QString email, QString password, QString redirectTo,
                                           std::optional<CodeChallenge> challenge)
{
    QJsonObject body{{QLatin1String("email"), email},
                     {QLatin1String("password"), password},
                     {QLatin1String("data"), QJsonObject()},
                     {QLatin1String("gotrue_meta_security"), QJsonObject()}};
    addChallenge(body, challenge);
    const QJsonObject answer =
        co_await call(HttpMethod::Post, QLatin1String("/signup"), queryOf("redirect_to", redirectTo), body, {});
    SessionOrUser result;
    // Three answer shapes are tried in turn: a session, which brings its own user; a bare user,
    // known by its top-level "id"; and a user nested under "user". If none fits, both fields stay
    // empty and nothing is thrown.
    result.session = AuthSession::fromJson(answer, m_nowSeconds());
    if (result.session)
        result.user = result.session->user;
    else if (answer.contains(QLatin1String("id")))
        result.user = BackendUser::fromJson(answer);
    else if (answer.value(QLatin1String("user")).isObject())
        result.user = BackendUser::fromJson(answer.value(QLatin1String("user")).toObject());
    co_return result;
}

QCoro::Task<> AuthApi::resendSignup(QString email, QString redirectTo)
{
    const QJsonObject body{{QLatin1String("type"), QLatin1String("signup")}, {QLatin1String("email"), email}};
    co_await call(HttpMethod::Post, QLatin1String("/resend"), queryOf("redirect_to", redirectTo), body, {});
}

QCoro::Task<AuthSession> AuthApi::signInWithPassword(QString email, QString password)
{
    const QJsonObject body{{QLatin1String("email"), email},
                           {QLatin1String("password"), password},
                           {QLatin1String("gotrue_meta_security"), QJsonObject()}};
    const QJsonObject answer = co_await call(HttpMethod::Post, QLatin1String("/token"),
                                             queryOf("grant_type", QLatin1String("password")), body, {});
    co_return requireSession(answer);
}

QCoro::Task<AuthSession> AuthApi::refresh(QString refreshToken)
{
    const QJsonObject body{{QLatin1String("refresh_token"), refreshToken}};
    const QJsonObject answer = co_await call(HttpMethod::Post, QLatin1String("/token"),
                                             queryOf("grant_type", QLatin1String("refresh_token")), body, {});
    co_return requireSession(answer);
}

// The code is stripped of spaces and hyphens before it is sent, so "123-456" goes out as "123456".
// Unlike signUp, a bare top-level user is not recognised here, and the result may hold neither
// session nor user.
QCoro::Task<SessionOrUser> AuthApi::verifyOtp(OtpType type, QString email, QString code)
{
    const QJsonObject body{{QLatin1String("type"), otpTypeName(type)},
                           {QLatin1String("email"), email},
                           {QLatin1String("token"), normalizedCode(code)},
                           {QLatin1String("gotrue_meta_security"), QJsonObject()}};
    const QJsonObject answer = co_await call(HttpMethod::Post, QLatin1String("/verify"), {}, body, {});
    SessionOrUser result;
    result.session = AuthSession::fromJson(answer, m_nowSeconds());
    if (result.session)
        result.user = result.session->user;
    else if (answer.value(QLatin1String("user")).isObject())
        result.user = BackendUser::fromJson(answer.value(QLatin1String("user")).toObject());
    co_return result;
}

QCoro::Task<> AuthApi::recover(QString email, QString redirectTo, std::optional<CodeChallenge> challenge)
{
    QJsonObject body{{QLatin1String("email"), email}, {QLatin1String("gotrue_meta_security"), QJsonObject()}};
    addChallenge(body, challenge);
    co_await call(HttpMethod::Post, QLatin1String("/recover"), queryOf("redirect_to", redirectTo), body, {});
}

QCoro::Task<AuthSession> AuthApi::exchangeCode(QString authCode, QString codeVerifier)
{
    const QJsonObject body{{QLatin1String("auth_code"), authCode}, {QLatin1String("code_verifier"), codeVerifier}};
    const QJsonObject answer = co_await call(HttpMethod::Post, QLatin1String("/token"),
                                             queryOf("grant_type", QLatin1String("pkce")), body, {});
    co_return requireSession(answer);
}

// Runs with the user's own token as bearer. The answer is read as the user itself, not as a
// session, so the caller has to merge it into the session it holds.
QCoro::Task<BackendUser> AuthApi::updatePassword(QString accessToken, QString password)
{
    QJsonObject body{{QLatin1String("password"), password}};
    addChallenge(body, std::nullopt);
    const QJsonObject answer = co_await call(HttpMethod::Put, QLatin1String("/user"), {}, body, accessToken);
    co_return BackendUser::fromJson(answer);
}

QCoro::Task<BackendUser> AuthApi::user(QString accessToken)
{
    const QJsonObject answer = co_await call(HttpMethod::Get, QLatin1String("/user"), {}, std::nullopt, accessToken);
    co_return BackendUser::fromJson(answer);
}

// The token names the session to end, so it has to be fetched before the local session is dropped.
// The answer body is ignored.
QCoro::Task<> AuthApi::logout(QString accessToken, SignOutScope scope)
{
    const QString scopeName = scope == SignOutScope::Global ? QLatin1String("global") : QLatin1String("local");
    co_await call(HttpMethod::Post, QLatin1String("/logout"), queryOf("scope", scopeName), std::nullopt,
                  accessToken);
}

} // namespace korvane
