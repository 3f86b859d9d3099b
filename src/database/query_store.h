#pragma once

#include "database/live_query.h"

#include <QSet>

#include <memory>
#include <vector>

namespace korvane {

// The watched queries of one database. It keeps them weakly: a query lives as long
// as someone holds it, and is forgotten when the last holder lets go.
class QueryStore
{
public:
    template<typename T>
    std::shared_ptr<LiveQuery<T>> watch(QSet<QString> tables, std::function<T()> query)
    {
        auto live = std::make_shared<LiveQuery<T>>(std::move(tables), std::move(query));
        m_queries.push_back(live);
        live->invalidate();
        return live;
    }

    // Keeps a query made elsewhere (one that updates itself in place) like the others.
    void adopt(const std::shared_ptr<LiveQueryBase>& query)
    {
        m_queries.push_back(query);
        query->invalidate();
    }

    // Every live query that reads one of these tables runs again (once per turn).
    void tablesChanged(const QSet<QString>& tables);
    int liveCount() const;

private:
    std::vector<std::weak_ptr<LiveQueryBase>> m_queries;
};

} // namespace korvane
