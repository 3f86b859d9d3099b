#pragma once

#include "app/auth_gateway.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace korvane {

class AuthController;
class BackendClient;
class CurrentUserState;
class ProviderScope;

// The account layer of a window that talks to the backend: the signed-in user from
// its session, sign-in through the auth controller, and sign-in links through the
// client's PKCE exchange.
class BackendAuthGateway : public AuthGateway
{
    Q_OBJECT

public:
    BackendAuthGateway(ProviderScope& scope, BackendClient& client, QObject* parent = nullptr);

    std::optional<SignedInUser> currentUser() const override;
    void signIn(const QString& email, const QString& password,
                std::function<void(const std::optional<QString>& error)> done) override;
    void exchangeCode(const QString& code) override;

private:
    QCoro::Task<> runSignIn(QString email, QString password,
                            std::function<void(const std::optional<QString>& error)> done);
    QCoro::Task<> runExchange(QString code);

    BackendClient& m_client;
    std::shared_ptr<CurrentUserState> m_user;
    std::shared_ptr<AuthController> m_controller;
};

} // namespace korvane
