#pragma once

#include "database/daos/task_order_key.h"
#include "database/tables/task_labels_table.h"
#include "database/tables/tasks_table.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korvane {

class KorvaneDatabase;
class RowChangeLog;

// A stored task with its place in the open-task order, worked out once.
struct MirroredTask
{
    TaskEntry task;
    TaskOrderKey order;
    qint64 rowId = 0;
};

// Every stored task (deleted and archived ones included) and every task-label link,
// kept in memory. After a commit of this connection it re-reads only the rows the
// commit touched (by rowid); writes of other connections, and commits touching very
// many rows, make it read everything again. The task lists of the data access
// object are filters over it, so a write costs a few row reads instead of a re-run
// of every open list.
class TaskRowMirror
{
public:
    // What changed since a generation: the ids of the tasks whose row or labels
    // changed, or everything.
    struct Changes
    {
        bool everything = false;
        QSet<QString> taskIds;
    };

    // Past this many changed rows one full read is cheaper.
    static constexpr int kMaxRowsReadOneByOne = 2000;

    explicit TaskRowMirror(KorvaneDatabase& database);
    ~TaskRowMirror();

    // Reads what was committed since the last call. Throws DatabaseError; after a
    // failure the next call reads everything.
    void catchUp();

    // Every task in the open-task order.
    const std::vector<const MirroredTask*>& ordered() const { return m_ordered; }
    const MirroredTask* find(const QString& taskId) const;
    // How many links join the task to the label (the list by label shows a task
    // once per link, as the join does).
    int linkCount(const QString& taskId, const QString& labelId) const;

    qint64 generation() const { return m_generation; }
    // What changed after `generation` (a value of generation()); moves it on.
    Changes changesSince(qint64& generation) const;

private:
    struct Link
    {
        QString taskId;
        QString labelId;
        QString id;
    };

    void loadTasks();
    void loadLinks();
    void applyTaskRows(const QSet<qint64>& rowIds, QSet<QString>& changed);
    void applyLinkRows(const QSet<qint64>& rowIds, QSet<QString>& changed);
    void placeTask(std::unique_ptr<MirroredTask> task);
    void removeTask(const QString& taskId);
    void addLink(qint64 rowId, const Link& link);
    void removeLink(qint64 rowId);
    void record(Changes changes);
    QString physical(const QString& table) const;

    KorvaneDatabase& m_db;
    RowChangeLog& m_log;
    bool m_loaded = false;
    qint64 m_taskCursor = 0;
    qint64 m_linkCursor = 0;

    std::unordered_map<QString, std::unique_ptr<MirroredTask>> m_byId;
    QHash<qint64, QString> m_taskIdByRow;
    std::vector<const MirroredTask*> m_ordered;

    QHash<qint64, Link> m_links;
    QHash<QString, qint64> m_linkRowById;
    // task id → label id → number of links.
    QHash<QString, QHash<QString, int>> m_linkCounts;

    qint64 m_generation = 0;
    std::deque<std::pair<qint64, Changes>> m_history;
};

} // namespace korvane
