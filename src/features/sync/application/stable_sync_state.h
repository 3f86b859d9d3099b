#pragma once

#include "features/sync/application/one_shot_timer.h"
#include "features/sync/domain/sync_state.h"

#include <QObject>

#include <memory>

namespace korvane {

// The sync state smoothed for display: synced shows at once, a busy phase only
// after 3 s without any further change, offline or error only after 8 s. While the
// user has paused sync, offline is what they chose and shows at once.
class StableSyncState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBusyDelayMs = 3000;
    static constexpr int kTroubleDelayMs = 8000;

    explicit StableSyncState(SyncState initial, std::unique_ptr<OneShotTimer> timer = std::make_unique<QtOneShotTimer>(),
                             QObject* parent = nullptr);
    ~StableSyncState() override;

    const SyncState& value() const { return m_value; }
    // Every raw state counts, also one with the phase of the last.
    void onRawState(const SyncState& state);
    void setPaused(bool paused);

Q_SIGNALS:
    void changed();

private:
    void take(const SyncState& state);

    SyncState m_value;
    SyncState m_raw;
    bool m_paused = false;
    std::unique_ptr<OneShotTimer> m_timer;
};

} // namespace korvane
