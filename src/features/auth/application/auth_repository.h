#pragma once

#include "features/auth/domain/app_user.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace korvane {

class AuthEventSubscription;
class BackendClient;

// Every account operation, each a thin step over the backend client. It keeps no
// state: reads go to the client's current session. Backend failures pass through
// unchanged (BackendError); its own are "Not signed in" and "User already registered".
class AuthRepository
{
public:
    static inline const QString kConfirmLink = QStringLiteral("korvane://auth/confirm");
    static inline const QString kResetLink = QStringLiteral("korvane://auth/reset");

    explicit AuthRepository(BackendClient& client)
        : m_client(client)
    {
    }

    AppUserPtr currentUser() const;
    // One user (or none) per auth event, the replayed latest one first.
    std::unique_ptr<AuthEventSubscription> authStateChanges(std::function<void(AppUserPtr)> listener) const;

    QCoro::Task<> signIn(QString email, QString password);
    // An already registered address answers with a user without identities: that
    // fails with "User already registered".
    QCoro::Task<> signUp(QString email, QString password);
    QCoro::Task<> resendConfirmation(QString email);
    QCoro::Task<> requestPasswordReset(QString email);
    QCoro::Task<> verifySignupCode(QString email, QString code);
    QCoro::Task<> verifyPasswordResetCode(QString email, QString code);
    QCoro::Task<> updatePassword(QString newPassword);
    // Signs in again with the current password first, so a wrong one changes nothing.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // The server deletes the account, and only then is this session signed out.
    QCoro::Task<> deleteAccount();
    QCoro::Task<> signOut();
    QCoro::Task<> signOutEverywhere();

private:
    BackendClient& m_client;
};

} // namespace korvane
