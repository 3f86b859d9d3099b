#include "features/tasks/application/task_repository.h"

#include "database/daos/task_row_mirror.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/label_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_conflict_dao.h"
#include "database/derived_live_query.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "features/activity/application/activity_log_repository.h"
#include "shared/backend/current_user.h"
#include "features/quick_add/domain/resolve_quick_add_due_date.h"
#include "features/tasks/domain/reschedule_carry_over.h"
#include "features/tasks/domain/task_patch_builder.h"
#include "features/tasks/domain/timed_first_order.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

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

template<typename T>
std::optional<T> reported(const Value<T>& value)
{
    return value.isPresent() ? value.optional() : std::nullopt;
}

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

// A token of the line that is a priority word ("p1" … "p4"), punctuation around it ignored.
bool namesPriority(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    static const QString punctuation = QStringLiteral(",.;:!?");
    for (const QString& token : text.split(whiteSpace, Qt::SkipEmptyParts)) {
        QString word = token.trimmed().toLower();
        while (!word.isEmpty() && punctuation.contains(word.front()))
            word.remove(0, 1);
        while (!word.isEmpty() && punctuation.contains(word.back()))
            word.chop(1);
        if (word == QLatin1String("p1") || word == QLatin1String("p2") || word == QLatin1String("p3")
            || word == QLatin1String("p4"))
            return true;
    }
    return false;
}

} // namespace

TaskRepository::TaskRepository(KorvaneDatabase& database, std::shared_ptr<ActivityLogRepository> activityLog)
    : m_db(database)
    , m_tasks(database.taskDao())
    , m_activityLog(std::move(activityLog))
    , m_log(m_activityLog.get())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

// --- Adding and editing -----------------------------------------------------------

