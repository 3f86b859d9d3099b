/*
 * Answers the program's questions about tasks from two sources: SQL on the database file, and a
 * shared in-memory copy of the rows. The copy is held only weakly here, so it lives while some
 * list or caller keeps it, and the next rowMirror() call after that makes a new one. Most live
 * lists filter the copy with a C++ test, are set up first and are then handed to adoptWatch(); the
 * archived and completed-on lists rerun a query instead. One-off reads by id use the copy when it
 * is already there and current, and fall back to SQL otherwise. The SQL conditions and the C++
 * tests therefore have to select the same tasks in the same order, and a change to one needs the
 * same change in the other.
 */
#include "database/daos/task_dao.h"

#include "database/daos/changed_task_links.h"
#include "database/daos/dao_support.h"
#include "database/daos/dao_table_names.h"
#include "database/daos/incremental_task_list.h"
#include "database/daos/local_day.h"
#include "database/daos/mirrored_first_rows.h"
#include "database/daos/mirrored_task_count.h"
#include "database/daos/mirrored_task_label_names.h"
#include "database/daos/task_order_key.h"
#include "database/daos/task_visibility.h"
#include "database/korvane_database.h"
#include "database/sqlite/connection.h"
#include "shared/util/read_ahead.h"

#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

// About 8 ms of the window's turn at 100,000 rows in memory.
constexpr qsizetype kProjectRowsPerTurn = 20'000;
// Upcoming's list, which its screen shows the first days of before it answers.
constexpr qsizetype kUpcomingRowsPerTurn = 10'000;
// Today's, the overdue and the inbox's lists, whose screens show their first rows
// (watchFirstRows()) before they answer.
constexpr qsizetype kReadAheadListRowsPerTurn = 20'000;

// A list over the rows in memory of the tasks passing the filter's test, answering
// with its query while they are first read.
std::shared_ptr<IncrementalTaskList> mirroredList(KorvaneDatabase& db, std::shared_ptr<TaskRowMirror> mirror,
                                                  const QSet<QString>& tables, const TaskFilter& filter, qsizetype rowsPerTurn)
{
    // Stays empty for a filter that brings a test but no SQL condition, as the ones of
    // watchAllOpen() and watchProject() do: such a list has no query to answer with during the
    // first read.
    IncrementalTaskList::FirstRead firstRead;
    if (!filter.where.isEmpty())
        firstRead = filter.selectQuery(db.tasks());
    // The number the callback returns is how many times the list shows the task, so a plain filter
    // gives 1 or 0. The test is copied into the callback because the list outlives the filter
    // passed in.
    auto list = std::make_shared<IncrementalTaskList>(
        tables, std::move(mirror),
        [test = filter.test](const MirroredTask& task, const TaskRowMirror&) { return test(task) ? 1 : 0; },
        std::move(firstRead));
    list->buildInStretches(rowsPerTurn);
    return list;
}

using dao_tables::kIsVisible;
using dao_tables::kTaskLabels;
using dao_tables::kTasks;
using task_visibility::isVisible;
using task_visibility::isVisibleOpen;
using task_visibility::kIsVisibleOpen;
using task_visibility::visibility;

} // namespace

bool TaskDao::rowsInMemoryAreCurrent(TaskRowMirror& mirror)
{
    // Still read for the first time, or read again after a write from elsewhere (the
    // rows held may miss it), or this connection's writes not committed yet: the
    // answer comes from the file.
    if (mirror.isLoading() || m_db.connection().inTransaction())
        return false;
    // isRereading() is asked only after catching up, so that it describes the rows as they stand
    // once the committed writes were taken in.
    mirror.catchUp();
    return !mirror.isRereading();
}

std::optional<TaskEntry> TaskDao::findById(const QString& id)
{
    return m_db.selectOne(m_db.tasks(), QStringLiteral("WHERE id = ?1 AND deleted_at IS NULL"), {id});
}

QList<TaskEntry> TaskDao::findByIds(const QStringList& ids)
{
    QList<TaskEntry> tasks;
    tasks.reserve(ids.size());
    // lock() rather than rowMirror(): a lookup of a few ids must not start reading every task into
    // memory when no list holds the copy.
    const std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror || !rowsInMemoryAreCurrent(*mirror)) {
        // One query per id keeps the result in the order of `ids`, as the loop over the copy below
        // does. An id given twice is returned twice on both paths.
        for (const QString& id : ids) {
            if (std::optional<TaskEntry> task = findById(id))
                tasks.append(std::move(*task));
        }
        return tasks;
    }
    for (const QString& id : ids) {
        // The copy holds deleted rows too, so the check repeats findById()'s "deleted_at IS NULL".
        const MirroredTask* row = mirror->find(id);
        if (row && !row->deletedAt())
            tasks.append(row->entry());
    }
    return tasks;
}

