/*
 * Turns the stream of recent activity entries into a short live list of task ids. The provider
 * derives its value from the repository's watched list, and a plain function without side effects
 * does the filtering.
 */
#include "features/command_palette/application/recent_tasks.h"

#include "features/activity/application/activity_log_repository.h"
#include "features/activity/application/activity_log_repository_provider.h"

#include <QSet>

namespace korvane {

// Relies on the input being newest first and keeps that order: "a", none, "b", "a", "" gives "a",
// "b".
QStringList distinctRecentTaskIds(const QList<std::optional<QString>>& ids)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const std::optional<QString>& id : ids) {
        if (!id || id->isEmpty() || seen.contains(*id))
            continue;
        seen.insert(*id);
        distinct.append(*id);
        // Checked right after an append, so the list stops at exactly the limit and older entries
        // are not looked at.
        if (distinct.size() == kMaxRecentTaskIds)
            break;
    }
    return distinct;
}

const Provider<std::shared_ptr<LiveValue<QStringList>>> recentTaskIdsProvider{
    "recentTaskIdsProvider", [](ProviderScope& scope) {
        return deriveLiveValue<QStringList>(scope.read(activityLogRepositoryProvider)->watchRecent(),
                                            [](const QList<ActivityLogEntry>& entries) {
                                                QList<std::optional<QString>> ids;
                                                ids.reserve(entries.size());
                                                // Entries without a task are passed on as empty
                                                // optionals and dropped by the filter.
                                                for (const ActivityLogEntry& entry : entries)
                                                    ids.append(entry.taskId);
                                                return distinctRecentTaskIds(ids);
                                            });
    }};

} // namespace korvane
