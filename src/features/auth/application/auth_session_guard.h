#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

namespace korvane {

class AuthClient;
class AuthCredentialsStore;
class AuthEventSubscription;

// Signs in again, silently, with the remembered pair whenever the session is
// missing, unless the user signed out by choice. Two rules keep it from working
// against the user: a session the server revoked (a sign-out everywhere) counts as
// a sign-out by choice, and a remembered password the server refuses is forgotten
// rather than tried again on every trigger.
class AuthSessionGuard : public QObject
{
    Q_OBJECT

public:
    AuthSessionGuard(AuthCredentialsStore& credentials, AuthClient& client, QObject* parent = nullptr);
    ~AuthSessionGuard() override;

    // Subscribes to the auth events and tries once if there is no session; a
    // second call does nothing.
    void start();
    // One attempt at a time; calls during an attempt return at once. Never fails.
    QCoro::Task<> restoreIfNeeded();
    void dispose();

    bool isRestoring() const { return m_restoring; }

private:
    QCoro::Task<> attempt();
    QCoro::Task<> tryForgetPassword();

    AuthCredentialsStore& m_credentials;
    AuthClient& m_client;
    std::unique_ptr<AuthEventSubscription> m_subscription;
    bool m_restoring = false;
};

} // namespace korvane
