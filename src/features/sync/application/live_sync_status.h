#pragma once

#include "database/sync/sync_status.h"
#include "features/sync/domain/sync_state.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

class SyncControl;

// The sync client's latest status and the size of its upload queue; none (loading)
// while the window has no client. The queue is counted by the client, off the
// window's thread where the client runs on a worker, so the size follows a change
// a moment later.
class LiveSyncStatus : public QObject
{
    Q_OBJECT

public:
    explicit LiveSyncStatus(SyncControl* client, QObject* parent = nullptr);

    const std::optional<SyncStatus>& value() const { return m_value; }
    qint64 pendingUploads() const { return m_pendingUploads; }
    // What the status views show: the default (offline) while loading.
    SyncState state() const;

    // The client's status read as the user means it: a stream that failed and is
    // down is offline (not a server fault), and queued changes are waiting to go up,
    // so "synced" needs a connected stream and an empty queue.
    static SyncState stateOf(const SyncStatus& status, qint64 pendingUploads);

Q_SIGNALS:
    void changed();

private:
    void recountPending();
    QCoro::Task<> countPending();

    QPointer<SyncControl> m_client;
    std::optional<SyncStatus> m_value;
    qint64 m_pendingUploads = 0;
    bool m_counting = false;
    bool m_countAgain = false;
};

} // namespace korvane
