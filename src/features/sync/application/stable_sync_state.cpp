/*
 * Holds back state changes before they are shown. Each raw state stops the running timer, is kept
 * in m_raw and reaches m_value through take(), at once or when its delay ends. setPaused() ends
 * the wait early for a kept offline state.
 */
#include "features/sync/application/stable_sync_state.h"

namespace korvane {

StableSyncState::StableSyncState(SyncState initial, std::unique_ptr<OneShotTimer> timer, QObject* parent)
    : QObject(parent)
    , m_value(initial)
    , m_raw(std::move(initial))
    , m_timer(std::move(timer))
{
}

StableSyncState::~StableSyncState()
{
    // The timer's callback captures this, so it must not fire after destruction.
    m_timer->cancel();
}

void StableSyncState::onRawState(const SyncState& state)
{
    // Restarts the wait: Syncing at 0 s and again at 2 s shows at 5 s.
    m_timer->cancel();
    m_raw = state;
    if (m_paused && state.phase == SyncPhase::Offline) {
        take(state);
        return;
    }
    switch (state.phase) {
    case SyncPhase::Synced:
        take(state);
        break;
    case SyncPhase::Connecting:
    case SyncPhase::Syncing:
    case SyncPhase::Uploading:
        m_timer->start(kBusyDelayMs, [this, state] { take(state); });
        break;
    case SyncPhase::Offline:
    case SyncPhase::Error:
        m_timer->start(kTroubleDelayMs, [this, state] { take(state); });
        break;
    }
}

void StableSyncState::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused && m_raw.phase == SyncPhase::Offline) {
        m_timer->cancel();
        take(m_raw);
    }
}

void StableSyncState::take(const SyncState& state)
{
    if (state == m_value)
        return;
    m_value = state;
    Q_EMIT changed();
}

} // namespace korvane
