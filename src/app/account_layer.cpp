/*
 * Builds one set of account objects over the backend client and the device settings, and lends
 * that same set to provider scopes. The constructor wires the objects in dependency order, and the
 * destructor disposes of the session guard. Scopes share ownership of what they receive, except
 * the client, which is a bare pointer and must outlive them.
 */
#include "app/account_layer.h"

#include "database/device_settings.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/application/auth_session_guard.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/application/backend_account_actions.h"
#include "features/onboarding/application/pending_registration.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "database/database_providers.h"

namespace korvane {

AccountLayer::AccountLayer(BackendClient& client, std::shared_ptr<DeviceSettings> device)
    : m_client(client)
    , m_device(std::move(device))
{
    SecretStore* secrets = client.secrets();
    if (!secrets) {
        // Where no credential store was set up, every operation says none answers.
        auto none = std::make_unique<InMemorySecretStore>();
        none->setAvailable(false);
        // The layer keeps ownership, because the credentials store below is given only a
        // reference.
        m_noSecrets = std::move(none);
        secrets = m_noSecrets.get();
    }
    m_repository = std::make_shared<AuthRepository>(client);
    m_credentials = std::make_shared<AuthCredentialsStore>(*m_device, *secrets);
    m_controller = std::make_shared<AuthController>(*m_repository, *m_credentials);
    m_guard = std::make_shared<AuthSessionGuard>(*m_credentials, client.auth());
    // The callback captures a plain pointer, which stays valid while m_device holds the settings.
    DeviceSettings* deviceSettings = m_device.get();
    m_actions = std::make_shared<BackendAccountActions>(
        *m_controller, *m_repository, *m_credentials,
        [deviceSettings](const QString& email) { PendingRegistration(*deviceSettings).remember(email); });
}

AccountLayer::~AccountLayer()
{
    // A scope may still share the guard after this layer drops it, so releasing the pointer alone
    // might not end it.
    m_guard->dispose();
}

void AccountLayer::provideTo(ProviderScope& scope) const
{
    scope.overrideWithValue(backendClientProvider, &m_client);
    scope.overrideWithValue(deviceSettingsProvider, m_device);
    scope.overrideWithValue(authRepositoryProvider, m_repository);
    scope.overrideWithValue(authCredentialsStoreProvider, m_credentials);
    scope.overrideWithValue(authControllerProvider, m_controller);
    scope.overrideWithValue(authSessionGuardProvider, m_guard);
    scope.overrideWithValue(accountActionsProvider, m_actions);
}

} // namespace korvane
