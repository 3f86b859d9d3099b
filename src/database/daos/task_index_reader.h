#pragma once

#include "database/tables/tasks_table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

class KorvaneDatabase;

// What tells that a stored task changed: every write stamps updated_at, the server
// bumps the revision, and the columns that change most often are folded in too, so
// two quick writes within one millisecond are still told apart.
struct TaskStamp
{
    qint64 updatedAtMillis = 0;
    quint64 columnsHash = 0;
    bool operator==(const TaskStamp&) const = default;
};

// The reads behind the in-memory index of visible tasks (neither deleted nor
// archived): light stamps of every task, whole rows only of those that changed.
class TaskIndexReader
{
public:
    explicit TaskIndexReader(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    QHash<QString, TaskStamp> visibleTaskStamps();
    // The visible ones among `ids`, in no particular order.
    QList<TaskEntry> visibleTasksByIds(const QStringList& ids);
    // Every project's name by id, archived and deleted ones included.
    QHash<QString, QString> projectNames();

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
