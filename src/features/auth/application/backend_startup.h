#pragma once

#include <memory>

namespace korvane {

class BackendClient;
class SecretStore;

// Start-up's backend step: the process-wide client, configured from the build
// settings and the environment, keeping its secrets in the OS credential store.
// It is published for currentUserId() and starts restoring the stored session
// without waiting (the client's initializationFinished() says when it is back).
// Dropping the runtime withdraws the client.
class BackendRuntime
{
public:
    // Throws std::invalid_argument for an address that is neither https nor loopback
    // http. None when a client is already published in this process. `secrets`
    // replaces the OS credential store (it must outlive the runtime); tests pass one.
    static std::unique_ptr<BackendRuntime> start(SecretStore* secrets = nullptr);
    ~BackendRuntime();

    BackendClient& client() { return *m_client; }

private:
    BackendRuntime() = default;

    std::unique_ptr<SecretStore> m_ownSecrets;
    std::unique_ptr<BackendClient> m_client;
};

} // namespace korvane
