#include "local_backend/attempt_limiter.h"

namespace korvane {

bool AttemptLimiter::isLimited(const QString& key, qint64 nowMs)
{
    forgetOld(key, nowMs);
    return m_events.value(key).size() >= m_limit;
}

void AttemptLimiter::record(const QString& key, qint64 nowMs)
{
    // Now and then drop every key whose events have all expired, so that many
    // different keys (made-up addresses) cannot grow the table for ever.
    if (++m_recordsSinceSweep >= kSweepEvery) {
        m_recordsSinceSweep = 0;
        for (const QString& stale : m_events.keys())
            forgetOld(stale, nowMs);
    }
    forgetOld(key, nowMs);
    m_events[key].append(nowMs);
}

void AttemptLimiter::forgetOld(const QString& key, qint64 nowMs)
{
    const auto events = m_events.find(key);
    if (events == m_events.end())
        return;
    events->removeIf([&](qint64 at) { return at <= nowMs - m_windowMs; });
    if (events->isEmpty())
        m_events.erase(events);
}

} // namespace korvane
