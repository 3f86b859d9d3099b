/*
 * Reruns the live queries that read a changed table, sweeping out expired entries first.
 */
#include "database/query_store.h"

#include <algorithm>

namespace korvane {

void QueryStore::tablesChanged(const QSet<QString>& tables)
{
    std::erase_if(m_queries, [](const std::weak_ptr<LiveQueryBase>& query) { return query.expired(); });
    for (const auto& weak : m_queries) {
        // The locked pointer keeps the query alive until invalidate() returns.
        if (const auto query = weak.lock(); query && query->reads(tables))
            query->invalidate();
    }
}

int QueryStore::liveCount() const
{
    return int(std::count_if(m_queries.cbegin(), m_queries.cend(), [](const auto& query) { return !query.expired(); }));
}

} // namespace korvane