std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> TaskDao::watchById(const QString& id)
{
    // Runs findById() again after writes to tasks, so a task that gets deleted turns into an empty
    // value. The callback keeps a bare `this`: the DAO has to outlive the watch.
    return m_db.watchNow<std::optional<TaskEntry>>({kTasks}, [this, id] { return findById(id); });
}

LiveTaskList TaskDao::watchAllOpen(bool includeCompleted)
{
    return watchMirrored({kTasks}, {[includeCompleted](const MirroredTask& row) {
                                        return includeCompleted ? isVisible(row) : isVisibleOpen(row);
                                    }, {}, {}});
}

QList<TaskEntry> TaskDao::allOpen(bool includeCompleted)
{
    // visibility() is the SQL side of the choice watchAllOpen() makes between isVisible() and
    // isVisibleOpen(); the two have to stay in step.
    return selectTasks(QStringLiteral("WHERE ") + visibility(includeCompleted) + QLatin1Char(' ') + openTaskOrdering(), {});
}

PackedIds TaskDao::openTaskIds()
{
    PackedIds ids;
    const std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror || !rowsInMemoryAreCurrent(*mirror)) {
        // Reads the id column alone, in the order that ordered() gives below, so a caller cannot
        // tell which source answered.
        m_db.customSelect(QStringLiteral("SELECT id FROM tasks WHERE ") + kIsVisibleOpen + QLatin1Char(' ') + openTaskOrdering(), {},
                          [&](const Statement& statement) { ids.append(statement.text(0)); });
        // The number of rows is not known before the query ends, so the spare room left by
        // appending is given back here.
        ids.squeeze();
        return ids;
    }
    // Sized once: grown by appending, the ids of a pass over every open task (seconds
    // after the start, once its heap was handed back) took and let go twice their room.
    const std::vector<const MirroredTask*>& rows = mirror->ordered();
    ids.reserve(std::count_if(rows.cbegin(), rows.cend(), [](const MirroredTask* row) { return isVisibleOpen(*row); }));
    // ordered() also contains completed, archived and deleted rows, hence the same test as in the
    // count above; were the two to differ, the reserved size would be wrong.
    for (const MirroredTask* row : rows) {
        if (isVisibleOpen(*row))
            ids.append(row->id());
    }
    return ids;
}

LiveTaskList TaskDao::watchAllVisible()
{
    return watchMirrored({kTasks}, {[](const MirroredTask& row) { return isVisible(row); }, {}, {}});
}

LiveTaskList TaskDao::watchProject(const QString& projectId, bool includeCompleted)
{
    // A big project's page shows its first screenful before its list answers, which
    // may then take a few turns rather than hold the window for one long one. Its
    // first build goes over the project's own rows only.
    std::shared_ptr<IncrementalTaskList> list = mirroredList(m_db, rowMirror(), {kTasks},
                                                             {[projectId, includeCompleted](const MirroredTask& row) {
                                                                  // The project is compared here although pickFrom()
                                                                  // below already narrows the rows: that covers the
                                                                  // first build only, and a row changed later must
                                                                  // still be turned down, or dropped when it moved to
                                                                  // another project.
                                                                  return (includeCompleted ? isVisible(row) : isVisibleOpen(row))
                                                                      && row.projectId() == projectId;
                                                              }, {}, {}},
                                                             kProjectRowsPerTurn);
    // The written-out return type matters: without it the lambda would return the vector by value
    // and copy every pointer of the project.
    list->pickFrom([projectId](const TaskRowMirror& mirror) -> const std::vector<const MirroredTask*>& {
        return mirror.projectRows(projectId);
    });
    m_db.adoptWatch(list);
    return list;
}

QList<TaskEntry> TaskDao::projectTasks(const QString& projectId, bool includeCompleted)
{
    // The plain "?" becomes parameter 1 only because nothing before it in the statement is a
    // parameter. Adding one to the visibility text would shift the project id to the wrong place.
    return selectTasks(QStringLiteral("WHERE ") + visibility(includeCompleted) + QStringLiteral(" AND project_id = ? ")
                           + openTaskOrdering(),
                       {projectId});
}

LiveTaskList TaskDao::watchInbox(bool includeCompleted)
{
    return watchMirrored({kTasks}, TaskFilter::inbox(includeCompleted), kReadAheadListRowsPerTurn);
}

