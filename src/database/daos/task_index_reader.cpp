#include "database/daos/task_index_reader.h"

#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"

namespace korvane {

namespace {

const QString kIsVisible = QStringLiteral("deleted_at IS NULL AND +is_archived = 0");

} // namespace

QHash<QString, TaskStamp> TaskIndexReader::visibleTaskStamps()
{
    QHash<QString, TaskStamp> stamps;
    m_db.customSelect(QStringLiteral("SELECT id, updated_at, revision, is_completed, priority, sort_order, due_date, "
                                     "deadline, reminder_at FROM tasks WHERE ")
                          + kIsVisible,
                      {}, [&stamps](const Statement& statement) {
                          quint64 hash = 1469598103934665603ull;
                          for (int column = 2; column <= 8; ++column)
                              hash = (hash ^ quint64(statement.integer(column))) * 1099511628211ull;
                          stamps.insert(statement.text(0), {statement.integer(1), hash});
                      });
    return stamps;
}

QList<TaskEntry> TaskIndexReader::visibleTasksByIds(const QStringList& ids)
{
    QList<TaskEntry> tasks;
    for (const QStringList& chunk : inListChunks(ids)) {
        tasks += m_db.select(m_db.tasks(),
                             QStringLiteral("WHERE %1 AND id IN (%2)").arg(kIsVisible, inListPlaceholders(chunk.size())),
                             toSqlValues(chunk));
    }
    return tasks;
}

QHash<QString, QString> TaskIndexReader::projectNames()
{
    QHash<QString, QString> names;
    m_db.customSelect(QStringLiteral("SELECT id, name FROM projects"), {},
                      [&names](const Statement& statement) { names.insert(statement.text(0), statement.text(1)); });
    return names;
}

} // namespace korvane
