#pragma once

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "shared/providers/database_providers.h"
#include "shared/providers/live_value.h"
#include "support/database_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <memory>
#include <stdexcept>

namespace korvane::test {

// A database in memory behind a provider scope, with helpers that put rows in place
// directly, so that the lists are judged against rows they did not write.
class ProviderFixture : public DatabaseFixture
{
protected:
    ProviderFixture() { m_scope.overrideWithValue(databaseProvider, &db()); }
    ~ProviderFixture() override { setCurrentUserId(std::nullopt); }

    ProviderScope& scope() { return m_scope; }

    static QDateTime at(const QDate& day, int hour = 0, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }
    static QDate today() { return QDate::currentDate(); }

    void addTask(const QString& id, const std::function<void(TasksCompanion&)>& edit = {})
    {
        TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        if (edit)
            edit(task);
        db().insert(db().tasks(), task);
    }

    void addProject(const QString& id, const QString& name)
    {
        db().insert(db().projects(), ProjectsCompanion::insert(id, name));
    }

    QString addLabel(const QString& name)
    {
        const QString id = QStringLiteral("label-") + name;
        db().insert(db().labels(), LabelsCompanion::insert(id, name));
        return id;
    }

    void link(const QString& taskId, const QString& labelId)
    {
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(taskId + QLatin1Char('/') + labelId, taskId, labelId));
    }

    // Lets every watched query run.
    static void settle() { drainEvents(); }

    template<typename T>
    static T valueOf(const std::shared_ptr<LiveValue<T>>& live)
    {
        settle();
        if (!live->value().hasData())
            throw std::runtime_error("no data: " + live->value().errorMessage().toStdString());
        return live->value().value();
    }

    static QStringList idsOf(const QList<TaskEntry>& tasks)
    {
        QStringList ids;
        for (const TaskEntry& task : tasks)
            ids << task.id;
        return ids;
    }

    template<typename T>
    static QStringList idsOf(const std::shared_ptr<LiveValue<QList<T>>>& live)
    {
        return idsOf(valueOf(live));
    }

private:
    ProviderScope m_scope;
};

} // namespace korvane::test
