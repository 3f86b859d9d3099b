#pragma once

#include "shared/backend/auth_api.h"
#include "shared/backend/auth_event_stream.h"
#include "shared/backend/auth_session.h"

#include <QFuture>
#include <QPromise>
#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>
#include <optional>

namespace korvane {

class SecretStore;

// The signed-in session and every auth operation on it: keeps the session in the
// credential store, refreshes it before it expires (and after the server refused
// its token), and reports each change on an event stream.
class AuthClient : public QObject
{
    Q_OBJECT

public:
    // `secrets` may be null: the session then lives in memory only.
    AuthClient(HttpTransport& transport, const BackendConfig& config, SecretStore* secrets, QObject* parent = nullptr);
    ~AuthClient() override;

    // Tests drive time through this; unix seconds.
    void setClock(std::function<qint64()> nowSeconds);

    // Restores the stored session (refreshing it when it is about to expire), then
    // publishes the initial-session event and starts the refresh tick. Runs once.
    QCoro::Task<> initialize();
    // Completes once initialize() has restored (or failed to restore) the session.
    QCoro::Task<> initialized();
    bool isInitialized() const { return m_initialized; }

    const std::optional<AuthSession>& currentSession() const { return m_session; }
    AuthEventStream& events() { return m_events; }
    AuthApi& api() { return m_api; }

    QCoro::Task<SessionOrUser> signUp(QString email, QString password, QString redirectTo);
    QCoro::Task<> resendSignup(QString email, QString redirectTo);
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password);
    // A session in the answer signs in (recovery codes: the password-recovery event).
    QCoro::Task<SessionOrUser> verifyOtp(OtpType type, QString email, QString code);
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo);
    // Completes a mailed link's code exchange with the verifier kept since the request.
    QCoro::Task<AuthSession> exchangeCodeForSession(QString authCode);
    QCoro::Task<BackendUser> updatePassword(QString password);
    QCoro::Task<BackendUser> fetchUser();
    // Removes the local session and publishes signed-out first, then tells the
    // server; the server's 401/403/404 (already invalid session) is ignored.
    QCoro::Task<> signOut(SignOutScope scope);

    // One refresh at a time: a call while one runs waits for the same outcome. A
    // refusal of the refresh token ends the session (signed-out); no answer or a
    // 5xx keeps it and fails the call.
    QCoro::Task<AuthSession> refreshSession();
    // The access token for a user call, refreshed first when it is about to expire;
    // empty when signed out.
    QCoro::Task<QString> accessToken();
    // After the server refused `rejectedToken`: refresh once (unless someone already
    // did). True when a different token is now available.
    QCoro::Task<bool> recoverFromRejectedToken(QString rejectedToken);

    // What the 30 s tick does: refresh when the token is about to expire; when no
    // answer comes, try again after 0.2 s, 0.4 s, ... up to 30 s.
    void refreshIfExpiring();

    static constexpr qint64 kRefreshMarginSeconds = 90;
    static constexpr int kTickMilliseconds = 30000;

Q_SIGNALS:
    void initializationFinished();
    // After each write (or removal) of the session in the credential store: whether
    // the store now holds what this client holds. False means a restart will not
    // find this sign-in.
    void sessionStored(bool stored);

private:
    qint64 now() const { return m_nowSeconds(); }
    bool isExpiring(const AuthSession& session) const;
    void setSession(const std::optional<AuthSession>& session, AuthEventKind kind, bool revokedByServer = false);
    QCoro::Task<> persistSession();
    using UserCall = std::function<QCoro::Task<BackendUser>(AuthApi&, QString, QString)>;
    // A user call with a fresh token; a token the server calls bad is refreshed once.
    QCoro::Task<std::pair<BackendUser, QString>> withUserToken(UserCall call, QString argument);
    QCoro::Task<> runRefresh(std::shared_ptr<QPromise<AuthSession>> promise, QString refreshToken);
    QCoro::Task<std::optional<CodeChallenge>> startCodeFlow(bool recovery);
    void scheduleRetry();

    AuthApi m_api;
    const BackendConfig& m_config;
    SecretStore* m_secrets;
    std::function<qint64()> m_nowSeconds;
    std::optional<AuthSession> m_session;
    AuthEventStream m_events;
    QTimer m_tick;
    std::optional<QFuture<AuthSession>> m_refresh;
    int m_retryAttempt = 0;
    bool m_retryScheduled = false;
    bool m_initializeStarted = false;
    bool m_initialized = false;
    // Kept here as well, so a code exchange works on a machine without a credential store.
    QString m_codeVerifier;
    bool m_codeVerifierForRecovery = false;
    quint64 m_sessionGeneration = 0;
};

} // namespace korvane
