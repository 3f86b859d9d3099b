#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

// The sign-in pair (or only the e-mail) this device remembers.
struct RememberedSignIn
{
    QString email;
    QString password; // empty when only the e-mail is known
};

// What the account screens ask of the account layer. Every task throws the layer's
// failure; the screens turn it into their fixed Russian sentences. The application's
// implementation sits over AuthController and AuthRepository; tests script a fake.
class AccountActions
{
public:
    virtual ~AccountActions() = default;

    // Best effort: none when nothing is remembered or reading fails.
    virtual QCoro::Task<std::optional<RememberedSignIn>> readRememberedSignIn() = 0;
    // Signs in, then remembers the pair (or forgets it) and clears the
    // intentional-sign-out flag.
    virtual QCoro::Task<> signIn(QString email, QString password, bool remember) = 0;
    // Registers; the new account gets the sample data after its first sign-in.
    virtual QCoro::Task<> signUp(QString email, QString password) = 0;
    virtual QCoro::Task<> resendConfirmation(QString email) = 0;
    virtual QCoro::Task<> requestPasswordReset(QString email) = 0;
    virtual QCoro::Task<> verifySignupCode(QString email, QString code) = 0;
    virtual QCoro::Task<> verifyPasswordResetCode(QString email, QString code) = 0;
    virtual QCoro::Task<> updatePassword(QString password) = 0;
    virtual QCoro::Task<> changePassword(QString currentPassword, QString newPassword) = 0;
    virtual QCoro::Task<> deleteAccount() = 0;
    // Never fail.
    virtual QCoro::Task<> signOut() = 0;
    virtual QCoro::Task<> signOutEverywhere() = 0;
};

} // namespace korvane