QString TaskRepository::addTask(const TaskDraft& draft, const std::optional<QString>& userId)
{
    const QString title = requireTitle(draft.title);
    return m_db.transaction([&] {
        const std::optional<QString> projectId = draft.projectId ? draft.projectId
                                                                 : resolveProjectName(draft.projectName, userId);
        const QString id = newUuid();
        TasksCompanion row = TasksCompanion::insert(id, title);
        row.note = draft.note;
        row.dueDate = draft.dueDate;
        row.deadline = draft.deadline;
        row.reminderAt = draft.reminderAt;
        row.endsAt = draft.endsAt;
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
    if (const auto existing = m_db.projectDao().findIdByName(*name))
        return existing;
    return m_db.projectDao().createProject(*name, userId);
}

void TaskRepository::updateTask(const QString& id, const QString& title, TaskPriority priority, const TaskFieldEdits& edits)
{
    const QString trimmed = requireTitle(title);
    const qint64 priorityValue = taskPriorityValue(priority);
    m_db.transaction([&] {
        const std::optional<TaskEntry> stored = m_tasks.findById(id);
        if (!stored)
            return;

        Value<QString> rule;
        if (edits.recurrenceRule.isPresent()) {
            const std::optional<QDateTime> due = edits.dueDate.isPresent() ? edits.dueDate.optional() : stored->dueDate;
            rule = Value<QString>(m_recurrence.anchorRule(edits.recurrenceRule.optional(), due));
        }
        const bool projectChanged = changes(edits.projectId, stored->projectId);
        Value<QDateTime> reminder = edits.reminderAt;
        if (!edits.reminderAt.isPresent() && edits.dueDate.isPresent() && stored->reminderAt)
            reminder = shiftedReminderForReschedule(edits.dueDate.optional(), stored->dueDate, stored->reminderAt);

        TaskDetailsUpdate update{.title = trimmed, .priority = priorityValue};
        copyEditedColumns(update, edits, reminder, rule);
        if (projectChanged)
            update.sectionId = Value<QString>::null();
        m_tasks.updateTaskDetails(id, update);
        if (projectChanged)
            m_tasks.moveChildRowsToProject(id, edits.projectId.optional());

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
        noteIf(changes(edits.reminderAt, stored->reminderAt), TaskModificationField::Reminder);
        noteIf(changes(rule, stored->recurrenceRule), TaskModificationField::Recurrence);
        noteIf(projectChanged, TaskModificationField::Project);
        noteIf(changes(edits.endsAt, stored->endsAt), TaskModificationField::EndsAt);
        noteIf(changes(edits.location, stored->location), TaskModificationField::Location);
        noteIf(changes(edits.feeAmount, stored->feeAmount) || changes(edits.feeCurrency, stored->feeCurrency),
               TaskModificationField::Fee);
        if (fields.isEmpty())
            return;

        TasksCompanion edit;
        edit.title = trimmed;
        edit.priority = priorityValue;
        copyEditedColumns(edit, edits, reminder, rule);
        recordTaskPatchIntent(m_db.taskConflictDao(), *stored, edit);

        const std::optional<QString> projectId = edits.projectId.isPresent() ? edits.projectId.optional() : stored->projectId;
        const std::optional<qint64> newPriority = stored->priority != priorityValue ? std::optional<qint64>(priorityValue)
                                                                                    : std::nullopt;
        m_log.taskModified(fields, fields.first(), projectId, id, trimmed, reported(edits.dueDate), reported(edits.deadline),
                           reported(edits.reminderAt), newPriority);
    });
}

QuickEditResult TaskRepository::applyQuickEditToTask(const QString& text, const QString& taskId,
                                                     const std::optional<QString>& userId)
{
    // One transaction for the whole line: a project it creates, the edit, the section,
    // the assignee and the labels are stored together or not at all.
    return m_db.transaction([&]() -> QuickEditResult {
        const std::optional<TaskEntry> task = m_tasks.findById(taskId);
        if (!task)
            return {text.trimmed(), std::nullopt, {}};
        const TaskPriority storedPriority = taskPriorityFromValue(task->priority);

        ParseResult parsed;
        try {
            parsed = m_quickAddParser.parse(text, now());
        } catch (const UserFacingError&) {
            // Nothing left for a title once the tokens are gone: a plain rename.
            const QString title = text.trimmed().isEmpty() ? task->title : text.trimmed();
            if (title != task->title)
                updateTask(taskId, title, storedPriority);
            const std::optional<TaskEntry> reread = m_tasks.findById(taskId);
            return {reread ? reread->title : title, reread, {}};
        }

        const bool explicitPriority = namesPriority(text);
        std::optional<QString> projectId;
        if (parsed.projectName)
            projectId = resolveProjectName(parsed.projectName, userId);
        std::optional<QString> sectionId;
        if (parsed.sectionName && projectId)
            sectionId = m_db.sectionDao().findIdByName(*parsed.sectionName, *projectId);
        std::optional<std::optional<QString>> assignee;
        if (parsed.assigneeQuery) {
            if (parsed.assigneeQuery->compare(QLatin1String("me"), Qt::CaseInsensitive) == 0) {
                if (userId)
                    assignee.emplace(userId);
            } else if (const auto profile = m_db.profileDao().findByQuery(*parsed.assigneeQuery)) {
                assignee.emplace(profile->id);
            }
        }

        TaskFieldEdits edits;
        if (parsed.dueDate)
            edits.dueDate = resolveQuickAddDueDate(parsed, task->dueDate, false);
        if (parsed.deadline)
            edits.deadline = parsed.deadline;
        if (parsed.reminderAt)
            edits.reminderAt = parsed.reminderAt;
        if (parsed.recurrenceRule)
            edits.recurrenceRule = parsed.recurrenceRule;
        if (parsed.projectName)
            edits.projectId = projectId;
        const TaskPriority priority = explicitPriority ? parsed.priority : storedPriority;
        updateTask(taskId, parsed.title, priority, edits);

        if (sectionId && sectionId != task->sectionId)
            setSection(*sectionId, taskId);
        if (assignee && *assignee != task->assigneeUserId)
            setAssignee(*assignee, taskId);
        bool labelsAdded = false;
        if (!parsed.labels.isEmpty()) {
            QStringList names = labelNamesOf(taskId);
            const qsizetype before = names.size();
            for (const QString& name : parsed.labels) {
                if (!names.contains(name))
                    names.append(name);
            }
            if (names.size() > before) {
                setTaskLabels(names, taskId);
                labelsAdded = true;
            }
        }

        QStringList words;
        if (explicitPriority && parsed.priority != storedPriority)
            words << QStringLiteral("приоритет ") + taskPriorityLabel(parsed.priority);
        if (parsed.dueDate)
            words << QStringLiteral("дата");
        if (parsed.deadline)
            words << QStringLiteral("дедлайн");
        if (parsed.reminderAt)
            words << QStringLiteral("напоминание");
        if (parsed.recurrenceRule)
            words << QStringLiteral("повтор");
        if (projectId && projectId != task->projectId)
            words << QStringLiteral("проект");
        if (sectionId)
            words << QStringLiteral("раздел");
        if (assignee)
            words << QStringLiteral("исполнитель");
        if (labelsAdded)
            words << QStringLiteral("метки");

        const std::optional<TaskEntry> reread = m_tasks.findById(taskId);
        return {reread ? reread->title : parsed.title, reread, words};
    });
}

// --- Single-field commands --------------------------------------------------------

QStringList TaskRepository::setCompleted(bool done, const QString& id)
{
    return m_db.transaction([&]() -> QStringList {
        const std::optional<TaskEntry> task = m_tasks.findById(id);
        if (!task)
            return {};
        const QString rule = task->recurrenceRule.value_or(QString()).trimmed();
        if (done && task->dueDate && !rule.isEmpty()) {
            const QDateTime next = m_recurrence.nextDueDate(*task->dueDate, rule, now());
            if (next.isValid()) {
                // The reminder keeps its distance to the due date in calendar terms.
                const Value<QDateTime> reminder = shiftedReminderForReschedule(next, task->dueDate, task->reminderAt);
                m_tasks.advanceRecurringTask(id, next, reminder);
                m_log.recurringTaskAdvanced(*task->dueDate, task->projectId, rule, id, task->title, next);
                return {};
            }
        }
        if (done == task->isCompleted)
            return {};
        m_tasks.toggleTask(id, done);
        if (!done) {
            m_log.taskUncompleted(task->projectId, id, task->title);
            return {};
        }
        const QStringList completedItems = m_db.checkItemDao().completeAllForTask(id);
        m_log.taskCompleted(task->projectId, id, task->title);
        return completedItems;
    });
}

void TaskRepository::writeDueDate(const std::optional<QDateTime>& due, const TaskEntry& task)
{
    const std::optional<QDateTime> merged = mergeRescheduledDueDate(due, task.dueDate);
    TaskDetailsUpdate update;
    update.dueDate = merged;
    update.reminderAt = shiftedReminderForReschedule(merged, task.dueDate, task.reminderAt);
    m_tasks.updateTaskDetails(task.id, update);
    if (task.dueDate != merged)
        logFieldChange(task, TaskModificationField::DueDate, task.projectId, merged);
}

template<typename Command>
void TaskRepository::withLiveTask(const QString& id, Command command)
{
    m_db.transaction([&] {
        if (const std::optional<TaskEntry> task = m_tasks.findById(id))
            command(*task);
    });
}

void TaskRepository::logFieldChange(const TaskEntry& task, TaskModificationField field,
                                    const std::optional<QString>& projectId, const std::optional<QDateTime>& newDueDate,
                                    const std::optional<QDateTime>& newDeadline,
                                    const std::optional<QDateTime>& newReminderAt, const std::optional<qint64>& newPriority)
{
    m_log.taskModified({field}, field, projectId, task.id, task.title, newDueDate, newDeadline, newReminderAt, newPriority);
}

void TaskRepository::setDueDate(const std::optional<QDateTime>& due, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) { writeDueDate(due, task); });
}

