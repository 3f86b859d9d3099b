#pragma once

#include "features/shell/application/sync_connection.h"

#include <memory>

namespace korvane {

class KorvaneConnector;
class ProviderScope;
class SyncControl;

// Connects the window's sync client with the app's upload connector.
class PowerSyncConnection : public SyncConnection
{
public:
    PowerSyncConnection(SyncControl& client, ProviderScope& scope);

    void connect(std::function<void(const QString& error)> onFailure) override;
    void disconnect() override;

private:
    SyncControl& m_client;
    ProviderScope& m_scope;
    std::shared_ptr<KorvaneConnector> m_connector;
};

} // namespace korvane
