#pragma once

#include "features/auth/application/account_actions.h"

#include <QAction>
#include <QStringList>

#include <qcoro/qcorosignal.h>

#include <optional>
#include <stdexcept>

namespace korvane::test {

// Opens once; calls held at it finish when it opens. (An action, for a public signal
// without a moc run of its own: this header serves several test executables.)
class Gate : public QAction
{
public:
    void open() { trigger(); }
    auto opening() { return qCoro(static_cast<QAction*>(this), &QAction::triggered); }
};

// Records every call as "name:arg,arg"; a call fails when `failure` is set, and waits
// at `gate` while `hold` is set.
class FakeAccountActions : public AccountActions
{
public:
    QStringList calls;
    std::optional<QString> failure;
    bool hold = false;
    Gate gate;
    std::optional<RememberedSignIn> remembered;
    bool holdRemembered = false;

    QCoro::Task<std::optional<RememberedSignIn>> readRememberedSignIn() override
    {
        if (holdRemembered)
            co_await gate.opening();
        // A copy: this compiler moves from a member named in co_return.
        std::optional<RememberedSignIn> copy = remembered;
        co_return copy;
    }
    QCoro::Task<> signIn(QString email, QString password, bool remember) override
    {
        co_await step(QStringLiteral("signIn:%1,%2,%3").arg(email, password, remember ? "1" : "0"));
    }
    QCoro::Task<> signUp(QString email, QString password) override
    {
        co_await step(QStringLiteral("signUp:%1,%2").arg(email, password));
    }
    QCoro::Task<> resendConfirmation(QString email) override { co_await step(QStringLiteral("resend:") + email); }
    QCoro::Task<> requestPasswordReset(QString email) override { co_await step(QStringLiteral("reset:") + email); }
    QCoro::Task<> verifySignupCode(QString email, QString code) override
    {
        co_await step(QStringLiteral("verifySignup:%1,%2").arg(email, code));
    }
    QCoro::Task<> verifyPasswordResetCode(QString email, QString code) override
    {
        co_await step(QStringLiteral("verifyReset:%1,%2").arg(email, code));
    }
    QCoro::Task<> updatePassword(QString password) override { co_await step(QStringLiteral("updatePassword:") + password); }
    QCoro::Task<> changePassword(QString current, QString next) override
    {
        co_await step(QStringLiteral("changePassword:%1,%2").arg(current, next));
    }
    QCoro::Task<> deleteAccount() override { co_await step(QStringLiteral("deleteAccount")); }
    QCoro::Task<> signOut() override { co_await step(QStringLiteral("signOut")); }
    QCoro::Task<> signOutEverywhere() override { co_await step(QStringLiteral("signOutEverywhere")); }

private:
    QCoro::Task<> step(QString call)
    {
        calls << call;
        if (hold)
            co_await gate.opening();
        if (failure)
            throw std::runtime_error(failure->toStdString());
    }
};

} // namespace korvane::test
