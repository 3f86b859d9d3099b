/*
 * Holds the current session and keeps it stored, refreshed and announced. Sign-ins, code exchanges
 * and refreshes get their session from m_api and pass it to setSession, which replaces m_session,
 * starts the write to the secret store and publishes an event. Each replacement raises
 * m_sessionGeneration; work that was suspended compares its saved number to learn whether a newer
 * session has overtaken it. Refreshes share one running request through m_refresh, whether a token
 * request, a rejected token or the timer asked for them. initialize() loads the stored session and
 * starts the timer, and initialized() waits for that to finish.
 */
#include "shared/backend/auth_client.h"

#include "shared/backend/backend_error.h"
#include "shared/backend/pkce.h"
#include "shared/backend/secret_store.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kRetryBaseMilliseconds = 200;
constexpr int kRetryCapMilliseconds = 30000;
// Added to a stored verifier to remember that the link belongs to a password reset, even after a
// restart. A PKCE verifier cannot contain "/", so the mark cannot be mistaken for part of one.
const QString kRecoveryMark = QLatin1String("/recovery");

QString codeVerifierKey(const BackendConfig& config)
{
    return config.sessionStorageKey() + QLatin1String("-code-verifier");
}

// Best effort: a secret that cannot be stored stays in memory only.
// True when the store took the change.
QCoro::Task<bool> storeQuietly(SecretStore* secrets, QString key, std::optional<QString> value)
{
    if (!secrets)
        co_return false;
    try {
        if (value)
            co_await secrets->write(key, *value);
        else
            co_await secrets->remove(key);
        co_return true;
    } catch (const std::exception& error) {
        qWarning() << "auth: secret not stored:" << error.what();
    }
    co_return false;
}

} // namespace

// The clock given to m_api calls now() when a time is needed, not during construction. The timer
// is set up here but started by initialize(), once the stored session has been dealt with.
AuthClient::AuthClient(HttpTransport& transport, const BackendConfig& config, SecretStore* secrets, QObject* parent)
    : QObject(parent)
    , m_api(transport, config, [this] { return now(); })
    , m_config(config)
    , m_secrets(secrets)
    , m_nowSeconds([] { return QDateTime::currentSecsSinceEpoch(); })
{
    m_tick.setInterval(kTickMilliseconds);
    connect(&m_tick, &QTimer::timeout, this, &AuthClient::refreshIfExpiring);
}

AuthClient::~AuthClient() = default;

void AuthClient::setClock(std::function<qint64()> nowSeconds)
{
    m_nowSeconds = std::move(nowSeconds);
}

// The margin is capped at half the token's lifetime: with expiresIn 60 it is at most 30 seconds. A
// token already past its expiry gives a negative difference and counts as expiring.
bool AuthClient::isExpiring(const AuthSession& session) const
{
    // A token that lives shorter than the margin would otherwise refresh on every call.
    qint64 margin = kRefreshMarginSeconds;
    if (session.expiresIn > 0)
        margin = std::min(margin, session.expiresIn / 2);
    return session.expiresAt - now() < margin;
}

QCoro::Task<> AuthClient::initialize()
{
    if (m_initializeStarted) {
        // A second call does not load again; it waits for the first one to finish.
        co_await initialized();
        co_return;
    }
    m_initializeStarted = true;
    // The client can go (an account switch, the app closing) while the store is read
    // or the session refreshed: nothing of it may be touched after that.
    const QPointer<AuthClient> alive(this);
    const quint64 generation = m_sessionGeneration;
    std::optional<AuthSession> stored;
    if (m_secrets) {
        try {
            const std::optional<QString> text = co_await m_secrets->read(m_config.sessionStorageKey());
            if (!alive)
                co_return;
            if (text)
                stored = AuthSession::fromJson(QJsonDocument::fromJson(text->toUtf8()).object(), now());
        } catch (const std::exception& error) {
            if (!alive)
                co_return;
            qWarning() << "auth: stored session not read:" << error.what();
        }
    }
    // A sign-in or sign-out while the store was read wins over the stored session.
    if (stored && generation == m_sessionGeneration) {
        // Assigned directly instead of through setSession: the session came from the store, so it
        // needs no write back, and InitialSession below announces it.
        m_session = stored;
        if (m_config.autoRefreshToken && isExpiring(*stored)) {
            try {
                // A refused refresh may clear m_session by way of runRefresh, while a passing
                // failure keeps it. The InitialSession event therefore carries m_session as it
                // stands afterwards, not the stored copy.
                co_await refreshSession();
            } catch (const BackendError& error) {
                if (alive)
                    qWarning() << "auth: stored session not refreshed:" << error.text();
            }
            if (!alive)
                co_return;
        }
    }
    // Set before the signal, because initialized() looks at this flag first. A caller arriving
    // after the signal would otherwise wait for one that is not sent again.
    m_initialized = true;
    m_events.publish(AuthEvent{AuthEventKind::InitialSession, m_session, false});
    if (m_config.autoRefreshToken)
        m_tick.start();
    Q_EMIT initializationFinished();
}

