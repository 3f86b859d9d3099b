#pragma once

#include "shared/backend/auth_client.h"
#include "shared/backend/backend_config.h"
#include "shared/backend/http_transport.h"
#include "shared/backend/rest_client.h"

#include <QObject>

#include <memory>

namespace korvane {

class SecretStore;

// The hosted backend: auth, tables and remote procedures over one HTTP transport.
// Start-up makes one and publishes it with setInstance(); the data layer's
// currentUserId() reads the signed-in user from it.
class BackendClient : public QObject
{
    Q_OBJECT

public:
    // `secrets` may be null (sessions then live in memory only); it must outlive the client.
    BackendClient(BackendConfig config, SecretStore* secrets, QObject* parent = nullptr);
    ~BackendClient() override;

    const BackendConfig& config() const { return m_config; }
    AuthClient& auth() { return *m_auth; }
    RestClient& rest() { return *m_rest; }
    // The credential store the session lives in; null when there is none.
    SecretStore* secrets() const { return m_secrets; }

    // The process-wide client, or null before start-up made one.
    static BackendClient* instance();
    static void setInstance(BackendClient* client);

private:
    BackendConfig m_config;
    SecretStore* m_secrets;
    HttpTransport* m_transport;
    AuthClient* m_auth;
    std::unique_ptr<RestClient> m_rest;
};

} // namespace korvane