LiveTaskList TaskDao::watchToday(const QDateTime& now, bool includeDeadlineDriven)
{
    // The filter is built from the `now` given here, so a screen that stays open past midnight has
    // to ask for a new watch to move on to the next day.
    return watchMirrored({kTasks}, TaskFilter::today(now, includeDeadlineDriven), kReadAheadListRowsPerTurn);
}

LiveTaskList TaskDao::watchOverdue(const QDateTime& now, bool includeDeadlineDriven)
{
    return watchMirrored({kTasks}, TaskFilter::overdue(now, includeDeadlineDriven), kReadAheadListRowsPerTurn);
}

LiveTaskList TaskDao::watchUpcoming(const QDateTime& now)
{
    // Upcoming shows its first days before its list answers (upcomingFirstDays()).
    return watchMirrored({kTasks}, TaskFilter::upcoming(now), kUpcomingRowsPerTurn);
}

QList<TaskEntry> TaskDao::upcomingFirstDays(const QDateTime& now, int count)
{
    const qint64 start = LocalDay::of(now).start;
    const QString open = QStringLiteral("WHERE ") + kIsVisibleOpen + QStringLiteral(" AND due_date >= ?1");
    std::optional<qint64> lastDue;
    // Finds the due date of the `count`-th task, counted from 0 by OFFSET. With count 3 and tasks
    // due Monday 9:00, Tuesday 10:00, 15:00 and 18:00, and Wednesday, OFFSET 2 gives Tuesday
    // 15:00. A count of 0 or less is treated as 1.
    m_db.customSelect(QStringLiteral("SELECT due_date FROM tasks ") + open + QStringLiteral(" ORDER BY due_date LIMIT 1 OFFSET ?2"),
                      {start, qint64(std::max(0, count - 1))},
                      [&](const Statement& statement) { lastDue = statement.integer(0); });
    // The last day is taken whole: in the example above everything before the end of Tuesday is
    // read, so four tasks come back for a count of 3. With fewer than `count` tasks the offset
    // finds no row, lastDue stays empty and the query has no upper bound.
    QList<TaskEntry> tasks = lastDue ? selectTasks(open + QStringLiteral(" AND due_date < ?2"),
                                                   {start, LocalDay::of(QDateTime::fromMSecsSinceEpoch(*lastDue)).end})
                                     : selectTasks(open, {start});
    // Neither query above orders the tasks as the list does, so they are sorted here by the key of
    // the open-task order. Otherwise the rows would jump when the full list takes over.
    std::sort(tasks.begin(), tasks.end(),
              [](const TaskEntry& a, const TaskEntry& b) { return TaskOrderKey::of(a) < TaskOrderKey::of(b); });
    return tasks;
}

LiveTaskList TaskDao::watchAssignedTo(const QString& userId)
{
    return watchMirrored({kTasks}, TaskFilter::assignedTo(userId));
}

LiveTaskList TaskDao::watchByLabel(const QString& labelId)
{
    // Once per link, as a join of the links would list it.
    auto list = std::make_shared<IncrementalTaskList>(
        QSet<QString>{kTasks, kTaskLabels}, rowMirror(), [labelId](const MirroredTask& task, const TaskRowMirror& mirror) {
            // A task with two link rows to this label is listed twice, and one with none gives 0
            // and is left out.
            return isVisibleOpen(task) ? mirror.linkCount(task.id(), labelId) : 0;
        });
    // After a write only the tasks that concern this label are tested again, whether the task row
    // or one of its links changed. The captured `links` also keeps the shared object alive, as the
    // DAO itself holds it weakly.
    list->lookOnlyAt([labelId, links = changedTaskLinks()](const TaskRowMirror::Changes& changes) {
        return links->concerning(labelId, changes.taskIds, changes.linkTaskIds);
    });
    m_db.adoptWatch(list);
    return list;
}

LiveTaskList TaskDao::watchArchived()
{
    // The lists over the copy come in the open-task order, so this one, ordered by its last
    // change, goes through a query. The id settles ties and keeps equal stamps from swapping
    // places.
    return watchTasks(QStringLiteral("WHERE deleted_at IS NULL AND is_archived = 1 ORDER BY updated_at DESC, id ASC"), {});
}

LiveTaskList TaskDao::watchCompletedOn(const QDateTime& day)
{
    // The window includes its start and excludes its end: a task completed exactly at midnight
    // belongs to the day that begins, and is never listed on both.
    const LocalDay window = LocalDay::of(day);
    return watchTasks(QStringLiteral("WHERE %1 AND is_completed = 1 AND completed_at >= ?1 AND completed_at < ?2 "
                                     "ORDER BY completed_at DESC, id ASC")
                          .arg(kIsVisible),
                      {window.start, window.end});
}

