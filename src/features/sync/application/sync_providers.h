#pragma once

#include "features/sync/domain/sync_state.h"
#include "shared/providers/provider_scope.h"

#include <QObject>

#include <memory>

namespace korvane {

class KorvaneConnector;
class LiveSyncStatus;
class StableSyncState;
class SyncBackend;
class SyncController;
class UploadDropCount;

// The sync state of the latest status (default while loading), as a value that
// signals every change.
class LiveSyncState : public QObject
{
    Q_OBJECT

public:
    explicit LiveSyncState(std::shared_ptr<LiveSyncStatus> status);
    const SyncState& value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<LiveSyncStatus> m_status;
    SyncState m_value;
};

// The hosted backend as the connector uses it (the process's backend client).
extern const Provider<std::shared_ptr<SyncBackend>> syncBackendProvider;
// The one upload connector.
extern const Provider<std::shared_ptr<KorvaneConnector>> powerSyncConnectorProvider;
// The sync client's status; loading (never a value) while the window has no client.
extern const Provider<std::shared_ptr<LiveSyncStatus>> syncStatusProvider;
extern const Provider<std::shared_ptr<LiveSyncState>> syncStateProvider;
extern const Provider<std::shared_ptr<StableSyncState>> stableSyncStateProvider;
extern const Provider<std::shared_ptr<SyncController>> syncControllerProvider;
extern const Provider<UploadDropCount*> uploadDropCountProvider;

} // namespace korvane
