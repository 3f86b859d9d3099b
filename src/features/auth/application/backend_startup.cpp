/*
 * Creates the process's backend client and ties its publication to the lifetime of the returned
 * runtime.
 */
#include "features/auth/application/backend_startup.h"

#include "shared/backend/current_user.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/keychain_secret_store.h"

namespace korvane {

std::unique_ptr<BackendRuntime> BackendRuntime::start(SecretStore* secrets)
{
    if (BackendClient::instance())
        return nullptr;
    // The private constructor rules out std::make_unique.
    std::unique_ptr<BackendRuntime> runtime(new BackendRuntime);
    if (!secrets) {
        runtime->m_ownSecrets = std::make_unique<KeychainSecretStore>();
        secrets = runtime->m_ownSecrets.get();
    }
    runtime->m_client = std::make_unique<BackendClient>(BackendConfig::fromBuildAndEnvironment(), secrets);
    // Published before initialize(), so code run by the restore already finds the client.
    publishBackendClient(runtime->m_client.get());
    runtime->m_client->auth().initialize();
    return runtime;
}

BackendRuntime::~BackendRuntime()
{
    // Withdrawn before the members are destroyed, so instance() is not left pointing at a dead
    // client.
    if (BackendClient::instance() == m_client.get())
        publishBackendClient(nullptr);
}

} // namespace korvane
