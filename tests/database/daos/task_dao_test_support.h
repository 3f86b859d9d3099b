#pragma once

#include "database/daos/label_dao.h"
#include "database/daos/task_dao.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace korvane::test {

// A database with helpers to put tasks and labels in place directly, so that the
// data access objects are judged against rows they did not write themselves.
class TaskDaoFixture : public DatabaseFixture
{
protected:
    ~TaskDaoFixture() override { setCurrentUserId(std::nullopt); }

    TaskDao& tasks() { return db().taskDao(); }
    LabelDao& labels() { return db().labelDao(); }

    // Inserts a task titled after its id; `edit` sets the columns that matter.
    void addTask(const QString& id, const std::function<void(TasksCompanion&)>& edit = {})
    {
        TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        if (edit)
            edit(task);
        db().insert(db().tasks(), task);
    }

    QString addLabel(const QString& name)
    {
        const QString id = QStringLiteral("label-") + name;
        db().insert(db().labels(), LabelsCompanion::insert(id, name));
        return id;
    }

    void renameLabel(const QString& id, const QString& name)
    {
        LabelsCompanion rename;
        rename.name = name;
        db().update(db().labels(), rename, QStringLiteral("id = ?1"), {id});
    }

    void link(const QString& taskId, const QString& labelId)
    {
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(taskId + QLatin1Char('/') + labelId, taskId, labelId));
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
        for (const LabelEntry& label : tasks().labelsForTasks({taskId}).value(taskId))
            names << label.name;
        return names;
    }

    qint64 count(const QString& table)
    {
        Statement statement(db().connection(), QStringLiteral("SELECT count(*) FROM ") + table);
        statement.step();
        return statement.integer(0);
    }

    qint64 pendingUploads() { return sync().pendingUploadCount(); }

    // Runs the live query and returns its value; fails the test when it has none.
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
};

} // namespace korvane::test
