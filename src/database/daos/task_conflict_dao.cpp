/*
 * Records patch intents and tracks the edit conflicts of tasks. Resolving a conflict stamps its
 * row instead of removing it, and that stamp takes it out of openConflictForTask, which the live
 * query also runs.
 */
#include "database/daos/task_conflict_dao.h"

#include "database/daos/dao_support.h"
#include "database/korvane_database.h"

namespace korvane {

namespace {

TaskEditConflictsCompanion resolution(const QString& value)
{
    TaskEditConflictsCompanion changes;
    changes.resolvedAt = stampNow();
    changes.resolution = value;
    return changes;
}

} // namespace

void TaskConflictDao::recordIntent(qint64 baseRevision, const QString& fieldsJson, const QString& taskId)
{
    m_db.insert(m_db.taskPatchIntents(), TaskPatchIntentsCompanion::insert(taskId, baseRevision, fieldsJson));
}

void TaskConflictDao::resolveAllForTask(const QString& taskId, const QString& resolutionText)
{
    // Conflicts resolved earlier keep their own time and text. resolveConflict has no such
    // condition, so resolving the same id again overwrites both.
    m_db.update(m_db.taskEditConflicts(), resolution(resolutionText), QStringLiteral("task_id = ? AND resolved_at IS NULL"),
                {taskId});
}

void TaskConflictDao::resolveConflict(const QString& conflictId, const QString& resolutionText)
{
    m_db.update(m_db.taskEditConflicts(), resolution(resolutionText), QStringLiteral("id = ?"), {conflictId});
}

std::optional<TaskEditConflictEntry> TaskConflictDao::openConflictForTask(const QString& taskId)
{
    // The newest open conflict wins. If a task has two, resolving the newer one by id brings up
    // the older one next.
    return m_db.selectOne(m_db.taskEditConflicts(),
                          QStringLiteral("WHERE task_id = ? AND resolved_at IS NULL AND deleted_at IS NULL "
                                         "ORDER BY created_at DESC LIMIT 1"),
                          {taskId});
}

std::shared_ptr<LiveQuery<std::optional<TaskEditConflictEntry>>> TaskConflictDao::watchForTask(const QString& taskId)
{
    return m_db.watchNow<std::optional<TaskEditConflictEntry>>({QStringLiteral("task_edit_conflicts")},
                                                               [this, taskId] { return openConflictForTask(taskId); });
}

} // namespace korvane
