#include "database/daos/task_index_reader.h"

#include "database/daos/dao_table_names.h"

#include "database/korvane_database.h"

namespace korvane {

namespace {

using dao_tables::kIsVisible;

} // namespace

QList<TaskEntry> TaskIndexReader::visibleTasks()
{
    return m_db.select(m_db.tasks(), QStringLiteral("WHERE ") + kIsVisible);
}

QList<TaskEntry> TaskIndexReader::tasksUpdatedSince(qint64 updatedAtMillis)
{
    return m_db.select(m_db.tasks(), QStringLiteral("WHERE updated_at >= ?"), {updatedAtMillis});
}

VisibleTaskTotals TaskIndexReader::visibleTotals()
{
    VisibleTaskTotals totals;
    // sum() stays an exact integer (10,000 stamps are far from its limit); none is 0.
    m_db.customSelect(QStringLiteral("SELECT count(*), sum(updated_at), sum(revision) FROM tasks WHERE ") + kIsVisible, {},
                      [&totals](const Statement& statement) {
                          totals = {statement.integer(0), statement.integer(1), statement.integer(2)};
                      });
    return totals;
}

QHash<QString, QString> TaskIndexReader::projectNames()
{
    QHash<QString, QString> names;
    m_db.customSelect(QStringLiteral("SELECT id, name FROM projects"), {},
                      [&names](const Statement& statement) { names.insert(statement.text(0), statement.text(1)); });
    return names;
}

} // namespace korvane
