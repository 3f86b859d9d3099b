#pragma once

#include "database/daos/check_item_dao.h"
#include "features/activity/application/activity_log_repository.h"
#include "shared/backend/current_user.h"
#include "features/tasks/application/task_repository.h"
#include "database/daos/task_dao_test_support.h"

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
class TaskRepositoryFixture : public TaskDaoFixture
{
protected:
    TaskRepositoryFixture()
    {
        m_repository.setClock([this] { return m_now; });
    }

    TaskRepository& repository() { return m_repository; }
    void setNow(const QDateTime& now) { m_now = now; }

    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    void addProject(const QString& id, const QString& name)
    {
        db().insert(db().projects(), ProjectsCompanion::insert(id, name));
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

    static QString millis(const QDateTime& value) { return QString::number(value.toMSecsSinceEpoch()); }

private:
    QDateTime m_now = at(2026, 1, 15, 12, 0);
    TaskRepository m_repository{db(), std::make_shared<ActivityLogRepository>(db())};
};

} // namespace korvane::test
