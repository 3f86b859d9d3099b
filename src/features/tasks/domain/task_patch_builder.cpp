/*
 * Works out which fields an edit changes compared with the stored row and records them as a patch.
 * forEdit offers the columns to add, which compares both sides in server form and drops equal
 * pairs. recordTaskPatchIntent passes what remains to the conflict DAO, together with the stored
 * row's id and revision.
 */
#include "features/tasks/domain/task_patch_builder.h"

#include "database/daos/task_conflict_dao.h"

namespace korvane {

namespace {

// An edit's value of a column it carries, as a server value.
template<typename T>
TaskServerValue editedValue(const Value<T>& value)
{
    // A present NULL becomes the empty server value, so a column the edit clears still goes into
    // the comparison.
    return value.isNull() ? TaskServerValue() : taskFieldToServerValue(value.value());
}

template<typename Stored, typename T>
void offerWhenCarried(TaskPatchBuilder& builder, const QString& key, const Stored& stored, const Value<T>& edited)
{
    // An absent column is skipped: comparing it as empty would turn an untouched field into a
    // cleared one.
    if (edited.isPresent())
        builder.add(key, taskFieldToServerValue(stored), editedValue(edited));
}

} // namespace

TaskPatchBuilder& TaskPatchBuilder::add(const QString& key, const TaskServerValue& base, const TaskServerValue& next)
{
    if (base == next)
        return *this;
    // Overwrites in place, so changes added as title, note, title still come out as title, note.
    for (auto& [existingKey, change] : m_changes) {
        if (existingKey == key) {
            change = TaskFieldChange(base, next);
            return *this;
        }
    }
    m_changes.append({key, TaskFieldChange(base, next)});
    return *this;
}

TaskPatch TaskPatchBuilder::forEdit(const TaskEntry& stored, const TasksCompanion& edit)
{
    TaskPatchBuilder builder;
    // Title and priority are always offered; an edit without them leaves them as stored.
    const QString title = edit.title.isPresent() ? edit.title.value().trimmed() : stored.title;
    const qint64 priority = edit.priority.isPresent() ? edit.priority.value() : stored.priority;
    // The trimmed title is compared: with "Milk" stored, an edit to " Milk " adds nothing.
    builder.add(QStringLiteral("title"), stored.title, title);
    builder.add(QStringLiteral("priority"), stored.priority, priority);
    offerWhenCarried(builder, QStringLiteral("note"), stored.note, edit.note);
    offerWhenCarried(builder, QStringLiteral("due_date"), stored.dueDate, edit.dueDate);
    offerWhenCarried(builder, QStringLiteral("deadline"), stored.deadline, edit.deadline);
    offerWhenCarried(builder, QStringLiteral("reminder_at"), stored.reminderAt, edit.reminderAt);
    offerWhenCarried(builder, QStringLiteral("ends_at"), stored.endsAt, edit.endsAt);
    offerWhenCarried(builder, QStringLiteral("recurrence_rule"), stored.recurrenceRule, edit.recurrenceRule);
    offerWhenCarried(builder, QStringLiteral("project_id"), stored.projectId, edit.projectId);
    offerWhenCarried(builder, QStringLiteral("location"), stored.location, edit.location);
    offerWhenCarried(builder, QStringLiteral("fee_amount"), stored.feeAmount, edit.feeAmount);
    offerWhenCarried(builder, QStringLiteral("fee_currency"), stored.feeCurrency, edit.feeCurrency);
    // The revision comes from the same stored row as the base values, so the two belong together.
    return TaskPatch(stored.id, stored.revision, builder.build());
}

bool recordTaskPatchIntent(TaskConflictDao& conflicts, const TaskEntry& stored, const TasksCompanion& edit)
{
    const TaskPatch patch = TaskPatchBuilder::forEdit(stored, edit);
    if (patch.isEmpty())
        return false;
    conflicts.recordIntent(patch.baseRevision(), patch.encodeFields(), patch.taskId());
    return true;
}

} // namespace korvane