QList<QDateTime> TaskDao::openDueDates()
{
    QList<QDateTime> dates;
    // The dates come in no set order, which is enough for counting per day. Each is decoded inside
    // readSkippingBadRow(), so that one bad value costs its own row and not the whole answer.
    m_db.customSelect(QStringLiteral("SELECT due_date FROM tasks WHERE %1 AND due_date IS NOT NULL").arg(kIsVisibleOpen), {},
                      [&](const Statement& statement) {
                          readSkippingBadRow([&] { dates.append(FieldCodec<QDateTime>::fromSql(statement.value(0))); });
                      });
    return dates;
}

namespace {

// Shared by the two methods below so that the rows and the ids cover the same tasks. The brackets
// are needed because AND binds tighter than OR: without them every completed task would match,
// even one with no date at all.
const QString kNotifiableInactive = QStringLiteral(
    "WHERE (is_completed = 1 OR is_archived = 1 OR deleted_at IS NOT NULL) "
    "AND (reminder_at IS NOT NULL OR deadline IS NOT NULL OR due_date IS NOT NULL)");

} // namespace

QList<TaskEntry> TaskDao::notifiableInactiveTasks()
{
    return selectTasks(kNotifiableInactive, {});
}

PackedIds TaskDao::notifiableInactiveTaskIds()
{
    PackedIds ids;
    m_db.customSelect(QStringLiteral("SELECT id FROM tasks ") + kNotifiableInactive, {},
                      [&](const Statement& statement) { ids.append(statement.text(0)); });
    ids.squeeze();
    return ids;
}

QStringList TaskDao::archivedTaskIdsBefore(const QDateTime& cutoff)
{
    QStringList ids;
    // A comparison with NULL is never true in SQL, so a task archived without being completed
    // needs the second branch, by updated_at. When completed_at is set it alone decides: a task
    // finished before the cut-off counts even if it was edited yesterday. The cut-off is bound
    // once and used twice.
    m_db.customSelect(QStringLiteral("SELECT id FROM tasks WHERE is_archived = 1 AND deleted_at IS NULL "
                                     "AND (completed_at < ?1 OR (completed_at IS NULL AND updated_at < ?1))"),
                      {toSqlMillis(cutoff)}, [&](const Statement& statement) { ids.append(statement.text(0)); });
    return ids;
}

std::shared_ptr<LiveQuery<QList<LabelEntry>>> TaskDao::watchLabelsForTask(const QString& taskId)
{
    return m_labelReader.watchLabelsForTask(taskId);
}

QHash<QString, QList<LabelEntry>> TaskDao::labelsForTasks(const QStringList& taskIds)
{
    return m_labelReader.labelsForTasks(taskIds);
}

std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> TaskDao::watchAllTaskLabelNames()
{
    // One table for every watcher: each held its own join of every link before.
    std::shared_ptr<MirroredTaskLabelNames> names = m_labelNames.lock();
    if (!names) {
        names = std::make_shared<MirroredTaskLabelNames>(m_db, rowMirror());
        m_db.adoptWatch(names);
        // Held weakly, so the table goes away with its last watcher and the next call builds a new
        // one.
        m_labelNames = names;
    }
    return names;
}

QHash<QString, QStringList> TaskDao::allTaskLabelNames()
{
    return readTaskLabelNames(m_db.connection());
}

// The caller has to keep the returned pointer for as long as it uses the copy. The DAO's own
// reference is weak, so a copy that nobody else holds is gone once the pointer is dropped.
std::shared_ptr<TaskRowMirror> TaskDao::rowMirror()
{
    std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror) {
        mirror = std::make_shared<TaskRowMirror>(m_db);
        m_mirror = mirror;
    }
    return mirror;
}

std::shared_ptr<ChangedTaskLinks> TaskDao::changedTaskLinks()
{
    std::shared_ptr<ChangedTaskLinks> links = m_changedTaskLinks.lock();
    if (!links) {
        links = std::make_shared<ChangedTaskLinks>(rowMirror());
        m_changedTaskLinks = links;
    }
    return links;
}

