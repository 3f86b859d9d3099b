/*
 * Applies a typed quick-add line to a task that already exists and reports the resulting title,
 * the task as stored and words for what the line touched. The line is parsed first and its names
 * resolved to ids, then the fields are written, followed by section, assignee and labels. Whatever
 * the line does not name keeps its stored value. The task as read at the start serves as the
 * baseline for the comparisons throughout.
 */
#include "features/tasks/application/task_repository.h"

#include "database/daos/profile_dao.h"
#include "database/daos/section_dao.h"
#include "database/korvane_database.h"
#include "features/quick_add/domain/resolve_quick_add_due_date.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

QuickEditResult TaskRepository::applyQuickEditToTask(const QString& text, const QString& taskId,
                                                     const std::optional<QString>& userId)
{
    // One transaction for the whole line: a project it creates, the edit, the section,
    // the assignee and the labels are stored together or not at all.
    return m_db.transaction([&]() -> QuickEditResult {
        const std::optional<TaskEntry> task = m_tasks.findById(taskId);
        // A task that is gone is no error: the typed text comes back trimmed, with no task and no
        // words.
        if (!task)
            return {text.trimmed(), std::nullopt, {}};
        const TaskPriority storedPriority = taskPriorityFromValue(task->priority);

        ParseResult parsed;
        // Only a UserFacingError turns into a rename; any other exception leaves the transaction's
        // function.
        try {
            parsed = m_quickAddParser.parse(text, now());
        } catch (const UserFacingError&) {
            // Nothing left for a title once the tokens are gone: a plain rename.
            const QString title = text.trimmed().isEmpty() ? task->title : text.trimmed();
            // Blank text falls back to the stored title, so it writes nothing. A rename passes the
            // stored priority along, as updateTask takes one with the title.
            if (title != task->title)
                updateTask(taskId, title, storedPriority);
            const std::optional<TaskEntry> reread = m_tasks.findById(taskId);
            return {reread ? reread->title : title, reread, {}};
        }

        // Tells a priority typed in the line from the one the parser fills in by itself.
        const bool explicitPriority = parsed.priorityNamed;
        std::optional<QString> projectId;
        if (parsed.projectName)
            projectId = resolveProjectName(parsed.projectName, userId);
        // A section is looked up only inside the project named in the same line. Without a project
        // name, or with a section not found there, the section is left alone.
        std::optional<QString> sectionId;
        if (parsed.sectionName && projectId)
            sectionId = m_db.sectionDao().findIdByName(*parsed.sectionName, *projectId);
        // The outer optional says whether to touch the assignee, the inner one holds the value
        // setAssignee takes. "me" without a user id, or a query matching no profile, leaves the
        // outer one empty and the assignee unchanged.
        std::optional<std::optional<QString>> assignee;
        if (parsed.assigneeQuery) {
            if (parsed.assigneeQuery->compare(QLatin1String("me"), Qt::CaseInsensitive) == 0) {
                if (userId)
                    assignee.emplace(userId);
            } else if (const auto profile = m_db.profileDao().findByQuery(*parsed.assigneeQuery)) {
                assignee.emplace(profile->id);
            }
        }

        // Only the fields named in the line are filled in. The due date is resolved with the
        // task's present one at hand.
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

        // Runs after updateTask because the section belongs to the project that call stores.
        if (sectionId && sectionId != task->sectionId)
            setSection(*sectionId, taskId);
        if (assignee && *assignee != task->assigneeUserId)
            setAssignee(*assignee, taskId);
        // Labels are added, never taken away: setTaskLabels gets the stored names with the new
        // ones appended. With "home" stored, "home" and "work" typed give two names, so they are
        // written; "home" alone leaves one and writes nothing. Names compare case-sensitively.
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

        // Priority, project and labels are listed only if they differ from what was stored. The
        // dates, reminder, recurrence, section and assignee are listed once the line has set them,
        // even to the same value.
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

        // Read after the last write, so the caller gets the task with its section, assignee and
        // labels settled.
        const std::optional<TaskEntry> reread = m_tasks.findById(taskId);
        return {reread ? reread->title : parsed.title, reread, words};
    });
}

} // namespace korvane
