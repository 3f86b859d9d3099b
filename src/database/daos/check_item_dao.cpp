/*
 * Keeps the subtasks of tasks in task_check_items and treats deletion as a timestamp in
 * deleted_at, so a deleted row can come back. The edits of a single item fill a companion with
 * just the columns to change and match by id, which gives a count of 0 for an unknown id. Bulk
 * completion returns the ids it changed, and passing them to reopenItems undoes it; both
 * directions meet in setCompleted. The watch methods wrap a plain read together with the names of
 * the tables it depends on, so a query that gains a table needs it added there too.
 */
#include "database/daos/check_item_dao.h"

#include "database/daos/dao_support.h"
#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"
#include "database/schema/row_read_error.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

// Positions can repeat, so creation time and then id settle ties. With items at 0, 1 and 2,
// deleting the last lets a new item take 2, and restoring the old one puts both at 2; the older is
// then listed first.
const QString kItemOrdering = QStringLiteral("ORDER BY sort_order, created_at, id");

} // namespace

QString CheckItemDao::addItem(const QString& taskId, const QString& title, const std::optional<QString>& projectId,
                              const std::optional<QDateTime>& dueDate, qint64 priority)
{
    const QString id = newUuid();
    const QDateTime now = QDateTime::currentDateTime();
    // Reading the last position and inserting after it is one transaction, so two
    // items added at once cannot take the same position.
    m_db.transaction([&] {
        // Stays 0 when the task has no live item, which makes the new item the first.
        qint64 sortOrder = 0;
        // An aggregate without GROUP BY yields one row even when nothing matches, with NULL as the
        // maximum, hence the isNull test. Live items at 0, 1 and 4 give 5: gaps are not filled,
        // and deleted items do not count.
        m_db.customSelect(QStringLiteral("SELECT MAX(sort_order) FROM task_check_items "
                                         "WHERE task_id = ? AND deleted_at IS NULL"),
                          {taskId}, [&](const Statement& statement) {
                              if (!statement.isNull(0))
                                  sortOrder = statement.integer(0) + 1;
                          });
        TaskCheckItemsCompanion row = TaskCheckItemsCompanion::insert(id, taskId, title.trimmed());
        row.projectId = projectId;
        row.dueDate = dueDate;
        row.priority = priority;
        row.sortOrder = sortOrder;
        row.userId = actingUserId();
        row.isCompleted = false;
        // Both stamps come from one clock reading, so a row that was never edited has equal
        // creation and update times.
        row.createdAt = now;
        row.updatedAt = now;
        m_db.insert(m_db.taskCheckItems(), row);
    });
    return id;
}

// Fields missing from `changes` stay absent in the companion and keep their stored values. The id
// is the sole condition, so a soft-deleted item can be edited too.
qint64 CheckItemDao::updateItem(const QString& id, const CheckItemChanges& changes)
{
    TaskCheckItemsCompanion row;
    if (changes.title)
        row.title = changes.title->trimmed();
    if (changes.priority)
        row.priority = *changes.priority;
    // Copied without a test because the Value already tells "keep" from "clear"; checking it for a
    // date first would lose the request to clear.
    row.dueDate = changes.dueDate;
    // Stamped even when `changes` is empty, so such a call still writes the row.
    row.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.taskCheckItems(), row, QStringLiteral("id = ?"), {id});
}

// Stores the state it is given instead of flipping the stored one, so repeating a call leaves the
// item in the same state.
qint64 CheckItemDao::toggleItem(const QString& id, bool done)
{
    TaskCheckItemsCompanion row;
    row.isCompleted = done;
    row.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.taskCheckItems(), row, QStringLiteral("id = ?"), {id});
}

qint64 CheckItemDao::deleteItem(const QString& id)
{
    const QDateTime now = QDateTime::currentDateTime();
    TaskCheckItemsCompanion row;
    row.deletedAt = now;
    row.updatedAt = now;
    return m_db.update(m_db.taskCheckItems(), row, QStringLiteral("id = ?"), {id});
}

qint64 CheckItemDao::restoreItem(const QString& id)
{
    TaskCheckItemsCompanion row;
    // Writes NULL. Leaving the column unset would keep the old deletion time and the item would
    // stay hidden.
    row.deletedAt = std::nullopt;
    row.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.taskCheckItems(), row, QStringLiteral("id = ?"), {id});
}

QList<TaskCheckItemEntry> CheckItemDao::forTask(const QString& taskId)
{
    return m_db.select(m_db.taskCheckItems(), QStringLiteral("WHERE task_id = ? AND deleted_at IS NULL ") + kItemOrdering,
                       {taskId});
}

std::shared_ptr<LiveQuery<QList<TaskCheckItemEntry>>> CheckItemDao::watchForTask(const QString& taskId)
{
    // The closure outlives this call, so the id is captured by value; this object must still exist
    // whenever the closure runs.
    return m_db.watchNow<QList<TaskCheckItemEntry>>({QStringLiteral("task_check_items")},
                                                    [this, taskId] { return forTask(taskId); });
}

// Collects the ids before updating, because afterwards the is_completed = 0 condition would no
// longer find them. With A done and B and C open it returns B and C, so an undo leaves A done.
// Reading and writing share one transaction, so the returned ids match what was changed.
QStringList CheckItemDao::completeAllForTask(const QString& taskId)
{
    const QDateTime now = QDateTime::currentDateTime();
    return m_db.transaction([&] {
        QStringList ids;
        m_db.customSelect(QStringLiteral("SELECT id FROM task_check_items "
                                         "WHERE task_id = ? AND is_completed = 0 AND deleted_at IS NULL"),
                          {taskId}, [&](const Statement& statement) { ids << statement.text(0); });
        // Opens a transaction of its own inside this one, so m_db.transaction has to accept
        // nesting.
        setCompleted(ids, true, now);
        return ids;
    });
}

