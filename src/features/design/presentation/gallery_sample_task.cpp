/*
 * Fills in a complete task row from a few display values, using one fixed moment for the
 * timestamps so that samples don't vary between runs.
 */
#include "features/design/presentation/gallery_sample_task.h"

namespace korvane {

QDateTime gallerySampleMoment()
{
    return QDateTime(QDate(2026, 5, 12), QTime(10, 0));
}

TaskEntry gallerySampleTask(const QString& id, const QString& title, int priority, const std::optional<QString>& note,
                            const std::optional<QDateTime>& due, bool completed)
{
    const QDateTime moment = gallerySampleMoment();
    TaskEntry task;
    task.id = id;
    task.title = title;
    task.note = note;
    task.priority = priority;
    task.dueDate = due.value_or(moment);
    task.isCompleted = completed;
    // Set only together with isCompleted, so the two fields agree.
    task.completedAt = completed ? std::optional<QDateTime>(moment) : std::nullopt;
    task.isArchived = false;
    // A numeric id doubles as the sort order: "10" gives 10, while an id that is not a number
    // gives 0.
    bool numeric = false;
    const qint64 order = id.toLongLong(&numeric);
    task.sortOrder = numeric ? order : 0;
    task.createdAt = moment;
    task.updatedAt = moment;
    task.revision = 1;
    return task;
}

} // namespace korvane
