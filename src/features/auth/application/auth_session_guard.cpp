#include "features/auth/application/auth_session_guard.h"

#include "features/auth/application/auth_credentials_store.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_error.h"
#include "shared/util/best_effort.h"

#include <QDebug>

namespace korvane {

namespace {

// The server refused the pair itself (not the network, not a server fault).
bool refusesPassword(const BackendError& error)
{
    const QString code = error.code();
    return error.kind() == BackendError::Kind::Api
        && (code == QLatin1String("invalid_credentials") || code == QLatin1String("invalid_grant")
            || error.message().contains(QLatin1String("Invalid login credentials"), Qt::CaseInsensitive));
}

} // namespace

AuthSessionGuard::AuthSessionGuard(AuthCredentialsStore& credentials, AuthClient& client, QObject* parent)
    : QObject(parent)
    , m_credentials(credentials)
    , m_client(client)
{
}

AuthSessionGuard::~AuthSessionGuard() = default;

void AuthSessionGuard::start()
{
    if (m_subscription)
        return;
    m_subscription = m_client.events().subscribe([this](const AuthEvent& event) {
        if (event.kind != AuthEventKind::SignedOut)
            return;
        if (event.revokedByServer) {
            // Someone ended this session on the server (a sign-out everywhere):
            // silently signing in again would undo it.
            tryBestEffortSync([this] { m_credentials.markIntentionalSignOut(); });
            return;
        }
        restoreIfNeeded();
    });
    if (!m_client.currentSession())
        restoreIfNeeded();
}

void AuthSessionGuard::dispose()
{
    m_subscription.reset();
}

QCoro::Task<> AuthSessionGuard::restoreIfNeeded()
{
    if (m_restoring)
        co_return;
    m_restoring = true;
    bool refused = false;
    try {
        co_await attempt();
    } catch (const BackendError& error) {
        qDebug().noquote() << "AuthSessionGuard: restore failed: " + error.text();
        refused = refusesPassword(error);
    } catch (const std::exception& error) {
        qDebug().noquote() << "AuthSessionGuard: restore failed: " + QString::fromUtf8(error.what());
    }
    if (refused)
        co_await tryForgetPassword();
    m_restoring = false;
}

QCoro::Task<> AuthSessionGuard::attempt()
{
    // A stored session may still be on its way back from the credential store.
    co_await m_client.initialized();
    if (m_client.currentSession())
        co_return;
    if (m_credentials.wasIntentionalSignOut())
        co_return;
    const std::optional<SavedCredentials> saved = co_await m_credentials.read();
    if (!saved)
        co_return;
    co_await m_client.signInWithPassword(saved->email, saved->password);
    qDebug() << "AuthSessionGuard: session restored silently";
}

QCoro::Task<> AuthSessionGuard::tryForgetPassword()
{
    // Changed or reset elsewhere: trying it on every trigger would only hammer the
    // server (and could lock the account).
    try {
        co_await m_credentials.clear();
    } catch (const std::exception& error) {
        qWarning() << "AuthSessionGuard: could not forget the refused password:" << error.what();
    }
}

} // namespace korvane
