#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/domain/task_field_change.h"
#include "features/tasks/domain/task_patch.h"

#include <QString>

namespace korvane {

class TaskConflictDao;

// Collects the changed fields of one edit, in the order they are offered.
class TaskPatchBuilder
{
public:
    // Compares the two as server values; an equal pair adds nothing. A key offered
    // again keeps its first place and takes the new change.
    TaskPatchBuilder& add(const QString& key, const TaskServerValue& base, const TaskServerValue& next);

    template<typename Base, typename Next>
    TaskPatchBuilder& add(const QString& key, const Base& base, const Next& next)
    {
        return add(key, taskFieldToServerValue(base), taskFieldToServerValue(next));
    }

    bool isEmpty() const { return m_changes.isEmpty(); }
    TaskFieldChanges build() const { return m_changes; }

    // The patch of an edit: `edit` holds the trimmed title and the priority, and every
    // other column the edit carries (present, possibly NULL), as written to the row.
    // The section is never part of it.
    static TaskPatch forEdit(const TaskEntry& stored, const TasksCompanion& edit);

private:
    TaskFieldChanges m_changes;
};

// Records the edit's patch intent through the DAO (inside the caller's transaction)
// when it changed at least one field; returns whether it did.
bool recordTaskPatchIntent(TaskConflictDao& conflicts, const TaskEntry& stored, const TasksCompanion& edit);

} // namespace korvane
