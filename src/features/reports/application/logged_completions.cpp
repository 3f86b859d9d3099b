/*
 * Folds log entries one by one into the recurring advances and the set of tasks someone else
 * finished last. Both rebuild and append go through add, so appending gives what a rebuild over
 * the longer list would, provided entries come in stored order. rebuild sets the user first, since
 * add compares against it.
 */
#include "features/reports/application/logged_completions.h"

#include "features/reports/application/completion_log_keys.h"

namespace korvane {

bool LoggedCompletions::isSomeoneElse(const std::optional<QString>& userId) const
{
    return m_user && userId && !userId->isEmpty() && *userId != *m_user;
}

void LoggedCompletions::rebuild(const QList<ActivityLogEntry>& entries, const std::optional<QString>& signedInUserId)
{
    m_user = signedInUserId;
    m_recurring.clear();
    m_latestCompletion.clear();
    m_completedByOthers.clear();
    m_taskIdText.clear();
    m_recurring.reserve(entries.size() / 2);
    m_latestCompletion.reserve(size_t(entries.size() / 2));
    append(entries, 0);
}

void LoggedCompletions::append(const QList<ActivityLogEntry>& entries, qsizetype from)
{
    for (qsizetype i = from; i < entries.size(); ++i)
        add(entries.at(i));
}

void LoggedCompletions::add(const ActivityLogEntry& entry)
{
    if (entry.type == kRecurringAdvancedAction) {
        if (isSomeoneElse(entry.userId))
            return;
        std::optional<QString> taskId;
        // try_emplace returns the text stored first, and QString copies share their characters, so
        // every advance of a task points at the same ones.
        if (entry.taskId)
            taskId = m_taskIdText.try_emplace(*entry.taskId, *entry.taskId).first->second;
        m_recurring.append({entry.createdAt, std::move(taskId), std::nullopt});
        return;
    }
    if (entry.type != kTaskCompletedAction || !entry.taskId)
        return;
    // The latest completion entry of each task says who finished it; of equal
    // times the one stored first.
    const qint64 key = wallClockKey(entry.createdAt);
    const auto [latest, added] = m_latestCompletion.try_emplace(*entry.taskId, Latest{key, entry.userId});
    if (!added) {
        if (key <= latest->second.wallKey)
            return;
        latest->second = {key, entry.userId};
    }
    // Reached only when this entry became the task's latest: another user's completion at 10:00
    // adds the task, one's own at 11:00 takes it out again.
    if (isSomeoneElse(entry.userId))
        m_completedByOthers.insert(*entry.taskId);
    else
        m_completedByOthers.remove(*entry.taskId);
}

} // namespace korvane
