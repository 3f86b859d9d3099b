#pragma once

#include "features/auth/domain/app_user.h"
#include "shared/providers/provider_scope.h"

#include <QObject>

#include <memory>

namespace korvane {

class AuthController;
class AuthCredentialsStore;
class AuthEventSubscription;
class AuthRepository;
class AuthSessionGuard;
class BackendClient;
class SecretStore;

// The signed-in user, kept current from the auth events. `changed` fires once per
// event with a new AppUser (or none).
class CurrentUserState : public QObject
{
    Q_OBJECT

public:
    explicit CurrentUserState(AuthRepository& repository);
    ~CurrentUserState() override;

    AppUserPtr value() const;

Q_SIGNALS:
    void changed();

private:
    AuthRepository& m_repository;
    std::optional<AppUserPtr> m_latest;
    std::unique_ptr<AuthEventSubscription> m_subscription;
};

// A bare signal, once per auth event (the replayed latest one included): the
// router's cue to evaluate its redirects again.
class AuthChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit AuthChangeNotifier(BackendClient& client);
    ~AuthChangeNotifier() override;

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<AuthEventSubscription> m_subscription;
};

// The process-wide backend client; reading it before start-up published one fails.
extern const Provider<BackendClient*> backendClientProvider;
// The credential store for remembered secrets: the backend client's.
extern const Provider<SecretStore*> secretStoreProvider;
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const Provider<std::shared_ptr<CurrentUserState>> currentUserProvider;
extern const Provider<std::shared_ptr<AuthChangeNotifier>> authChangeNotifierProvider;
extern const Provider<std::shared_ptr<AuthCredentialsStore>> authCredentialsStoreProvider;
extern const Provider<std::shared_ptr<AuthController>> authControllerProvider;
extern const Provider<std::shared_ptr<AuthSessionGuard>> authSessionGuardProvider;

} // namespace korvane
