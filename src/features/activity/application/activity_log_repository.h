#pragma once

#include "database/live_query.h"
#include "database/tables/activity_log_table.h"
#include "features/activity/domain/activity_entry_type.h"
#include "features/activity/domain/activity_payload.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Writes activity entries and reads the newest ones.
class ActivityLogRepository
{
public:
    static constexpr int kRecentLimit = 150;

    explicit ActivityLogRepository(KorvaneDatabase& database);

    // Writes one entry (inside the caller's transaction when there is one) and returns
    // its id. A payload over the column's limit is shortened, never refused.
    QString log(const ActivityPayload& payload, ActivityEntryType type, const std::optional<QString>& taskId = {},
                const std::optional<QString>& projectId = {}, const std::optional<QString>& userId = {});

    // The newest entries, newest first, at most kRecentLimit.
    QList<ActivityLogEntry> recent();
    std::shared_ptr<LiveQuery<QList<ActivityLogEntry>>> watchRecent();

private:
    int payloadLimit() const;

    KorvaneDatabase& m_db;
};

} // namespace korvane