QCoro::Task<> AuthClient::initialized()
{
    if (!m_initialized)
        co_await qCoro(this, &AuthClient::initializationFinished);
}

// The one path for session changes after loading. The generation is raised before persistSession,
// which takes its number to match its answer to this change. The write is not awaited, so
// listeners get the event without waiting for the store to finish.
void AuthClient::setSession(const std::optional<AuthSession>& session, AuthEventKind kind, bool revokedByServer)
{
    m_session = session;
    ++m_sessionGeneration;
    if (!session)
        m_retryAttempt = 0;
    persistSession();
    m_events.publish(AuthEvent{kind, m_session, revokedByServer});
}

// A missing session turns into a removal of the stored entry. The text is built before the first
// suspension, so a later change to m_session cannot alter what this write stores.
QCoro::Task<> AuthClient::persistSession()
{
    if (!m_secrets)
        co_return;
    std::optional<QString> text;
    if (m_session)
        text = QString::fromUtf8(QJsonDocument(m_session->toJson()).toJson(QJsonDocument::Compact));
    const QPointer<AuthClient> alive(this);
    const quint64 generation = m_sessionGeneration;
    const bool stored = co_await storeQuietly(m_secrets, m_config.sessionStorageKey(), text);
    // A later session has its own write, and its own answer.
    if (alive && generation == m_sessionGeneration)
        Q_EMIT sessionStored(stored);
}

// Keeps the verifier here and sends out just the challenge derived from it. Each start overwrites
// the previous verifier, in memory and in the store, so a link from an earlier flow can no longer
// be exchanged. The in-memory copy serves when the store fails.
QCoro::Task<std::optional<CodeChallenge>> AuthClient::startCodeFlow(bool recovery)
{
    m_codeVerifier = generateCodeVerifier();
    m_codeVerifierForRecovery = recovery;
    const QString stored = recovery ? m_codeVerifier + kRecoveryMark : m_codeVerifier;
    co_await storeQuietly(m_secrets, codeVerifierKey(m_config), stored);
    co_return CodeChallenge{codeChallengeFor(m_codeVerifier), QString::fromLatin1(kCodeChallengeMethod)};
}

QCoro::Task<SessionOrUser> AuthClient::signUp(QString email, QString password, QString redirectTo)
{
    // The challenge must exist before the request, since the link that comes back can be exchanged
    // only with its matching verifier.
    const std::optional<CodeChallenge> challenge = co_await startCodeFlow(false);
    SessionOrUser result = co_await m_api.signUp(email, password, redirectTo, challenge);
    if (result.session)
        setSession(result.session, AuthEventKind::SignedIn);
    co_return result;
}

QCoro::Task<> AuthClient::resendSignup(QString email, QString redirectTo)
{
    co_await m_api.resendSignup(email, redirectTo);
}

QCoro::Task<AuthSession> AuthClient::signInWithPassword(QString email, QString password)
{
    const AuthSession session = co_await m_api.signInWithPassword(email, password);
    setSession(session, AuthEventKind::SignedIn);
    co_return session;
}

QCoro::Task<SessionOrUser> AuthClient::verifyOtp(OtpType type, QString email, QString code)
{
    SessionOrUser result = co_await m_api.verifyOtp(type, email, code);
    // Without a session in the answer nothing changes here, and the caller sees just the user, if
    // there is one. A recovery code signs in too, but under its own event kind, so listeners can
    // tell it from an ordinary sign-in.
    if (result.session)
        setSession(result.session,
                   type == OtpType::Recovery ? AuthEventKind::PasswordRecovery : AuthEventKind::SignedIn);
    co_return result;
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email, QString redirectTo)
{
    const std::optional<CodeChallenge> challenge = co_await startCodeFlow(true);
    co_await m_api.recover(email, redirectTo, challenge);
}

