#pragma once

#include "database/tables/activity_log_table.h"
#include "features/reports/application/productivity_stats.h"
#include "shared/util/string_key_hash.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <unordered_map>

namespace korvane {

// What the activity log adds to the statistics for one signed-in user: the advances
// of recurring tasks, and the completed tasks someone else finished last. Kept up
// to date as log rows arrive, so a recalculation need not go over the whole log.
// Advances carry no project: the calculation takes it from the visible task.
class LoggedCompletions
{
public:
    // From every entry, for `signedInUserId` (none: every entry is one's own).
    void rebuild(const QList<ActivityLogEntry>& entries, const std::optional<QString>& signedInUserId);
    // Adds entries[from…], stored after everything seen so far.
    void append(const QList<ActivityLogEntry>& entries, qsizetype from);

    const std::optional<QString>& signedInUserId() const { return m_user; }
    const QList<RecurringCompletion>& recurring() const { return m_recurring; }
    const QSet<QString>& completedByOthers() const { return m_completedByOthers; }

private:
    void add(const ActivityLogEntry& entry);
    bool isSomeoneElse(const std::optional<QString>& userId) const;

    struct Latest
    {
        qint64 wallKey = 0;
        std::optional<QString> userId;
    };

    std::optional<QString> m_user;
    QList<RecurringCompletion> m_recurring;
    std::unordered_map<QString, Latest, StringKeyHash, StringKeyEqual> m_latestCompletion;
    // One text per task id, shared by all its advances (see the calculation).
    std::unordered_map<QString, QString, StringKeyHash, StringKeyEqual> m_taskIdText;
    QSet<QString> m_completedByOthers;
};

} // namespace korvane
