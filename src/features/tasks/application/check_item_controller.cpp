/*
 * Passes subtask commands to the check item DAO and then, except after an edit, asks for the
 * widgets to be refreshed. The two bulk date commands work on the same list of open items and
 * refresh once after their loop instead of once per item.
 */
#include "features/tasks/application/check_item_controller.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/tasks/domain/subtask_date_spread.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

// Keeps the order in which the DAO returns the items, since spreadOpenItems pairs them with days
// by position.
QList<TaskCheckItemEntry> openItems(CheckItemDao& items, const QString& taskId)
{
    QList<TaskCheckItemEntry> open;
    for (const TaskCheckItemEntry& item : items.forTask(taskId)) {
        if (!item.isCompleted)
            open.append(item);
    }
    return open;
}

} // namespace

void CheckItemController::addItem(const QString& taskId, const QString& title, qint64 priority,
                                  const std::optional<QDateTime>& dueDate)
{
    if (title.trimmed().isEmpty())
        return;
    // The subtask takes its project from the task; when the task is not found, the item is still
    // added, without a project.
    const std::optional<TaskEntry> task = m_db.taskDao().findById(taskId);
    m_db.checkItemDao().addItem(taskId, title, task ? task->projectId : std::nullopt, dueDate, priority);
    publish();
}

void CheckItemController::update(const QString& itemId, const QString& title, qint64 priority,
                                 const Value<QDateTime>& dueDate)
{
    // Trimming is only for the blank test; the title is passed on as typed.
    if (title.trimmed().isEmpty())
        return;
    m_db.checkItemDao().updateItem(itemId, CheckItemChanges{title, priority, dueDate});
}

void CheckItemController::toggle(const QString& itemId, bool done)
{
    m_db.checkItemDao().toggleItem(itemId, done);
    publish();
}

void CheckItemController::remove(const QString& itemId)
{
    m_db.checkItemDao().deleteItem(itemId);
    publish();
}

void CheckItemController::restore(const QString& itemId)
{
    m_db.checkItemDao().restoreItem(itemId);
    publish();
}

int CheckItemController::spreadOpenItems(const QString& taskId, const QDate& start, const QDate& end, bool skipWeekends)
{
    const QList<TaskCheckItemEntry> open = openItems(m_db.checkItemDao(), taskId);
    if (open.isEmpty())
        return 0;
    // Must give at least one date per open item, because the loop reads both lists with the same
    // index.
    const QList<QDate> days = spreadSubtaskDates(int(open.size()), start, end, skipWeekends);
    for (qsizetype i = 0; i < open.size(); ++i) {
        CheckItemChanges changes;
        changes.dueDate = days.at(i).startOfDay();
        m_db.checkItemDao().updateItem(open.at(i).id, changes);
    }
    publish();
    return int(open.size());
}

int CheckItemController::clearOpenItemDates(const QString& taskId)
{
    int cleared = 0;
    for (const TaskCheckItemEntry& item : openItems(m_db.checkItemDao(), taskId)) {
        // Undated items are neither written nor counted, so the result is the number of dates
        // really removed.
        if (!item.dueDate)
            continue;
        CheckItemChanges changes;
        // An explicit null clears the date; a value left absent would keep the old one.
        changes.dueDate = Value<QDateTime>::null();
        m_db.checkItemDao().updateItem(item.id, changes);
        ++cleared;
    }
    if (cleared > 0)
        publish();
    return cleared;
}

void CheckItemController::publish() const
{
    // The callback may be empty, and calling an empty std::function would throw.
    if (m_publishWidgets)
        tryBestEffortSync(m_publishWidgets);
}

} // namespace korvane
