#pragma once

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"
#include "shared/providers/live_value.h"
#include "database/daos/task_dao_test_support.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>
#include <memory>
#include <stdexcept>

namespace korvane::test {

// The task fixture behind a provider scope, so that the lists and controllers the
// scope hands out are judged against rows put in place directly.
class ProviderFixture : public TaskDaoFixture
{
protected:
    ProviderFixture() { m_scope.overrideWithValue(databaseProvider, &db()); }

    ProviderScope& scope() { return m_scope; }

    static QDateTime at(const QDate& day, int hour = 0, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }
    static QDate today() { return QDate::currentDate(); }

    void addProject(const QString& id, const QString& name)
    {
        db().insert(db().projects(), ProjectsCompanion::insert(id, name));
    }

    // Lets every watched query run.
    static void settle() { drainEvents(); }

    using TaskDaoFixture::idsOf;
    using TaskDaoFixture::valueOf;

    template<typename T>
    static T valueOf(const std::shared_ptr<LiveValue<T>>& live)
    {
        settle();
        if (!live->value().hasData())
            throw std::runtime_error("no data: " + live->value().errorMessage().toStdString());
        return live->value().value();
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
