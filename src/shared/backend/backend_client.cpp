/*
 * Builds the auth and REST clients over one shared transport and keeps the process-wide client
 * pointer. Setting that pointer transfers no ownership.
 */
#include "shared/backend/backend_client.h"

#include <QPointer>

namespace korvane {

namespace {

QPointer<BackendClient>& processClient()
{
    // A QPointer turns null when the client is destroyed, so instance() cannot return a dangling
    // pointer.
    static QPointer<BackendClient> client;
    return client;
}

} // namespace

// The parts take m_config, not the moved-from parameter; it is declared first and so is ready
// before them.
BackendClient::BackendClient(BackendConfig config, SecretStore* secrets, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_secrets(secrets)
    , m_transport(new HttpTransport(m_config.requestTimeout, this))
    , m_auth(new AuthClient(*m_transport, m_config, secrets, this))
    , m_rest(std::make_unique<RestClient>(*m_transport, m_config, *m_auth))
{
}

BackendClient::~BackendClient() = default;

BackendClient* BackendClient::instance()
{
    return processClient();
}

void BackendClient::setInstance(BackendClient* client)
{
    processClient() = client;
}

} // namespace korvane