std::optional<QList<TaskEntry>> TaskDao::projectTasksFromMirror(const QString& projectId, bool includeCompleted)
{
    QList<TaskEntry> tasks;
    // Only a size hint: the project's rows may include completed or deleted ones that are not
    // handed on, and append() grows the list if more arrive.
    if (const std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock())
        tasks.reserve(qsizetype(mirror->projectRows(projectId).size()));
    // No value means that no copy is held and the caller should use projectTasks(); an empty list
    // means that the project has no matching task.
    if (!visitProjectTasksInMirror(projectId, includeCompleted, [&tasks](const MirroredTask& task) { tasks.append(task.entry()); }))
        return std::nullopt;
    return tasks;
}

bool TaskDao::visitProjectTasksInMirror(const QString& projectId, bool includeCompleted,
                                        const std::function<void(const MirroredTask&)>& visit)
{
    const std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror)
        return false;
    mirror->catchUp();
    // `rows` refers to the copy's own vector and `visit` gets its rows by reference, so a visitor
    // must not change the copy during the walk, nor keep a row's address after it.
    const std::vector<const MirroredTask*>& rows = mirror->projectRows(projectId);
    // The fetches are made in two steps because a row's block has to arrive before the pointers in
    // it can be followed. If kReadAheadTasks were 4, the turn for row 10 would ask for the block
    // of row 18 and the texts of row 14, whose block was asked for four turns earlier. Near the
    // end the bounds checks drop the fetches, but each row is still visited.
    for (size_t at = 0; at < rows.size(); ++at) {
        // Each row is a heap block of its own, and so are its id's text, which the
        // visitors look the task up by, and its title's, which a copy shares and an
        // order by title reads: asked for ahead, the waits for them overlap.
        if (at + 2 * kReadAheadTasks < rows.size()) {
            const MirroredTask* further = rows[at + 2 * kReadAheadTasks];
            readAhead(further);
            readAhead(&further->title());
        }
        if (at + kReadAheadTasks < rows.size()) {
            const MirroredTask* ahead = rows[at + kReadAheadTasks];
            readAhead(ahead->id());
            readAhead(ahead->title());
        }
        const MirroredTask* row = rows[at];
        if (includeCompleted ? isVisible(*row) : isVisibleOpen(*row))
            visit(*row);
    }
    return true;
}

LiveTaskList TaskDao::watchMirrored(const QSet<QString>& tables, TaskFilter filter, qsizetype rowsPerTurn)
{
    std::shared_ptr<IncrementalTaskList> list = mirroredList(m_db, rowMirror(), tables, std::move(filter), rowsPerTurn);
    m_db.adoptWatch(list);
    return list;
}

LiveTaskCount TaskDao::watchCount(TaskFilter filter)
{
    // As with the lists, a filter without an SQL condition leaves this empty, and the count then
    // has no query to answer with while the rows are being read.
    MirroredTaskCount::FirstRead firstCount;
    if (!filter.where.isEmpty())
        firstCount = filter.countQuery();
    auto count = std::make_shared<MirroredTaskCount>(QSet<QString>{kTasks}, rowMirror(), filter.test, std::move(firstCount));
    m_db.adoptWatch(count);
    return count;
}

std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> TaskDao::watchFirstRows(const TaskFilter& filter, int count)
{
    // The query is built without looking at filter.where, unlike in watchCount(), so a filter that
    // has only a test does not belong here.
    auto rows = std::make_shared<MirroredFirstRows>(QSet<QString>{kTasks}, rowMirror(), filter.test, count,
                                                    filter.firstInManualOrderQuery(m_db.tasks(), count));
    m_db.adoptWatch(rows);
    return rows;
}

QList<TaskEntry> TaskDao::selectFiltered(const TaskFilter& filter)
{
    // selectQuery() returns a function that takes the connection to read on. Running it on this
    // one makes the read immediate, and it sees writes of a transaction still open here.
    return filter.selectQuery(m_db.tasks())(m_db.connection());
}

int TaskDao::countFiltered(const TaskFilter& filter)
{
    return filter.countQuery()(m_db.connection());
}

LiveTaskList TaskDao::watchTasks(const QString& clause, const QList<SqlValue>& arguments)
{
    // The clause and its arguments are copied into the callback, which runs again long after the
    // caller's own are gone.
    return m_db.watch<QList<TaskEntry>>({kTasks}, [this, clause, arguments] { return selectTasks(clause, arguments); });
}

QList<TaskEntry> TaskDao::selectTasks(const QString& clause, const QList<SqlValue>& arguments)
{
    // `clause` goes in as SQL text, from its WHERE to its ORDER BY, so outside values belong in
    // `arguments` and not in the text.
    return m_db.select(m_db.tasks(), clause, arguments);
}

} // namespace korvane
