#pragma once

#include "database/daos/activity_feed_row.h"
#include "database/daos/activity_log_filter.h"
#include "database/live_query.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;
class OrderedJsonObject;

// Appends activity entries and serves the feed: entries newest first, joined with
// their task, project and actor.
class ActivityLogDao
{
public:
    explicit ActivityLogDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Inserts one entry and returns its id. Without a user id the signed-in user is
    // stored (or NULL). The payload must fit the column (1000 characters).
    QString log(const QString& type, const OrderedJsonObject& payload, const std::optional<QString>& taskId = {},
                const std::optional<QString>& projectId = {}, const std::optional<QString>& userId = {});

    // Every entry whose type is one of `types`, in no particular order.
    QList<ActivityLogEntry> entriesOfTypes(const QStringList& types);
    // The same, written at or after `since`; and how many there are in all.
    QList<ActivityLogEntry> entriesOfTypesSince(const QStringList& types, const QDateTime& since);
    qint64 countOfTypes(const QStringList& types);

    // The newest `limit` entries that pass the filter, with their joined rows.
    QList<ActivityFeedRow> feed(int limit, const ActivityLogFilter& filter = {});
    // The same, again after every change of the entries, tasks, projects or profiles.
    std::shared_ptr<LiveQuery<QList<ActivityFeedRow>>> watchFeed(int limit, const ActivityLogFilter& filter = {});

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