void CheckItemDao::reopenItems(const QStringList& ids)
{
    setCompleted(ids, false, QDateTime::currentDateTime());
}

// Shared by completing and reopening. It matches by id alone, so the caller decides which items
// qualify, and the rows receive the same timestamp.
void CheckItemDao::setCompleted(const QStringList& ids, bool done, const QDateTime& now)
{
    // With no ids there is nothing to update, and no transaction is opened.
    if (ids.isEmpty())
        return;
    TaskCheckItemsCompanion row;
    row.isCompleted = done;
    row.updatedAt = now;
    m_db.transaction([&] {
        // SQLite limits the bound parameters of one statement, so a long list goes out in chunks.
        // The surrounding transaction keeps the chunks together: a failure in a later one also
        // undoes the earlier ones.
        for (const QStringList& chunk : inListChunks(ids)) {
            m_db.update(m_db.taskCheckItems(), row, QStringLiteral("id IN (%1)").arg(inListPlaceholders(chunk.size())),
                        toSqlValues(chunk));
        }
    });
}

std::shared_ptr<LiveQuery<QList<CheckItemWithTask>>> CheckItemDao::watchOpenDatedWithTask()
{
    // Tasks are watched as well, because archiving, completing or deleting a task changes the
    // result without touching an item.
    return m_db.watch<QList<CheckItemWithTask>>({QStringLiteral("task_check_items"), QStringLiteral("tasks")},
                                                [this] { return openDatedWithTask(); });
}

QList<CheckItemWithTask> CheckItemDao::openDatedWithTask()
{
    // The two tables share column names such as id and deleted_at, so both are read through
    // aliases that match the "i" and "t" in the SQL below.
    const auto items = m_db.taskCheckItems().createAlias(QStringLiteral("i"));
    const auto tasks = m_db.tasks().createAlias(QStringLiteral("t"));
    // CROSS JOIN keeps the items outside: without statistics SQLite would walk every
    // open task and look for its items, though few tasks have dated ones.
    const QString sql = QStringLiteral(
        "SELECT %1, %2 FROM task_check_items AS i CROSS JOIN tasks AS t ON t.id = i.task_id "
        "WHERE i.deleted_at IS NULL AND i.is_completed = 0 AND i.due_date IS NOT NULL "
        "AND t.deleted_at IS NULL AND t.is_archived = 0 AND t.is_completed = 0 "
        "ORDER BY i.due_date, i.sort_order, i.id")
                            .arg(items.selectList(), tasks.selectList());
    // The item columns are selected first, so with n of them at 0 to n - 1 the task starts at n.
    // Swapping %1 and %2 in the SQL would break this offset.
    const int taskColumn = int(items.columns().size());
    QList<CheckItemWithTask> rows;
    m_db.customSelect(sql, {}, [&](const Statement& statement) {
        // Caught per row, so one bad row does not end the whole read. An unreadable task drops its
        // item too, since the pair is built in one step.
        try {
            rows.append(CheckItemWithTask{items.readRow(statement), tasks.readRow(statement, taskColumn)});
        } catch (const RowReadError& error) {
            qWarning() << "skipping an unreadable check item row:" << error.what();
        }
    });
    return rows;
}

// Finished items are counted along with open ones. The state of the task itself plays no part, so
// only the item table is watched.
std::shared_ptr<LiveQuery<QHash<QString, CheckItemCounts>>> CheckItemDao::watchOpenCountsByTask()
{
    return m_db.watch<QHash<QString, CheckItemCounts>>({QStringLiteral("task_check_items")},
                                                       [this] { return countsByTask(); });
}

QHash<QString, CheckItemCounts> CheckItemDao::countsByTask()
{
    // Counted in SQL: the badge needs two numbers per task, not every item row.
    QHash<QString, CheckItemCounts> counts;
    // The comparison yields 0 or 1 per row, so its sum is the number of done items: flags 0, 1 and
    // 1 give 2 done of 3.
    m_db.customSelect(QStringLiteral("SELECT task_id, SUM(is_completed <> 0), COUNT(*) FROM task_check_items "
                                     "WHERE deleted_at IS NULL GROUP BY task_id"),
                      {}, [&](const Statement& statement) {
                          counts.insert(statement.text(0),
                                        {int(statement.integer(1)), int(statement.integer(2))});
                      });
    return counts;
}

// Position and completion are copied, so the copies keep the order and progress of their sources.
// The source's deletion time is not carried over. Owner and timestamp come from the caller, which
// lets one duplication give its rows the same values.
void CheckItemDao::insertCopy(const TaskCheckItemEntry& source, const QString& taskId,
                              const std::optional<QString>& projectId, const std::optional<QString>& userId,
                              const QDateTime& now)
{
    TaskCheckItemsCompanion row = TaskCheckItemsCompanion::insert(newUuid(), taskId, source.title);
    row.projectId = projectId;
    row.userId = userId;
    row.dueDate = source.dueDate;
    row.priority = source.priority;
    row.isCompleted = source.isCompleted;
    row.sortOrder = source.sortOrder;
    row.createdAt = now;
    row.updatedAt = now;
    m_db.insert(m_db.taskCheckItems(), row);
}

} // namespace korvane
