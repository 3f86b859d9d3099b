#pragma once

#include "shared/util/local_date_time.h"

#include "features/tasks/presentation/task_view_fixture.h"

namespace korvane::test {

// Task views with tasks dated a number of days from today, as Upcoming shows them.
class UpcomingFixture : public TaskViewFixture
{
protected:
    static QDateTime dayAt(int days, int hour = 0) { return localDateTime(QDate::currentDate().addDays(days), QTime(hour, 0)); }

    void addDated(const QString& id, int days, int priority = 1, int hour = 0)
    {
        addTask(id, [&](TasksCompanion& t) {
            t.dueDate = dayAt(days, hour);
            t.priority = priority;
        });
    }
};

} // namespace korvane::test
