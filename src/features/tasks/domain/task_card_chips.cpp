/*
 * Turns the facts of one task row into two parallel readings: the chips to draw and one label to
 * speak. Both derive the local day from the same `now` and leave the wording to the date helpers,
 * and missing facts are skipped. The order of the appends is the order shown or spoken. The two do
 * not cover the same facts: location, fee and event time are chips only, while title, labels,
 * assignee and project are spoken only.
 */
#include "features/tasks/domain/task_card_chips.h"

#include "shared/util/due_time.h"
#include "features/tasks/domain/event_fee.h"
#include "features/tasks/domain/event_time_range.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/domain/task_date_wording.h"
#include "features/tasks/domain/task_priority.h"

namespace korvane {

namespace {

TaskChipTone toneOf(DueTone tone)
{
    // There is no default case, so a compiler can warn when DueTone gains a value; Neutral leaves
    // the switch and becomes Muted.
    switch (tone) {
    case DueTone::Overdue:
        return TaskChipTone::Overdue;
    case DueTone::Today:
        return TaskChipTone::Today;
    case DueTone::Neutral:
        break;
    }
    return TaskChipTone::Muted;
}

TaskChip chip(TaskChipKind kind, QString text, TaskChipTone tone)
{
    TaskChip made;
    made.kind = kind;
    made.text = std::move(text);
    made.tone = tone;
    return made;
}

} // namespace

bool isRecurringTask(const TaskEntry& task)
{
    // Having rule text is not enough: the task counts as recurring only if read() yields a rule
    // from it.
    return RecurrenceRule::read(task.recurrenceRule).has_value();
}

QString taskProjectBadgeText(const std::optional<QString>& projectName)
{
    // Only an absent name means the inbox; an empty string is returned as it is.
    return projectName ? *projectName : QStringLiteral("Входящие");
}

QList<TaskChip> taskCardChips(const TaskRowFacts& facts, const QDateTime& now)
{
    const TaskEntry& task = facts.task;
    const QDate today = now.toLocalTime().date();
    QList<TaskChip> chips;
    const TaskPriority priority = taskPriorityFromValue(task.priority);
    // P4 is the level a new draft starts with, so it gets no chip.
    if (priority != TaskPriority::P4)
        chips << chip(TaskChipKind::Priority, taskPriorityLabel(priority), TaskChipTone::Priority);
    if (task.dueDate) {
        // A completed task from a past day is toned Neutral, hence muted; completed but due today
        // it keeps the Today tone.
        TaskChip due = chip(TaskChipKind::Due, taskRelativeDateLabel(*task.dueDate, today),
                            toneOf(taskDueTone(*task.dueDate, task.isCompleted, today)));
        due.recurring = isRecurringTask(task);
        if (hasDueTime(*task.dueDate))
            due.timeText = task.dueDate->toLocalTime().toString(QStringLiteral("HH:mm"));
        chips << due;
        // Nested under the due date because a range needs a start: an end without a due date, or
        // one not after it, adds no chip.
        if (task.endsAt && *task.endsAt > *task.dueDate) {
            if (const auto range = formatTimeRange(*task.dueDate, task.endsAt))
                chips << chip(TaskChipKind::EventTime, *range, TaskChipTone::Accent);
        }
    }
    // A location of blanks only counts as none.
    if (task.location && !task.location->trimmed().isEmpty())
        chips << chip(TaskChipKind::Location, task.location->trimmed(), TaskChipTone::Secondary);
    if (const auto fee = formatFee(task.feeAmount, task.feeCurrency))
        chips << chip(TaskChipKind::Fee, *fee, TaskChipTone::Success);
    if (task.deadline) {
        // Takes `now` and not `today`, since a deadline with a time can pass during the day.
        const DeadlineWording wording = deadlineWording(*task.deadline, now);
        chips << chip(TaskChipKind::Deadline, wording.text, wording.urgent ? TaskChipTone::Danger : TaskChipTone::Warning);
    }
    // The chip disappears once the reminder's instant is reached.
    if (task.reminderAt && *task.reminderAt > now)
        chips << chip(TaskChipKind::Reminder, reminderChipText(*task.reminderAt, today), TaskChipTone::Accent);
    // Without check items there is no chip, which also keeps 0/0 from counting as all done. 2/5 is
    // muted, 5/5 is Success.
    if (facts.checkTotal > 0) {
        const bool allDone = facts.checkDone == facts.checkTotal;
        chips << chip(TaskChipKind::CheckItems,
                      QString::number(facts.checkDone) + QLatin1Char('/') + QString::number(facts.checkTotal),
                      allDone ? TaskChipTone::Success : TaskChipTone::Muted);
    }
    return chips;
}

QString taskSpokenLabel(const TaskRowFacts& facts, const QDateTime& now)
{
    const TaskEntry& task = facts.task;
    const QDate today = now.toLocalTime().date();
    QStringList parts{task.title};
    if (task.isCompleted)
        parts << QStringLiteral("выполнено");
    if (task.dueDate) {
        // Overdue goes by day: a task due at 10:00 today is still read with "срок" at 18:00.
        parts << (isTaskOverdue(task.dueDate, task.isCompleted, today) ? QStringLiteral("просрочено, ")
                                                                        : QStringLiteral("срок "))
                + spokenDate(*task.dueDate);
    }
    // Spoken as a plain date, without the relative wording of the deadline chip.
    if (task.deadline)
        parts << QStringLiteral("дедлайн ") + spokenDate(*task.deadline);
    if (task.reminderAt && *task.reminderAt > now)
        parts << QStringLiteral("напоминание ") + spokenDate(*task.reminderAt);
    const TaskPriority priority = taskPriorityFromValue(task.priority);
    if (priority != TaskPriority::P4)
        parts << QStringLiteral("приоритет ") + QString::number(taskPriorityValue(priority));
    if (facts.checkTotal > 0)
        parts << QStringLiteral("подзадачи ") + QString::number(facts.checkDone) + QStringLiteral(" из ")
                + QString::number(facts.checkTotal);
    for (const QString& label : facts.labelNames)
        parts << QStringLiteral("метка ") + label;
    if (facts.assigneeName)
        parts << QStringLiteral("ответственный ") + *facts.assigneeName;
    // When the project is shown but has no name, the inbox is spoken in its place.
    if (facts.showsProject)
        parts << QStringLiteral("проект ") + taskProjectBadgeText(facts.projectName);
    return parts.join(QStringLiteral(", "));
}

} // namespace korvane
