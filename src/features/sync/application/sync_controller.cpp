/*
 * Checks whether a reconnect makes sense and, if so, disconnects the client and connects it again
 * with a freshly requested connector. The checks run in a fixed order, and the first that applies
 * decides the outcome. Reconnecting means only that connect() returned without throwing.
 */
#include "features/sync/application/sync_controller.h"

#include "database/sync/sync_control.h"

#include <QDebug>

namespace korvane {

SyncController::SyncController(Dependencies dependencies)
    : m_deps(std::move(dependencies))
{
}

SyncRefreshOutcome SyncController::refresh(bool force)
{
    if (!m_deps.client)
        return SyncRefreshOutcome::Unavailable;
    if (m_deps.syncPaused && m_deps.syncPaused())
        return SyncRefreshOutcome::Paused;
    if (m_inFlight)
        return SyncRefreshOutcome::InProgress;
    const QDateTime now = m_deps.now();
    // Applies to forced calls too: 3999 ms after the last attempt is throttled, 4000 ms goes
    // ahead.
    if (m_lastAttempt && m_lastAttempt->msecsTo(now) < kThrottleMs)
        return SyncRefreshOutcome::Throttled;
    if (!force && m_deps.rawState) {
        const SyncPhase phase = m_deps.rawState().phase;
        if (phase == SyncPhase::Synced)
            return SyncRefreshOutcome::AlreadySynced;
        if (phase == SyncPhase::Syncing || phase == SyncPhase::Uploading)
            return SyncRefreshOutcome::InProgress;
    }
    // Set before the attempt, so a failed one also starts the throttle time.
    m_lastAttempt = now;
    m_inFlight = true;
    try {
        m_deps.client->disconnect();
        SyncConnector* connector = m_deps.connector ? m_deps.connector() : nullptr;
        if (!connector)
            throw std::runtime_error("no sync connector");
        m_deps.client->connect(*connector);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Manual sync refresh failed: " + QString::fromUtf8(error.what());
        m_inFlight = false;
        return SyncRefreshOutcome::Failed;
    }
    m_inFlight = false;
    return SyncRefreshOutcome::Reconnecting;
}

} // namespace korvane