// Takes the verifier from the store first, since the link may open after a restart, and falls back
// on the copy in memory. A stored "abc/recovery" gives verifier "abc" and a PasswordRecovery
// event; plain "abc" gives SignedIn.
QCoro::Task<AuthSession> AuthClient::exchangeCodeForSession(QString authCode)
{
    QString stored;
    if (m_secrets) {
        try {
            stored = (co_await m_secrets->read(codeVerifierKey(m_config))).value_or(QString());
        } catch (const SecretStoreUnavailable&) {
        }
    }
    if (stored.isEmpty() && !m_codeVerifier.isEmpty())
        stored = m_codeVerifier + (m_codeVerifierForRecovery ? kRecoveryMark : QString());
    if (stored.isEmpty())
        throw BackendError::client(QLatin1String("No code verifier for this link"));
    const bool recovery = stored.endsWith(kRecoveryMark);
    const QString verifier = recovery ? stored.chopped(kRecoveryMark.size()) : stored;

    const AuthSession session = co_await m_api.exchangeCode(authCode, verifier);
    // The verifier is dropped once the exchange has succeeded. A failed exchange throws before
    // this point and leaves it in place for another try.
    m_codeVerifier.clear();
    co_await storeQuietly(m_secrets, codeVerifierKey(m_config), std::nullopt);
    setSession(session, recovery ? AuthEventKind::PasswordRecovery : AuthEventKind::SignedIn);
    co_return session;
}

QCoro::Task<BackendUser> AuthClient::updatePassword(QString password)
{
    const auto [user, token] = co_await withUserToken(
        [](AuthApi& api, QString token, QString password) { return api.updatePassword(token, password); }, password);
    // The session may have changed during the request. Comparing with the token that was actually
    // used keeps this user from being written into another session.
    if (m_session && m_session->accessToken == token) {
        AuthSession updated = *m_session;
        updated.user = user;
        setSession(updated, AuthEventKind::UserUpdated);
    }
    co_return user;
}

QCoro::Task<BackendUser> AuthClient::fetchUser()
{
    const auto [user, token] =
        co_await withUserToken([](AuthApi& api, QString token, QString) { return api.user(token); }, QString());
    co_return user;
}

// Runs a call with a current token and returns that token beside the user. A bad_jwt refusal with
// status 403 on the first attempt leads to one recovery and a second attempt; a second refusal, or
// any other error, goes to the caller.
QCoro::Task<std::pair<BackendUser, QString>> AuthClient::withUserToken(UserCall call, QString argument)
{
    for (int attempt = 0;; ++attempt) {
        const QString token = co_await accessToken();
        if (token.isEmpty())
            throw BackendError::client(QLatin1String("Not signed in"));
        // Carries the error out of the catch block, because C++ does not allow co_await inside a
        // handler.
        std::exception_ptr failure;
        try {
            const BackendUser user = co_await call(m_api, token, argument);
            co_return std::make_pair(user, token);
        } catch (const BackendError& error) {
            // An access token the auth service no longer accepts: refresh once and retry.
            const bool rejected = error.status() == 403 && error.code() == QLatin1String("bad_jwt");
            if (attempt > 0 || !rejected)
                throw;
            failure = std::current_exception();
        }
        if (!co_await recoverFromRejectedToken(token))
            std::rethrow_exception(failure);
    }
}

QCoro::Task<> AuthClient::signOut(SignOutScope scope)
{
    // A fresh token, so that a sign-out everywhere is not refused as expired.
    QString token;
    if (m_session) {
        try {
            token = co_await accessToken();
        } catch (const BackendError&) {
            token = m_session ? m_session->accessToken : QString();
        }
    }
    // Refreshing may itself have ended the session; one signed-out event is enough.
    const std::optional<AuthEvent>& latest = m_events.latest();
    // Ends the local session before the server is asked, so a failing logout request still leaves
    // the user signed out here. The token was copied beforehand for that request.
    if (m_session || !latest || latest->kind != AuthEventKind::SignedOut)
        setSession(std::nullopt, AuthEventKind::SignedOut);
    // The verifier of a confirmation or reset link never followed is of no use to
    // anyone signing in next, and is not left in the credential store.
    m_codeVerifier.clear();
    const QPointer<AuthClient> alive(this);
    co_await storeQuietly(m_secrets, codeVerifierKey(m_config), std::nullopt);
    if (!alive || token.isEmpty())
        co_return;
    try {
        co_await m_api.logout(token, scope);
    } catch (const BackendError& error) {
        // With 401, 403 or 404 the server no longer accepts the token or knows the session, so the
        // sign-out counts as done. An error without a status becomes 0 and is thrown on.
        const int status = error.status().value_or(0);
        if (status != 401 && status != 403 && status != 404)
            throw;
    }
}