void TaskRepository::setDueDateMany(const std::optional<QDateTime>& due, const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    m_db.transaction([&] {
        for (const QString& id : ids)
            withLiveTask(id, [&](const TaskEntry& task) { writeDueDate(due, task); });
    });
}

void TaskRepository::setDeadline(const std::optional<QDateTime>& deadline, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        m_tasks.updateTaskDetails(id, {.deadline = deadline});
        if (task.deadline != deadline)
            logFieldChange(task, TaskModificationField::Deadline, task.projectId, std::nullopt, deadline);
    });
}

void TaskRepository::setReminderAt(const std::optional<QDateTime>& reminderAt, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        m_tasks.updateTaskDetails(id, {.reminderAt = reminderAt});
        if (task.reminderAt != reminderAt)
            logFieldChange(task, TaskModificationField::Reminder, task.projectId, std::nullopt, std::nullopt, reminderAt);
    });
}

void TaskRepository::setPriority(TaskPriority priority, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        const qint64 value = taskPriorityValue(priority);
        m_tasks.updateTaskDetails(id, {.priority = value});
        if (task.priority != value)
            logFieldChange(task, TaskModificationField::Priority, task.projectId, std::nullopt, std::nullopt, std::nullopt,
                           value);
    });
}

void TaskRepository::setProject(const std::optional<QString>& projectId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        const bool changed = task.projectId != projectId;
        TaskDetailsUpdate update{.projectId = projectId};
        if (changed)
            update.sectionId = Value<QString>::null();
        m_tasks.updateTaskDetails(id, update);
        if (!changed)
            return;
        m_tasks.moveChildRowsToProject(id, projectId);
        logFieldChange(task, TaskModificationField::Project, projectId);
    });
}

