#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

// Counts events per key (failed sign-ins of an address, codes mailed to it) within
// a sliding window, and says when a key has reached its limit.
class AttemptLimiter
{
public:
    AttemptLimiter(int limit, qint64 windowMs) : m_limit(limit), m_windowMs(windowMs) { }

    bool isLimited(const QString& key, qint64 nowMs);
    void record(const QString& key, qint64 nowMs);
    void clear(const QString& key) { m_events.remove(key); }
    // Keys with attempts still held (expired ones go in sweeps).
    qsizetype keyCount() const { return m_events.size(); }

private:
    void forgetOld(const QString& key, qint64 nowMs);

    static constexpr int kSweepEvery = 1000;

    int m_limit;
    qint64 m_windowMs;
    int m_recordsSinceSweep = 0;
    QHash<QString, QList<qint64>> m_events;
};

} // namespace korvane
