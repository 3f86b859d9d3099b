/*
 * Queues at most one pending run per query. The flag m_scheduled is cleared before run() is
 * called, so an invalidate() made while the query runs queues another run.
 */
#include "database/live_query.h"

namespace korvane {

LiveQueryBase::LiveQueryBase(QSet<QString> tables)
    : m_tables(std::move(tables))
{
}

void LiveQueryBase::invalidate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &LiveQueryBase::runScheduled, Qt::QueuedConnection);
}

void LiveQueryBase::runNow()
{
    m_scheduled = false;
    ++m_runCount;
    run();
}

void LiveQueryBase::runScheduled()
{
    // Already run at once since it was scheduled.
    if (!m_scheduled)
        return;
    m_scheduled = false;
    ++m_runCount;
    run();
}

} // namespace korvane
