/*
 * Creates tasks and edits stored ones, writing the row, its side effects and its activity entry
 * inside one transaction. Titles are checked before that transaction opens, so a blank one throws
 * with nothing begun. An edit travels as optional columns: a column the edit does not carry stays
 * absent all the way to the row update. Editing reads the stored row first, derives the values
 * that depend on it (anchored rule, carried reminder, cleared section), writes them, and then
 * compares the edit with the old row to decide whether a patch intent and an activity entry are
 * due.
 */
#include "features/tasks/application/task_repository.h"

#include "database/daos/project_dao.h"
#include "database/daos/task_conflict_dao.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "features/tasks/domain/reschedule_carry_over.h"
#include "features/tasks/domain/task_patch_builder.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

const QString kBlankTaskTitle = QStringLiteral("Введите название задачи");

QString requireTitle(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        throw UserFacingError(kBlankTaskTitle);
    return trimmed;
}

// An untouched field and a cleared one both come out as nullopt, so an entry shows a cleared date
// only through its list of fields.
template<typename T>
std::optional<T> reported(const Value<T>& value)
{
    return value.isPresent() ? value.optional() : std::nullopt;
}

// An edit that is absent is no change, while one that carries null is a change only if something
// was stored: null over "abc" gives true, null over null gives false.
template<typename T>
bool changes(const Value<T>& edit, const std::optional<T>& stored)
{
    return edit.isPresent() && edit.optional() != stored;
}

// The columns an edit carries, as written: the row update and the patch intent
// take the same values (the reminder as carried over, the rule as anchored).
template<typename Row>
void copyEditedColumns(Row& row, const TaskFieldEdits& edits, const Value<QDateTime>& reminder, const Value<QString>& rule)
{
    // Presence is copied along with the value, so an absent edit leaves its column out of the
    // write. Title, priority and section are not set here; the caller handles them.
    row.note = edits.note;
    row.dueDate = edits.dueDate;
    row.deadline = edits.deadline;
    row.reminderAt = reminder;
    row.endsAt = edits.endsAt;
    row.recurrenceRule = rule;
    row.projectId = edits.projectId;
    row.location = edits.location;
    row.feeAmount = edits.feeAmount;
    row.feeCurrency = edits.feeCurrency;
}

} // namespace

// The logger gets its raw pointer from the member, since the parameter has been moved from by
// then. This relies on m_activityLog being declared before m_log, because members are initialised
// in declaration order.
TaskRepository::TaskRepository(KorvaneDatabase& database, std::shared_ptr<ActivityLogRepository> activityLog)
    : m_db(database)
    , m_tasks(database.taskDao())
    , m_activityLog(std::move(activityLog))
    , m_log(m_activityLog.get())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

QString TaskRepository::addTask(const TaskDraft& draft, const std::optional<QString>& userId)
{
    const QString title = requireTitle(draft.title);
    return m_db.transaction([&] {
        // An id in the draft wins over a name. Resolving the name may create a project, so it
        // happens inside the transaction that also adds the task.
        const std::optional<QString> projectId = draft.projectId ? draft.projectId
                                                                 : resolveProjectName(draft.projectName, userId);
        const QString id = newUuid();
        TasksCompanion row = TasksCompanion::insert(id, title);
        row.note = draft.note;
        row.dueDate = draft.dueDate;
        row.deadline = draft.deadline;
        row.reminderAt = draft.reminderAt;
        row.endsAt = draft.endsAt;
        // The stored rule can differ from the draft's text, because it is anchored to the due date
        // first.
        row.recurrenceRule = m_recurrence.anchorRule(draft.recurrenceRule, draft.dueDate);
        row.projectId = projectId;
        row.sectionId = draft.sectionId;
        row.priority = qint64(taskPriorityValue(draft.priority));
        row.userId = userId;
        row.assigneeUserId = draft.assigneeUserId;
        row.location = draft.location;
        row.feeAmount = draft.feeAmount;
        row.feeCurrency = draft.feeCurrency;
        m_tasks.createTask(row, draft.labels);
        m_log.taskCreated(projectId, id, title, userId);
        return id;
    });
}

std::optional<QString> TaskRepository::resolveProjectName(const std::optional<QString>& name,
                                                          const std::optional<QString>& userId)
{
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    // The lookup comes before the creation so that a known name reuses its project instead of
    // adding a second one.
    if (const auto existing = m_db.projectDao().findIdByName(*name))
        return existing;
    return m_db.projectDao().createProject(*name, userId);
}

// The title and priority arguments replace whatever `edits` holds for them. The result of editTask
// is dropped, so a missing task goes unnoticed by the caller.
void TaskRepository::updateTask(const QString& id, const QString& title, TaskPriority priority, const TaskFieldEdits& edits)
{
    TaskFieldEdits full = edits;
    full.title = title;
    full.priority = priority;
    editTask(id, full);
}

