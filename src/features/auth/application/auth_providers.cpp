/*
 * Wires up the account layer, each provider building one object from what it reads through the
 * scope. The published backend client is at the root: the repository, the change notifier and the
 * session guard draw on it directly, CurrentUserState through the repository. The credentials
 * store joins the device settings with the secret store, and the controller joins the repository
 * with that store. The repository, CurrentUserState, the credentials store and the guard hold
 * plain references, so what they were built from must outlive them.
 */
#include "features/auth/application/auth_providers.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/application/auth_session_guard.h"
#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "database/database_providers.h"

#include <stdexcept>

namespace korvane {

namespace {

// Where no credential store was set up: every operation reports "none answers".
class NoSecretStore : public InMemorySecretStore
{
public:
    NoSecretStore() { setAvailable(false); }
};

} // namespace

// The subscription replays the latest auth event, perhaps while this constructor still runs, so
// m_latest must stay declared before m_subscription. A changed() emitted that early reaches
// nobody; a new listener should read value() once itself.
CurrentUserState::CurrentUserState(AuthRepository& repository)
    : m_repository(repository)
    , m_subscription(repository.authStateChanges([this](AppUserPtr user) {
        m_latest = std::move(user);
        Q_EMIT changed();
    }))
{
}

// Defaulted here because destroying the unique_ptr needs the full AuthEventSubscription type,
// which the header only forward-declares.
CurrentUserState::~CurrentUserState() = default;

AppUserPtr CurrentUserState::value() const
{
    // Before the first event, or when the latest says none: the repository's own answer.
    if (m_latest && *m_latest)
        return *m_latest;
    return m_repository.currentUser();
}

AuthChangeNotifier::AuthChangeNotifier(BackendClient& client)
    : m_subscription(client.auth().events().subscribe([this](const AuthEvent&) { Q_EMIT changed(); }))
{
}

AuthChangeNotifier::~AuthChangeNotifier() = default;

// The pointer is not owned here: the runtime that holds the client withdraws it on destruction,
// and nothing built from it may be used after that.
const Provider<BackendClient*> backendClientProvider{"backendClientProvider", [](ProviderScope&) {
    BackendClient* client = BackendClient::instance();
    if (!client)
        throw std::logic_error("the backend client has not been set up");
    return client;
}};

const Provider<SecretStore*> secretStoreProvider{"secretStoreProvider", [](ProviderScope& scope) -> SecretStore* {
    if (SecretStore* secrets = scope.read(backendClientProvider)->secrets())
        return secrets;
    // Static, so the pointer handed out stays valid when a scope goes away.
    static NoSecretStore none;
    return &none;
}};

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<AuthRepository>(*scope.read(backendClientProvider)); }};

const Provider<std::shared_ptr<CurrentUserState>> currentUserProvider{
    "currentUserProvider",
    [](ProviderScope& scope) { return std::make_shared<CurrentUserState>(*scope.read(authRepositoryProvider)); }};

const Provider<std::shared_ptr<AuthChangeNotifier>> authChangeNotifierProvider{
    "authChangeNotifierProvider",
    [](ProviderScope& scope) { return std::make_shared<AuthChangeNotifier>(*scope.read(backendClientProvider)); }};

const Provider<std::shared_ptr<AuthCredentialsStore>> authCredentialsStoreProvider{
    "authCredentialsStoreProvider", [](ProviderScope& scope) {
        return std::make_shared<AuthCredentialsStore>(*scope.read(deviceSettingsProvider), *scope.read(secretStoreProvider));
    }};

const Provider<std::shared_ptr<AuthController>> authControllerProvider{
    "authControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<AuthController>(*scope.read(authRepositoryProvider),
                                                *scope.read(authCredentialsStoreProvider));
    }};

// The guard does not listen to events until start() is called on it.
const Provider<std::shared_ptr<AuthSessionGuard>> authSessionGuardProvider{
    "authSessionGuardProvider", [](ProviderScope& scope) {
        return std::make_shared<AuthSessionGuard>(*scope.read(authCredentialsStoreProvider),
                                                  scope.read(backendClientProvider)->auth());
    }};

} // namespace korvane
