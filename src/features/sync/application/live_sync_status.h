#pragma once

#include "database/sync/sync_status.h"
#include "features/sync/domain/sync_state.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace korvane {

class SyncClient;

// The sync client's latest status; none (loading) while the window has no client.
class LiveSyncStatus : public QObject
{
    Q_OBJECT

public:
    explicit LiveSyncStatus(SyncClient* client, QObject* parent = nullptr);

    const std::optional<SyncStatus>& value() const { return m_value; }
    // The state of the latest status; the default (offline) while loading.
    SyncState state() const { return m_value ? SyncState::from(*m_value) : SyncState{}; }

Q_SIGNALS:
    void changed();

private:
    std::optional<SyncStatus> m_value;
};

} // namespace korvane
