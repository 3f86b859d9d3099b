#include "database/daos/task_row_mirror.h"

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/schema/row_read_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"

#include <QDebug>

#include <algorithm>

namespace korvane {

namespace {

const QString kTasks = QStringLiteral("tasks");
const QString kTaskLabels = QStringLiteral("task_labels");
constexpr size_t kKeptGenerations = 256;

bool comesBefore(const MirroredTask* a, const MirroredTask* b)
{
    return a->order < b->order;
}

} // namespace

TaskRowMirror::TaskRowMirror(KorvaneDatabase& database)
    : m_db(database)
    , m_log(database.queryConnection().syncDatabase().rowChanges())
{
    SyncDatabase& sync = database.queryConnection().syncDatabase();
    sync.captureRowChanges(kTasks);
    sync.captureRowChanges(kTaskLabels);
}

TaskRowMirror::~TaskRowMirror() = default;

QString TaskRowMirror::physical(const QString& table) const
{
    return quoteIdentifier(m_db.queryConnection().syncDatabase().physicalTableName(table));
}

const MirroredTask* TaskRowMirror::find(const QString& taskId) const
{
    const auto found = m_byId.find(taskId);
    return found == m_byId.end() ? nullptr : found->second.get();
}

int TaskRowMirror::linkCount(const QString& taskId, const QString& labelId) const
{
    const auto labels = m_linkCounts.constFind(taskId);
    return labels == m_linkCounts.cend() ? 0 : labels->value(labelId);
}

void TaskRowMirror::catchUp()
{
    // The schema is brought up to date (and may rewrite tables) before anything is read.
    m_db.connection();
    if (!m_loaded) {
        m_taskCursor = m_log.head(kTasks);
        m_linkCursor = m_log.head(kTaskLabels);
        loadTasks();
        loadLinks();
        m_loaded = true;
        record({true, {}});
        return;
    }
    const RowChangeLog::Changes tasks = m_log.changesSince(kTasks, m_taskCursor);
    const RowChangeLog::Changes links = m_log.changesSince(kTaskLabels, m_linkCursor);
    const bool readTasks = tasks.everything || tasks.rowIds.size() > kMaxRowsReadOneByOne;
    const bool readLinks = links.everything || links.rowIds.size() > kMaxRowsReadOneByOne;
    try {
        if (readTasks || readLinks) {
            QSet<QString> ignored;
            if (readTasks)
                loadTasks();
            else
                applyTaskRows(tasks.rowIds, ignored);
            if (readLinks)
                loadLinks();
            else
                applyLinkRows(links.rowIds, ignored);
            record({true, {}});
            return;
        }
        QSet<QString> changed;
        applyTaskRows(tasks.rowIds, changed);
        applyLinkRows(links.rowIds, changed);
        if (!changed.isEmpty())
            record({false, std::move(changed)});
    } catch (...) {
        // Part of the rows may be applied: the next look starts afresh.
        m_loaded = false;
        throw;
    }
}

void TaskRowMirror::loadTasks()
{
    m_byId.clear();
    m_taskIdByRow.clear();
    m_ordered.clear();
    const TasksTable& table = m_db.tasks();
    const int rowIdColumn = int(table.columns().size());
    m_db.customSelect(QStringLiteral("SELECT %1, rowid FROM %2").arg(quoteIdentifiers(table.columnNames()), physical(kTasks)), {},
                      [&](const Statement& statement) {
                          auto task = std::make_unique<MirroredTask>();
                          try {
                              task->task = table.readRow(statement);
                          } catch (const RowReadError& error) {
                              qWarning() << "skipping an unreadable row:" << error.what();
                              return;
                          }
                          task->order = TaskOrderKey::of(task->task);
                          task->rowId = statement.integer(rowIdColumn);
                          m_taskIdByRow.insert(task->rowId, task->task.id);
                          m_ordered.push_back(task.get());
                          m_byId[task->task.id] = std::move(task);
                      });
    std::sort(m_ordered.begin(), m_ordered.end(), comesBefore);
}

void TaskRowMirror::loadLinks()
{
    m_links.clear();
    m_linkRowById.clear();
    m_linkCounts.clear();
    m_db.customSelect(QStringLiteral("SELECT task_id, label_id, id, rowid FROM %1").arg(physical(kTaskLabels)), {},
                      [&](const Statement& statement) {
                          addLink(statement.integer(3), {statement.text(0), statement.text(1), statement.text(2)});
                      });
}

void TaskRowMirror::applyTaskRows(const QSet<qint64>& rowIds, QSet<QString>& changed)
{
    if (rowIds.isEmpty())
        return;
    const TasksTable& table = m_db.tasks();
    const int rowIdColumn = int(table.columns().size());
    QSet<qint64> missing = rowIds;
    std::vector<std::unique_ptr<MirroredTask>> read;
    m_db.customSelect(QStringLiteral("SELECT %1, rowid FROM %2 WHERE rowid IN (SELECT value FROM json_each(?1))")
                          .arg(quoteIdentifiers(table.columnNames()), physical(kTasks)),
                      {rowIdsAsJsonArray(rowIds)}, [&](const Statement& statement) {
                          const qint64 rowId = statement.integer(rowIdColumn);
                          auto task = std::make_unique<MirroredTask>();
                          try {
                              task->task = table.readRow(statement);
                          } catch (const RowReadError& error) {
                              qWarning() << "skipping an unreadable row:" << error.what();
                              return; // stays missing: an older copy is dropped
                          }
                          missing.remove(rowId);
                          task->order = TaskOrderKey::of(task->task);
                          task->rowId = rowId;
                          read.push_back(std::move(task));
                      });
    for (const qint64 rowId : std::as_const(missing)) {
        const auto known = m_taskIdByRow.constFind(rowId);
        if (known == m_taskIdByRow.cend())
            continue;
        changed.insert(*known);
        removeTask(*known);
    }
    for (auto& task : read) {
        const QString id = task->task.id;
        // The row at this rowid may have held another task before (rowids are reused).
        if (const auto before = m_taskIdByRow.constFind(task->rowId); before != m_taskIdByRow.cend() && *before != id) {
            changed.insert(*before);
            removeTask(*before);
        }
        if (const MirroredTask* known = find(id); known && known->task == task->task && known->rowId == task->rowId)
            continue;
        changed.insert(id);
        // The same id at another rowid replaced the old row.
        if (find(id))
            removeTask(id);
        placeTask(std::move(task));
    }
}

void TaskRowMirror::applyLinkRows(const QSet<qint64>& rowIds, QSet<QString>& changed)
{
    if (rowIds.isEmpty())
        return;
    for (const qint64 rowId : rowIds) {
        if (const auto old = m_links.constFind(rowId); old != m_links.cend()) {
            changed.insert(old->taskId);
            removeLink(rowId);
        }
    }
    m_db.customSelect(QStringLiteral("SELECT task_id, label_id, id, rowid FROM %1 WHERE rowid IN (SELECT value FROM json_each(?1))")
                          .arg(physical(kTaskLabels)),
                      {rowIdsAsJsonArray(rowIds)}, [&](const Statement& statement) {
                          const Link link{statement.text(0), statement.text(1), statement.text(2)};
                          const qint64 rowId = statement.integer(3);
                          // A link replaced under its id left its old rowid unreported.
                          if (const auto before = m_linkRowById.constFind(link.id); before != m_linkRowById.cend() && *before != rowId) {
                              changed.insert(m_links.value(*before).taskId);
                              removeLink(*before);
                          }
                          changed.insert(link.taskId);
                          addLink(rowId, link);
                      });
}

void TaskRowMirror::placeTask(std::unique_ptr<MirroredTask> task)
{
    m_taskIdByRow.insert(task->rowId, task->task.id);
    m_ordered.insert(std::lower_bound(m_ordered.begin(), m_ordered.end(), task.get(), comesBefore), task.get());
    m_byId[task->task.id] = std::move(task);
}

void TaskRowMirror::removeTask(const QString& taskId)
{
    const auto known = m_byId.find(taskId);
    if (known == m_byId.end())
        return;
    const MirroredTask* task = known->second.get();
    const auto position = std::lower_bound(m_ordered.begin(), m_ordered.end(), task, comesBefore);
    if (position != m_ordered.end() && *position == task)
        m_ordered.erase(position);
    if (const auto row = m_taskIdByRow.find(task->rowId); row != m_taskIdByRow.end() && *row == taskId)
        m_taskIdByRow.erase(row);
    m_byId.erase(known);
}

void TaskRowMirror::addLink(qint64 rowId, const Link& link)
{
    m_links.insert(rowId, link);
    m_linkRowById.insert(link.id, rowId);
    ++m_linkCounts[link.taskId][link.labelId];
}

void TaskRowMirror::removeLink(qint64 rowId)
{
    const auto link = m_links.find(rowId);
    if (link == m_links.end())
        return;
    auto labels = m_linkCounts.find(link->taskId);
    if (labels != m_linkCounts.end()) {
        auto count = labels->find(link->labelId);
        if (count != labels->end() && --*count <= 0)
            labels->erase(count);
        if (labels->isEmpty())
            m_linkCounts.erase(labels);
    }
    if (const auto byId = m_linkRowById.find(link->id); byId != m_linkRowById.end() && *byId == rowId)
        m_linkRowById.erase(byId);
    m_links.erase(link);
}

void TaskRowMirror::record(Changes changes)
{
    m_history.emplace_back(++m_generation, std::move(changes));
    while (m_history.size() > kKeptGenerations)
        m_history.pop_front();
}

TaskRowMirror::Changes TaskRowMirror::changesSince(qint64& generation) const
{
    const qint64 from = generation;
    generation = m_generation;
    if (from == m_generation)
        return {};
    if (m_history.empty() || m_history.front().first > from + 1 || from > m_generation)
        return {true, {}};
    Changes changes;
    for (auto entry = m_history.crbegin(); entry != m_history.crend() && entry->first > from; ++entry) {
        if (entry->second.everything)
            return {true, {}};
        changes.taskIds.unite(entry->second.taskIds);
    }
    return changes;
}

} // namespace korvane
