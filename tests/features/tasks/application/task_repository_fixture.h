#pragma once

#include "database/daos/check_item_dao.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/auth/application/current_user.h"
#include "features/tasks/application/task_repository.h"
#include "support/database_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace korvane::test {

// A repository over an in-memory database, with a fixed clock and helpers that put
// rows in place directly and read back what the commands wrote.
class TaskRepositoryFixture : public DatabaseFixture
{
protected:
    TaskRepositoryFixture()
    {
        m_repository.setClock([this] { return m_now; });
    }
    ~TaskRepositoryFixture() override { setCurrentUserId(std::nullopt); }

    TaskRepository& repository() { return m_repository; }
    void setNow(const QDateTime& now) { m_now = now; }

    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    // Inserts a task titled after its id; `edit` sets the columns that matter.
    void addTask(const QString& id, const std::function<void(TasksCompanion&)>& edit = {})
    {
        TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        task.updatedAt = at(2020, 1, 1);
        if (edit)
            edit(task);
        db().insert(db().tasks(), task);
    }

    void addProject(const QString& id, const QString& name)
    {
        db().insert(db().projects(), ProjectsCompanion::insert(id, name));
    }

    // The stored row, deleted or not.
    TaskEntry storedTask(const QString& id)
    {
        const auto task = db().selectOne(db().tasks(), QStringLiteral("WHERE id = ?1"), {id});
        if (!task)
            throw std::runtime_error("no such task: " + id.toStdString());
        return *task;
    }

    QStringList labelNamesOf(const QString& taskId)
    {
        QStringList names;
        for (const LabelEntry& label : db().taskDao().labelsForTasks({taskId}).value(taskId))
            names << label.name;
        return names;
    }

    // Every activity entry written since the last call, as "type payload", in a
    // stable order; the entries are removed so the next step starts clean.
    QStringList takeEntries()
    {
        QStringList entries;
        for (const ActivityLogEntry& entry : db().select(db().activityLog()))
            entries << entry.type + QLatin1Char(' ') + entry.payload;
        std::sort(entries.begin(), entries.end());
        db().deleteWhere(db().activityLog(), QStringLiteral("1 = 1"));
        return entries;
    }

    QStringList takeIntents()
    {
        QStringList intents;
        for (const TaskPatchIntentEntry& intent : db().select(db().taskPatchIntents(), QStringLiteral("ORDER BY created_at, id")))
            intents << intent.fields;
        db().deleteWhere(db().taskPatchIntents(), QStringLiteral("1 = 1"));
        return intents;
    }

    template<typename T>
    T valueOf(const std::shared_ptr<LiveQuery<T>>& query)
    {
        drainEvents();
        if (!query->value().hasData())
            throw std::runtime_error("live query has no data: " + query->value().errorMessage().toStdString());
        return query->value().value();
    }

    static QStringList idsOf(const QList<TaskEntry>& rows)
    {
        QStringList ids;
        for (const TaskEntry& row : rows)
            ids << row.id;
        return ids;
    }

    static QString millis(const QDateTime& value) { return QString::number(value.toMSecsSinceEpoch()); }

private:
    QDateTime m_now = at(2026, 1, 15, 12, 0);
    TaskRepository m_repository{db(), std::make_shared<ActivityLogRepository>(db())};
};

} // namespace korvane::test