// Callers that arrive while a refresh is running wait on the same future, so they share one
// request and its result or exception.
QCoro::Task<AuthSession> AuthClient::refreshSession()
{
    if (!m_refresh) {
        if (!m_session)
            throw BackendError::client(QLatin1String("Not signed in"));
        auto promise = std::make_shared<QPromise<AuthSession>>();
        promise->start();
        m_refresh = promise->future();
        runRefresh(promise, m_session->refreshToken);
    }
    const QFuture<AuthSession> flight = *m_refresh;
    co_return co_await flight;
}

QCoro::Task<> AuthClient::runRefresh(std::shared_ptr<QPromise<AuthSession>> promise, QString refreshToken)
{
    const quint64 generation = m_sessionGeneration;
    try {
        const AuthSession session = co_await m_api.refresh(refreshToken);
        // Cleared before the event and before the promise is settled, so a listener or waiter
        // asking for a refresh starts a new one instead of joining this finished one.
        m_refresh.reset();
        m_retryAttempt = 0;
        // A sign-out or another sign-in meanwhile wins over this refresh.
        if (generation == m_sessionGeneration)
            setSession(session, AuthEventKind::TokenRefreshed);
        // Waiters get the refreshed session even when a newer one has overtaken it and m_session
        // was left alone.
        promise->addResult(session);
    } catch (const BackendError& error) {
        m_refresh.reset();
        // A rate limit or a request time-out says nothing about the session: keep it.
        const int status = error.status().value_or(0);
        const bool passing = error.isTransient() || status == 408 || status == 429;
        // The session ends only on a lasting refusal that did not arise in the client itself, and
        // only if it is still the session this refresh began with. The event's revoked flag is
        // false for "session_expired" and true for other codes.
        if (!passing && error.kind() != BackendError::Kind::Client && generation == m_sessionGeneration) {
            qWarning() << "auth: session ended, refresh refused:" << error.text();
            setSession(std::nullopt, AuthEventKind::SignedOut, error.code() != QLatin1String("session_expired"));
        }
        promise->setException(std::make_exception_ptr(error));
    } catch (...) {
        // Never leave the waiters of this flight hanging.
        m_refresh.reset();
        promise->setException(std::current_exception());
    }
    promise->finish();
}

// An empty string means there is no usable token. m_session is read again after the refresh, which
// may have replaced or cleared it.
QCoro::Task<QString> AuthClient::accessToken()
{
    if (!m_session)
        co_return QString();
    if (isExpiring(*m_session)) {
        try {
            co_await refreshSession();
        } catch (const BackendError& error) {
            // No answer: the old token may still be good. A refusal has ended the session.
            if (!error.isTransient())
                co_return QString();
        }
    }
    co_return m_session ? m_session->accessToken : QString();
}

QCoro::Task<bool> AuthClient::recoverFromRejectedToken(QString rejectedToken)
{
    if (!m_session)
        co_return false;
    // Another caller has already replaced the token, so a retry can use the new one without a
    // further refresh.
    if (m_session->accessToken != rejectedToken)
        co_return true;
    try {
        co_await refreshSession();
    } catch (const BackendError&) {
        co_return false;
    }
    co_return m_session && m_session->accessToken != rejectedToken;
}

void AuthClient::refreshIfExpiring()
{
    if (!m_config.autoRefreshToken || !m_session || m_refresh || !isExpiring(*m_session))
        return;
    // The client is passed as a parameter, not captured: captures live in the temporary lambda,
    // which is gone once the coroutine suspends, while parameters are copied into its frame.
    [](AuthClient* self) -> QCoro::Task<> {
        try {
            co_await self->refreshSession();
        } catch (const BackendError& error) {
            if (error.isTransient())
                self->scheduleRetry();
        }
    }(this);
}

// Doubles the wait from 200 ms: 200, 400, 800 and so on to 25600, after which 51200 is cut to
// 30000. Limiting the shift to 16 keeps the product at 13107200 or less; a shift of 24 would
// overflow an int. The count starts over after a successful refresh or when the session is
// cleared.
void AuthClient::scheduleRetry()
{
    if (m_retryScheduled)
        return;
    const int delay = std::min(kRetryCapMilliseconds, kRetryBaseMilliseconds << std::min(m_retryAttempt, 16));
    ++m_retryAttempt;
    m_retryScheduled = true;
    // With this as context, Qt drops the callback if the client is destroyed first. The flag is
    // lowered before the new attempt so that its failure can schedule the next one.
    QTimer::singleShot(delay, this, [this] {
        m_retryScheduled = false;
        refreshIfExpiring();
    });
}

} // namespace korvane