bool TaskRepository::editTask(const QString& id, const TaskFieldEdits& edits)
{
    bool found = false;
    // Checked before the task is looked up, so a blank title throws even when the task is gone.
    // Without a title in the edit this stays empty and the column is not written.
    const std::optional<QString> editedTitle = edits.title ? std::optional<QString>(requireTitle(*edits.title))
                                                           : std::nullopt;
    m_db.transaction([&] {
        const std::optional<TaskEntry> stored = m_tasks.findById(id);
        if (!stored)
            return;
        found = true;
        // The title and priority as they stand after the edit, falling back to the stored ones;
        // the comparisons and the activity entry below use them.
        const QString trimmed = editedTitle.value_or(stored->title);
        const qint64 priorityValue = edits.priority ? qint64(taskPriorityValue(*edits.priority)) : stored->priority;

        Value<QString> rule;
        if (edits.recurrenceRule.isPresent()) {
            // The rule is anchored to the due date that holds after the edit. If the edit clears
            // the due date, the rule is anchored without one, not to the stored date.
            const std::optional<QDateTime> due = edits.dueDate.isPresent() ? edits.dueDate.optional() : stored->dueDate;
            rule = Value<QString>(m_recurrence.anchorRule(edits.recurrenceRule.optional(), due));
        }
        const bool projectChanged = changes(edits.projectId, stored->projectId);
        // A reminder in the edit wins, even one that clears it. Otherwise a due date in the edit
        // takes the stored reminder along: due 10 May with a reminder on 9 May, moved to 12 May,
        // gives 11 May.
        Value<QDateTime> reminder = edits.reminderAt;
        if (!edits.reminderAt.isPresent() && edits.dueDate.isPresent() && stored->reminderAt)
            reminder = shiftedReminderForReschedule(edits.dueDate.optional(), stored->dueDate, stored->reminderAt);

        TaskDetailsUpdate update{.title = editedTitle, .priority = edits.priority ? std::optional<qint64>(priorityValue)
                                                                                   : std::nullopt};
        copyEditedColumns(update, edits, reminder, rule);
        // The stored section goes with the old project, so it is cleared when the project changes.
        // The child rows follow the task below.
        if (projectChanged)
            update.sectionId = Value<QString>::null();
        m_tasks.updateTaskDetails(id, update);
        if (projectChanged)
            m_tasks.moveChildRowsToProject(id, edits.projectId.optional());

        // `stored` is a copy read before the update, so these comparisons still see the old
        // values. The order matters: the first field noted becomes the entry's leading field, so
        // an edit of title and due date is led by Title.
        QList<TaskModificationField> fields;
        const auto noteIf = [&](bool changed, TaskModificationField field) {
            if (changed)
                fields.append(field);
        };
        noteIf(stored->title != trimmed, TaskModificationField::Title);
        noteIf(changes(edits.note, stored->note), TaskModificationField::Note);
        noteIf(stored->priority != priorityValue, TaskModificationField::Priority);
        noteIf(changes(edits.dueDate, stored->dueDate), TaskModificationField::DueDate);
        noteIf(changes(edits.deadline, stored->deadline), TaskModificationField::Deadline);
        // This tests the reminder in the edit, not the carried one: a reminder that merely
        // followed the due date is not listed as a change of its own.
        noteIf(changes(edits.reminderAt, stored->reminderAt), TaskModificationField::Reminder);
        noteIf(changes(rule, stored->recurrenceRule), TaskModificationField::Recurrence);
        noteIf(projectChanged, TaskModificationField::Project);
        noteIf(changes(edits.endsAt, stored->endsAt), TaskModificationField::EndsAt);
        noteIf(changes(edits.location, stored->location), TaskModificationField::Location);
        noteIf(changes(edits.feeAmount, stored->feeAmount) || changes(edits.feeCurrency, stored->feeCurrency),
               TaskModificationField::Fee);
        // The row has been written by now, but an edit that equals the stored values leaves
        // neither a patch intent nor an activity entry.
        if (fields.isEmpty())
            return;

        TasksCompanion edit;
        if (editedTitle)
            edit.title = *editedTitle;
        if (edits.priority)
            edit.priority = priorityValue;
        copyEditedColumns(edit, edits, reminder, rule);
        // The intent takes the row from before the edit together with the edited columns,
        // including the derived reminder and rule.
        recordTaskPatchIntent(m_db.taskConflictDao(), *stored, edit);

        const std::optional<QString> projectId = edits.projectId.isPresent() ? edits.projectId.optional() : stored->projectId;
        const std::optional<qint64> newPriority = stored->priority != priorityValue ? std::optional<qint64>(priorityValue)
                                                                                    : std::nullopt;
        // Dates are reported whenever the edit carries them, even unchanged, while the priority is
        // reported only when it differs. The project is the one the task has after the edit.
        m_log.taskModified(fields, fields.first(), projectId, id, trimmed, reported(edits.dueDate), reported(edits.deadline),
                           reported(edits.reminderAt), newPriority);
    });
    return found;
}

} // namespace korvane
