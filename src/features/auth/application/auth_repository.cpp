/*
 * Carries out the account operations by awaiting the backend client's auth calls, plus one remote
 * procedure for deleting the account. A failure leaves the coroutine as an exception at the
 * caller's co_await. Answers that arrive without an error but miss their purpose, such as an
 * accepted code without a session, are turned into errors here. The current session and the auth
 * events pass through the same conversion, so both yield the same kind of user.
 */
#include "features/auth/application/auth_repository.h"

#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/backend_error.h"

#include <QDebug>

namespace korvane {

namespace {

BackendError notSignedIn()
{
    return BackendError::client(QLatin1String("Not signed in"));
}

AppUserPtr userOf(const std::optional<AuthSession>& session)
{
    return session ? AppUser::fromBackendUser(&session->user) : nullptr;
}

} // namespace

AppUserPtr AuthRepository::currentUser() const
{
    return userOf(m_client.auth().currentSession());
}

std::unique_ptr<AuthEventSubscription> AuthRepository::authStateChanges(std::function<void(AppUserPtr)> listener) const
{
    return m_client.auth().events().subscribe(
        [listener = std::move(listener)](const AuthEvent& event) { listener(userOf(event.session)); });
}

// The strings are taken by value so that they live in the coroutine's frame; a reference could
// dangle while the call is suspended.
QCoro::Task<> AuthRepository::signIn(QString email, QString password)
{
    co_await m_client.auth().signInWithPassword(email, password);
}

QCoro::Task<> AuthRepository::signUp(QString email, QString password)
{
    const SessionOrUser result = co_await m_client.auth().signUp(email, password, kConfirmLink);
    // Only a list that is present and empty means the address is taken. A result without a user,
    // or a user without the identities field, passes as success.
    if (result.user && result.user->identities && result.user->identities->isEmpty())
        throw BackendError::client(QLatin1String("User already registered"));
}

QCoro::Task<> AuthRepository::resendConfirmation(QString email)
{
    co_await m_client.auth().resendSignup(email, kConfirmLink);
}

QCoro::Task<> AuthRepository::requestPasswordReset(QString email)
{
    co_await m_client.auth().resetPasswordForEmail(email, kResetLink);
}

QCoro::Task<> AuthRepository::verifySignupCode(QString email, QString code)
{
    const SessionOrUser result = co_await m_client.auth().verifyOtp(OtpType::Signup, email, code);
    if (!result.session)
        throw BackendError::client(QLatin1String("The confirmation gave no session"));
}

QCoro::Task<> AuthRepository::verifyPasswordResetCode(QString email, QString code)
{
    const SessionOrUser result = co_await m_client.auth().verifyOtp(OtpType::Recovery, email, code);
    // updatePassword() is given neither e-mail nor code, so the step after this one depends on the
    // session opened here.
    if (!result.session)
        throw BackendError::client(QLatin1String("The recovery gave no session"));
}

QCoro::Task<> AuthRepository::updatePassword(QString newPassword)
{
    co_await m_client.auth().updatePassword(newPassword);
}

QCoro::Task<> AuthRepository::changePassword(QString currentPassword, QString newPassword)
{
    const std::optional<AuthSession>& session = m_client.auth().currentSession();
    // Copied out before the first await, since the sign-in below may replace the session.
    const QString email = session ? session->user.email.value_or(QString()) : QString();
    // No session and an account without an e-mail end alike: there is no address to sign in with.
    if (email.isEmpty())
        throw notSignedIn();
    co_await m_client.auth().signInWithPassword(email, currentPassword);
    co_await m_client.auth().updatePassword(newPassword);
}

QCoro::Task<> AuthRepository::deleteAccount()
{
    if (!m_client.auth().currentSession())
        throw notSignedIn();
    // If this throws, the sign-out is not reached and the user stays signed in.
    co_await m_client.rest().rpc(QLatin1String("delete_account"));
    try {
        co_await m_client.auth().signOut(SignOutScope::Local);
    } catch (const BackendError& error) {
        // The account is gone and the local session removed; the server's answer
        // to the sign-out changes nothing for the user.
        qWarning() << "auth: sign-out after account deletion:" << error.text();
    }
}

QCoro::Task<> AuthRepository::signOut()
{
    co_await m_client.auth().signOut(SignOutScope::Local);
}

QCoro::Task<> AuthRepository::signOutEverywhere()
{
    // The global scope also ends the account's sessions on other devices.
    co_await m_client.auth().signOut(SignOutScope::Global);
}

} // namespace korvane
