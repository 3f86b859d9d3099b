/*
 * Fits the controller, the repository and the credentials store behind the AccountActions
 * interface, so a screen can work through the interface alone. The actions are coroutines that
 * take their strings by value, because an action may outlast the call that began it.
 */
#pragma once

#include "features/auth/application/account_actions.h"

#include <functional>

namespace korvane {

class AuthController;
class AuthCredentialsStore;
class AuthRepository;

// The account screens' actions over the real account layer.
class BackendAccountActions : public AccountActions
{
public:
    // `markOnboardingPending` runs best effort after a successful registration, with
    // the registered e-mail.
    BackendAccountActions(AuthController& controller, AuthRepository& repository, AuthCredentialsStore& credentials,
                          std::function<void(const QString& email)> markOnboardingPending = {});

    // The password is empty when only an e-mail is remembered.
    QCoro::Task<std::optional<RememberedSignIn>> readRememberedSignIn() override;
    QCoro::Task<> signIn(QString email, QString password, bool remember) override;
    QCoro::Task<> signUp(QString email, QString password) override;
    QCoro::Task<> resendConfirmation(QString email) override;
    QCoro::Task<> requestPasswordReset(QString email) override;
    QCoro::Task<> verifySignupCode(QString email, QString code) override;
    QCoro::Task<> verifyPasswordResetCode(QString email, QString code) override;
    QCoro::Task<> updatePassword(QString password) override;
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword) override;
    QCoro::Task<> deleteAccount() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<> signOutEverywhere() override;

private:
    // Not owned: these three must live until the last running action has ended.
    AuthController& m_controller;
    AuthRepository& m_repository;
    AuthCredentialsStore& m_credentials;
    // Empty when the creator passed none; signUp() then skips the step.
    std::function<void(const QString& email)> m_markOnboardingPending;
};

} // namespace korvane
