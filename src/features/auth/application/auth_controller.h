#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace korvane {

class AuthCredentialsStore;
class AuthRepository;

// The account actions of the sign-in and profile screens, each keeping the
// remembered sign-in and the intentional-sign-out flag in step with what it does.
class AuthController : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Loading, Failed };

    AuthController(AuthRepository& repository, AuthCredentialsStore& credentials, QObject* parent = nullptr);

    State state() const { return m_state; }
    // The failure's text while Failed.
    QString errorText() const { return m_errorText; }

    // The sign-in screen: signs in, then (best effort) remembers the pair or forgets
    // it and clears the intentional-sign-out flag. Fails with the sign-in's failure.
    QCoro::Task<> signIn(QString email, QString password, bool remember);
    // The registration screen: refuses a password under 8 characters with the
    // screen's own message (UserFacingError), then signs up.
    QCoro::Task<> registerAccount(QString email, QString password);

    // Never fail; a failure ends in the Failed state.
    QCoro::Task<> signOut();
    QCoro::Task<> signOutEverywhere();
    // Fails with the deletion's failure. The remembered sign-in is forgotten only
    // once the server has deleted the account.
    QCoro::Task<> deleteAccount();
    // Fails with the change's failure; the state is not touched. A remembered pair
    // of this very e-mail gets the new password.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);

    static constexpr int kMinPasswordLength = 8;

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state, const QString& errorText = {});
    QCoro::Task<> signOutWith(bool everywhere);

    AuthRepository& m_repository;
    AuthCredentialsStore& m_credentials;
    State m_state = State::Idle;
    QString m_errorText;
};

} // namespace korvane
