#include "features/auth/application/auth_controller.h"

#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/domain/auth_wording.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

namespace {

// Best effort for an awaited step: a failure is logged and the action goes on.
QCoro::Task<> quietly(QCoro::Task<> step)
{
    try {
        co_await std::move(step);
    } catch (const std::exception& error) {
        qWarning() << "auth: best-effort step failed:" << error.what();
    }
}

} // namespace

AuthController::AuthController(AuthRepository& repository, AuthCredentialsStore& credentials, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_credentials(credentials)
{
}

void AuthController::setState(State state, const QString& errorText)
{
    m_state = state;
    m_errorText = errorText;
    Q_EMIT stateChanged();
}

QCoro::Task<> AuthController::signIn(QString email, QString password, bool remember)
{
    email = email.trimmed();
    // The signed-in session replaces this controller, and the device file it writes
    // through, while later steps are awaited: each step checks it is still there.
    const QPointer<AuthController> alive(this);
    co_await m_repository.signIn(email, password);
    if (!alive)
        co_return;
    tryBestEffortSync([this] { m_credentials.clearIntentionalSignOut(); });
    // Separate statements: GCC 12 mishandles a conditional of two tasks under co_await.
    // Neither step touches this controller once its store answers.
    if (remember)
        co_await quietly(m_credentials.save(email, password));
    else
        co_await quietly(m_credentials.clear());
}

QCoro::Task<> AuthController::registerAccount(QString email, QString password)
{
    if (password.size() < kMinPasswordLength)
        throw UserFacingError(QStringLiteral("Пароль должен быть не короче 8 символов."));
    co_await m_repository.signUp(email.trimmed(), password);
}

QCoro::Task<> AuthController::signOut()
{
    co_await signOutWith(false);
}

QCoro::Task<> AuthController::signOutEverywhere()
{
    co_await signOutWith(true);
}

QCoro::Task<> AuthController::signOutWith(bool everywhere)
{
    setState(State::Loading);
    // Before the sign-out, so the session guard woken by it already sees the flag.
    tryBestEffortSync([this] { m_credentials.markIntentionalSignOut(); });
    const QPointer<AuthController> alive(this);
    try {
        if (everywhere)
            co_await m_repository.signOutEverywhere();
        else
            co_await m_repository.signOut();
        if (alive)
            setState(State::Idle);
    } catch (const std::exception& error) {
        if (alive)
            setState(State::Failed, authFailureText(error));
    }
}

QCoro::Task<> AuthController::deleteAccount()
{
    setState(State::Loading);
    tryBestEffortSync([this] { m_credentials.markIntentionalSignOut(); });
    const QPointer<AuthController> alive(this);
    try {
        co_await m_repository.deleteAccount();
    } catch (const std::exception& error) {
        if (alive)
            setState(State::Failed, authFailureText(error));
        throw;
    }
    if (!alive)
        co_return;
    co_await quietly(m_credentials.clear());
    if (alive)
        setState(State::Idle);
}

QCoro::Task<> AuthController::changePassword(QString currentPassword, QString newPassword)
{
    const QPointer<AuthController> alive(this);
    co_await m_repository.changePassword(currentPassword, newPassword);
    if (!alive)
        co_return;
    try {
        const std::optional<SavedCredentials> saved = co_await m_credentials.read();
        if (!alive)
            co_return;
        const AppUserPtr user = m_repository.currentUser();
        if (saved && user && saved->email == user->email)
            co_await m_credentials.save(user->email, newPassword);
    } catch (const std::exception& error) {
        qWarning() << "auth: remembered password not updated:" << error.what();
    }
}

} // namespace korvane
