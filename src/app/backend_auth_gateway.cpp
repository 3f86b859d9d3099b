/*
 * Adapts the scope's user state and auth controller, and the client's code exchange, to the
 * gateway interface. The two asynchronous calls start a coroutine and drop its task, which does
 * not stop it, so results come back through `done` or the log.
 */
#include "app/backend_auth_gateway.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/domain/app_user.h"
#include "features/auth/domain/auth_wording.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/backend_client.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

BackendAuthGateway::BackendAuthGateway(ProviderScope& scope, BackendClient& client, QObject* parent)
    : AuthGateway(parent)
    , m_client(client)
    , m_user(scope.read(currentUserProvider))
    , m_controller(scope.read(authControllerProvider))
{
    // Signal to signal: a change of the user state goes out as the gateway's own.
    connect(m_user.get(), &CurrentUserState::changed, this, &AuthGateway::changed);
}

std::optional<SignedInUser> BackendAuthGateway::currentUser() const
{
    const AppUserPtr user = m_user->value();
    if (!user)
        return std::nullopt;
    // An empty address becomes no address, so callers need only one test.
    return SignedInUser{user->id, user->email.isEmpty() ? std::nullopt : std::optional<QString>(user->email)};
}

void BackendAuthGateway::signIn(const QString& email, const QString& password,
                                std::function<void(const std::optional<QString>& error)> done)
{
    runSignIn(email, password, std::move(done));
}

// Parameters are taken by value because the coroutine outlives the call: references would dangle
// after the first suspension.
QCoro::Task<> BackendAuthGateway::runSignIn(QString email, QString password,
                                            std::function<void(const std::optional<QString>& error)> done)
{
    std::optional<QString> error;
    try {
        co_await m_controller->signIn(email, password, true);
    } catch (const UserFacingError& failure) {
        // This message is already meant for the user and passes unchanged; other exceptions are
        // worded below.
        error = failure.message();
    } catch (const std::exception& failure) {
        error = signInErrorMessage(authFailureText(failure));
    }
    // Outside the try, so an exception thrown by `done` is not taken for a failed sign-in.
    done(error);
}

void BackendAuthGateway::exchangeCode(const QString& code)
{
    runExchange(code);
}

QCoro::Task<> BackendAuthGateway::runExchange(QString code)
{
    try {
        // Fails unless this app holds the verifier of the request that sent the link.
        co_await m_client.auth().exchangeCodeForSession(code);
    } catch (const std::exception& failure) {
        // The failure ends here, as the caller has already gone on and gets no answer.
        qWarning() << "sign-in link refused:" << failure.what();
    }
}

} // namespace korvane
