#pragma once

#include "database/daos/check_item_changes.h"
#include "database/daos/check_item_counts.h"
#include "database/daos/check_item_with_task.h"
#include "database/live_query.h"
#include "database/tables/task_check_items_table.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// The check items (subtasks) of tasks: appended at the end of a task's list,
// edited, ticked, soft-deleted, completed and reopened in bulk.
class CheckItemDao
{
public:
    explicit CheckItemDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Appends a live item after the task's last live item. Returns its id.
    QString addItem(const QString& taskId, const QString& title, const std::optional<QString>& projectId,
                    const std::optional<QDateTime>& dueDate, qint64 priority);
    // A new live item on `taskId` with the source item's content; used when a task
    // or a whole project is duplicated.
    void insertCopy(const TaskCheckItemEntry& source, const QString& taskId, const std::optional<QString>& projectId,
                    const std::optional<QString>& userId, const QDateTime& now);
    qint64 updateItem(const QString& id, const CheckItemChanges& changes);
    qint64 toggleItem(const QString& id, bool done);
    qint64 deleteItem(const QString& id);
    // Live again after a soft delete (undo).
    qint64 restoreItem(const QString& id);

    // The task's live items by sort order, then creation.
    QList<TaskCheckItemEntry> forTask(const QString& taskId);
    std::shared_ptr<LiveQuery<QList<TaskCheckItemEntry>>> watchForTask(const QString& taskId);

    // Completes the task's open live items; returns their ids so that an undo can
    // reopen exactly these.
    QStringList completeAllForTask(const QString& taskId);
    void reopenItems(const QStringList& ids);

    // Open dated items of open, unarchived, live tasks, by due date, then sort order.
    std::shared_ptr<LiveQuery<QList<CheckItemWithTask>>> watchOpenDatedWithTask();
    // Done and total live items per task; tasks without live items are absent.
    std::shared_ptr<LiveQuery<QHash<QString, CheckItemCounts>>> watchOpenCountsByTask();

private:
    QList<CheckItemWithTask> openDatedWithTask();
    QHash<QString, CheckItemCounts> countsByTask();
    void setCompleted(const QStringList& ids, bool done, const QDateTime& now);

    KorvaneDatabase& m_db;
};

} // namespace korvane