void TaskRepository::setSection(const std::optional<QString>& sectionId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        if (task.sectionId == sectionId)
            return;
        m_tasks.updateTaskDetails(id, {.sectionId = sectionId});
        logFieldChange(task, TaskModificationField::Section, task.projectId);
    });
}

// A deleted or missing task is left alone by setAssignee, setTaskLabels and
// deleteTask too: no re-link, no re-stamp, no entry.

void TaskRepository::setAssignee(const std::optional<QString>& assigneeUserId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        m_tasks.setAssignee(id, assigneeUserId);
        m_log.taskAssigned(assigneeUserId, task.projectId, id, task.title);
    });
}

void TaskRepository::setTaskLabels(const QStringList& names, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        const QStringList current = labelNamesOf(id);
        m_tasks.setTaskLabels(id, names);
        const QSet<QString> before(current.begin(), current.end());
        const QSet<QString> after(names.begin(), names.end());
        if (before != after)
            logFieldChange(task, TaskModificationField::Labels, task.projectId);
    });
}

void TaskRepository::archiveTask(const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        if (task.isArchived)
            return;
        m_tasks.archiveTask(id);
        logFieldChange(task, TaskModificationField::Archive, task.projectId);
    });
}

void TaskRepository::unarchiveTask(const QString& id)
{
    m_tasks.unarchiveTask(id);
}

void TaskRepository::deleteTask(const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        m_tasks.deleteTask(id);
        m_log.taskDeleted(task.projectId, id, task.title);
    });
}

void TaskRepository::restoreTask(const QString& id)
{
    m_tasks.restoreTask(id);
}

void TaskRepository::deleteTasksBulk(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    m_db.transaction([&] {
        QStringList titles;
        qint64 deleted = 0;
        for (const QString& id : ids) {
            const std::optional<TaskEntry> task = m_tasks.findById(id);
            if (!task)
                continue;
            titles.append(task->title);
            m_tasks.deleteTask(id);
            ++deleted;
        }
        // The entry reports what was deleted, not what was asked for.
        if (deleted > 0)
            m_log.tasksBulkDeleted(deleted, titles);
    });
}

QString TaskRepository::duplicateTask(const QString& id)
{
    const QString copyId = m_tasks.duplicateTask(id);
    if (copyId.isEmpty())
        return copyId;
    tryBestEffortSync([&] {
        const std::optional<TaskEntry> copy = m_tasks.findById(copyId);
        m_log.taskCreated(copy ? copy->projectId : std::nullopt, copyId, copy ? copy->title : QString());
    });
    return copyId;
}

void TaskRepository::reopenCheckItems(const QStringList& checkItemIds)
{
    if (!checkItemIds.isEmpty())
        m_db.checkItemDao().reopenItems(checkItemIds);
}

QString TaskRepository::createLabel(const QString& name)
{
    return m_db.labelDao().upsertByName(name);
}

std::optional<TaskEntry> TaskRepository::findTask(const QString& id)
{
    return m_tasks.findById(id);
}

// --- Queries ----------------------------------------------------------------------

LiveTaskList TaskRepository::watchTasks(const TaskListQuery& query, bool includeCompleted,
                                        const std::optional<QDateTime>& now)
{
    const QDateTime at = now.value_or(this->now());
    switch (query.scope) {
    case TaskListScope::Inbox:
        return m_tasks.watchInbox(includeCompleted);
    case TaskListScope::Today:
        return deriveLiveQuery(m_tasks.watchToday(at, true),
                               [](const QList<TaskEntry>& tasks) { return sortTimedFirst(tasks); });
    case TaskListScope::Upcoming:
        return m_tasks.watchUpcoming(at);
    case TaskListScope::Project:
        if (!query.projectId)
            throw std::invalid_argument("a project task list needs a project id");
        return m_tasks.watchProject(*query.projectId, includeCompleted);
    case TaskListScope::All:
        break;
    }
    return m_tasks.watchAllOpen(includeCompleted);
}

LiveTaskList TaskRepository::watchOverdueTasks(const std::optional<QDateTime>& now)
{
    return m_tasks.watchOverdue(now.value_or(this->now()), true);
}

