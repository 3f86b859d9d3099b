#pragma once

#include <memory>

namespace korvane {

class AccountActions;
class AuthController;
class AuthCredentialsStore;
class AuthRepository;
class AuthSessionGuard;
class BackendClient;
class DeviceSettings;
class ProviderScope;
class SecretStore;

// The account layer of the process: the auth repository, the remembered sign-in
// over the device's settings, the auth controller, the session guard and the
// account screens' actions. One for all windows: a sign-in, sign-out or deletion
// replaces the window it started in, and its remaining steps (the network, the
// credential store) then run on objects that are still there.
class AccountLayer
{
public:
    AccountLayer(BackendClient& client, std::shared_ptr<DeviceSettings> device);
    ~AccountLayer();

    // Gives a window's scope these objects instead of its own.
    void provideTo(ProviderScope& scope) const;

    BackendClient& client() const { return m_client; }
    DeviceSettings& device() const { return *m_device; }
    AuthCredentialsStore& credentials() const { return *m_credentials; }
    AuthSessionGuard& sessionGuard() const { return *m_guard; }
    AccountActions& actions() const { return *m_actions; }

private:
    BackendClient& m_client;
    std::shared_ptr<DeviceSettings> m_device;
    std::unique_ptr<SecretStore> m_noSecrets;
    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<AuthCredentialsStore> m_credentials;
    std::shared_ptr<AuthController> m_controller;
    std::shared_ptr<AuthSessionGuard> m_guard;
    std::shared_ptr<AccountActions> m_actions;
};

} // namespace korvane
