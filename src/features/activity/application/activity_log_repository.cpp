#include "features/activity/application/activity_log_repository.h"

#include "database/daos/activity_log_dao.h"
#include "database/korvane_database.h"

namespace korvane {

ActivityLogRepository::ActivityLogRepository(KorvaneDatabase& database)
    : m_db(database)
{
}

int ActivityLogRepository::payloadLimit() const
{
    return m_db.activityLog().column(QStringLiteral("payload"))->maxLength.value();
}

QString ActivityLogRepository::log(const ActivityPayload& payload, ActivityEntryType type, const std::optional<QString>& taskId,
                                   const std::optional<QString>& projectId, const std::optional<QString>& userId)
{
    return m_db.activityLogDao().log(activityEntryTypeName(type), payload.fittedTo(payloadLimit()), taskId, projectId, userId);
}

QList<ActivityLogEntry> ActivityLogRepository::recent()
{
    QList<ActivityLogEntry> entries;
    for (const ActivityFeedRow& row : m_db.activityLogDao().feed(kRecentLimit))
        entries << row.entry;
    return entries;
}

std::shared_ptr<LiveQuery<QList<ActivityLogEntry>>> ActivityLogRepository::watchRecent()
{
    // Only the entries are kept, so task, project and profile changes cannot alter the
    // result; re-running on them would cost a query per task write for nothing.
    return m_db.watch<QList<ActivityLogEntry>>({QStringLiteral("activity_log")}, [this] { return recent(); });
}

} // namespace korvane
