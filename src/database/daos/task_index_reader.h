#pragma once

#include "database/tables/tasks_table.h"

#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

class KorvaneDatabase;

// Sums over the visible tasks (neither deleted nor archived) that tell whether an
// in-memory copy of them is still complete.
struct VisibleTaskTotals
{
    qint64 count = 0;
    qint64 updatedAtSum = 0;
    qint64 revisionSum = 0;
    bool operator==(const VisibleTaskTotals&) const = default;
};

// The reads behind the in-memory index of visible tasks. Every local write stamps
// updated_at with the current time, so after a write only the rows stamped since
// the last look need reading; the totals catch what that misses (rows the server
// sent with an older stamp, rows removed outright).
class TaskIndexReader
{
public:
    explicit TaskIndexReader(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    QList<TaskEntry> visibleTasks();
    // Every task stamped at or after the time, deleted and archived ones included.
    QList<TaskEntry> tasksUpdatedSince(qint64 updatedAtMillis);
    VisibleTaskTotals visibleTotals();
    // Every project's name by id, archived and deleted ones included.
    QHash<QString, QString> projectNames();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
