#pragma once

#include "database/live_query.h"
#include "database/tables/task_edit_conflicts_table.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Patch intents of task edits (kept until the sync connector sends them) and the edit
// conflicts the server reports back.
class TaskConflictDao
{
public:
    explicit TaskConflictDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    void recordIntent(qint64 baseRevision, const QString& fieldsJson, const QString& taskId);
    // Closes every open conflict of the task; resolved ones keep their first stamp.
    void resolveAllForTask(const QString& taskId, const QString& resolution);
    // Closes the conflict, re-stamping it when it was resolved before.
    void resolveConflict(const QString& conflictId, const QString& resolution);
    // The newest open conflict of the task.
    std::optional<TaskEditConflictEntry> openConflictForTask(const QString& taskId);
    std::shared_ptr<LiveQuery<std::optional<TaskEditConflictEntry>>> watchForTask(const QString& taskId);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
