/*
 * Passes the account screens' requests to the layer below. Sign-in, registration, password change,
 * deletion and both sign-outs go through the controller, while e-mailed codes, reset requests and
 * setting a new password go straight to the repository. Failures of those calls reach the screen
 * unchanged. Only reading the remembered sign-in and the callback after registration handle
 * exceptions here.
 */
#include "features/auth/application/backend_account_actions.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"

#include <QDebug>

namespace korvane {

// The controller, repository and store are kept by reference and must outlive this object and its
// suspended actions.
BackendAccountActions::BackendAccountActions(AuthController& controller, AuthRepository& repository,
                                             AuthCredentialsStore& credentials,
                                             std::function<void(const QString& email)> markOnboardingPending)
    : m_controller(controller)
    , m_repository(repository)
    , m_credentials(credentials)
    , m_markOnboardingPending(std::move(markOnboardingPending))
{
}

// Tries the stored pair first, then the saved e-mail, then the e-mail the platform remembers. The
// last two come back with an empty password, so a caller must not take a result as a complete
// pair.
QCoro::Task<std::optional<RememberedSignIn>> BackendAccountActions::readRememberedSignIn()
{
    try {
        // Read before the await: the store may be gone by the time it answers.
        const std::optional<QString> savedEmail = m_credentials.savedEmail();
        if (const std::optional<SavedCredentials> saved = co_await m_credentials.read())
            co_return RememberedSignIn{saved->email, saved->password};
        if (savedEmail)
            co_return RememberedSignIn{*savedEmail, QString()};
        if (const std::optional<QString> email = co_await readRememberedAuthEmail())
            co_return RememberedSignIn{*email, QString()};
    } catch (const std::exception& error) {
        qDebug() << "reading the remembered sign-in failed:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> BackendAccountActions::signIn(QString email, QString password, bool remember)
{
    co_await m_controller.signIn(email, password, remember);
}

QCoro::Task<> BackendAccountActions::signUp(QString email, QString password)
{
    co_await m_controller.registerAccount(email, password);
    // The callback may be empty, and calling an empty std::function throws. A failed registration
    // has already left the function above, so nothing is marked for it.
    if (m_markOnboardingPending) {
        // The account is registered by now, so a failing callback is logged and does not make the
        // registration look failed.
        try {
            m_markOnboardingPending(email.trimmed());
        } catch (const std::exception& error) {
            qDebug() << "marking the sample data pending failed:" << error.what();
        }
    }
}

QCoro::Task<> BackendAccountActions::resendConfirmation(QString email)
{
    co_await m_repository.resendConfirmation(email);
}

QCoro::Task<> BackendAccountActions::requestPasswordReset(QString email)
{
    co_await m_repository.requestPasswordReset(email);
}

QCoro::Task<> BackendAccountActions::verifySignupCode(QString email, QString code)
{
    co_await m_repository.verifySignupCode(email, code);
}

QCoro::Task<> BackendAccountActions::verifyPasswordResetCode(QString email, QString code)
{
    co_await m_repository.verifyPasswordResetCode(email, code);
}

// Works on the current session without asking for the old password; changePassword() takes that
// one too.
QCoro::Task<> BackendAccountActions::updatePassword(QString password)
{
    co_await m_repository.updatePassword(password);
}

QCoro::Task<> BackendAccountActions::changePassword(QString currentPassword, QString newPassword)
{
    co_await m_controller.changePassword(currentPassword, newPassword);
}

QCoro::Task<> BackendAccountActions::deleteAccount()
{
    co_await m_controller.deleteAccount();
}

QCoro::Task<> BackendAccountActions::signOut()
{
    co_await m_controller.signOut();
}

QCoro::Task<> BackendAccountActions::signOutEverywhere()
{
    co_await m_controller.signOutEverywhere();
}

} // namespace korvane