std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> TaskRepository::watchTask(const QString& id)
{
    return m_tasks.watchById(id);
}

std::shared_ptr<LiveQuery<QList<LabelEntry>>> TaskRepository::watchTaskLabels(const QString& id)
{
    return m_tasks.watchLabelsForTask(id);
}

LiveTaskList TaskRepository::watchAssignedTo(const QString& userId)
{
    return m_tasks.watchAssignedTo(userId);
}

LiveTaskCount TaskRepository::countTasks(const TaskListQuery& query, const std::optional<QDateTime>& now,
                                         const std::optional<QString>& keptUser)
{
    const QDateTime at = now.value_or(this->now());
    TaskFilter filter;
    switch (query.scope) {
    case TaskListScope::Inbox:
        filter = TaskFilter::inbox();
        break;
    case TaskListScope::Today:
        filter = TaskFilter::today(at, true);
        break;
    case TaskListScope::Upcoming:
        filter = TaskFilter::upcoming(at);
        break;
    case TaskListScope::Project:
    case TaskListScope::All:
        throw std::invalid_argument("only the inbox, today and upcoming lists are counted");
    }
    return m_tasks.watchCount(keptUser ? filter.keepingOnlyAssignedTo(*keptUser) : filter);
}

LiveTaskCount TaskRepository::countAssignedTo(const QString& userId)
{
    return m_tasks.watchCount(TaskFilter::assignedTo(userId));
}

LiveTaskList TaskRepository::watchArchivedTasks()
{
    return m_tasks.watchArchived();
}

LiveTaskList TaskRepository::watchCompletedOn(const QDateTime& day)
{
    return m_tasks.watchCompletedOn(day);
}

LiveTaskList TaskRepository::watchLabelTasks(const QString& labelId)
{
    return m_tasks.watchByLabel(labelId);
}

LiveTaskList TaskRepository::watchFilteredTasks(const QString& text)
{
    const FilterQuery query = m_filterParser.parse(text);
    // Label and project names are matched too, so their tables are watched with the tasks.
    const QSet<QString> tables{m_db.tasks().actualTableName(), m_db.labels().actualTableName(),
                               m_db.taskLabels().actualTableName(), m_db.projects().actualTableName()};
    return m_db.watch<QList<TaskEntry>>(tables, [this, query] { return matchingFilter(query, m_tasks.allOpen(true)); });
}

QList<TaskEntry> TaskRepository::matchingFilter(const FilterQuery& query, const QList<TaskEntry>& tasks)
{
    QStringList taskIds;
    QStringList projectIds;
    for (const TaskEntry& task : tasks) {
        taskIds.append(task.id);
        if (task.projectId)
            projectIds.append(*task.projectId);
    }
    projectIds.removeDuplicates();
    QHash<QString, QString> projectNames;
    for (const ProjectEntry& project : m_db.projectDao().findByIds(projectIds))
        projectNames.insert(project.id, project.name);
    const QHash<QString, QList<LabelEntry>> labels = m_tasks.labelsForTasks(taskIds);
    const std::optional<QString> userId = tryBestEffortSync([] { return currentUserId(); }).value_or(std::nullopt);
    const QDate today = now().date();

    QList<TaskEntry> kept;
    for (const TaskEntry& task : tasks) {
        QStringList labelNames;
        for (const LabelEntry& label : labels.value(task.id))
            labelNames.append(label.name);
        std::optional<QString> projectName;
        if (task.projectId && projectNames.contains(*task.projectId))
            projectName = projectNames.value(*task.projectId);
        if (m_filterEvaluator.matches(query, task, userId, labelNames, projectName, today))
            kept.append(task);
    }
    return kept;
}

QList<TaskEntry> TaskRepository::allOpenTasksOnce()
{
    return m_tasks.allOpen();
}

QList<TaskEntry> TaskRepository::notifiableInactiveTasksOnce()
{
    return m_tasks.notifiableInactiveTasks();
}

QMap<QDate, int> TaskRepository::dueDateCounts()
{
    QMap<QDate, int> counts;
    for (const QDateTime& due : m_tasks.openDueDates())
        ++counts[due.toLocalTime().date()];
    return counts;
}

QStringList TaskRepository::labelNamesOf(const QString& taskId)
{
    QStringList names;
    for (const LabelEntry& label : m_tasks.labelsForTasks({taskId}).value(taskId))
        names.append(label.name);
    return names;
}

} // namespace korvane
