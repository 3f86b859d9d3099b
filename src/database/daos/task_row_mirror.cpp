#include "database/daos/task_row_mirror.h"

#include "database/daos/dao_table_names.h"

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/schema/row_read_error.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"
#include "database/sync/table_change_watcher.h"

#include <QDebug>
#include <QScopeGuard>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <iterator>

namespace korvane {

namespace {

TaskRowMirror::Changes everythingChanged()
{
    TaskRowMirror::Changes changes;
    changes.everything = true;
    return changes;
}

using dao_tables::kTasks;
using dao_tables::kTaskLabels;
constexpr size_t kKeptGenerations = 256;
// The rows are read in one pass, each page once: a few pages of cache serve the pass.
// SQLite's default 2 MB of page buffers, taken one by one among the rows and freed
// when the read ends, left holes a page apart that stayed resident.
constexpr int kReadAllCachePages = 16;

// SQLite gives each connection to ":memory:" (or an unnamed file) a database of its own.
bool isSharedFile(const QString& path)
{
    return !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file::memory:"))
        && !path.contains(QLatin1String("mode=memory"));
}

} // namespace

TaskRowMirror::TaskRowMirror(KorvaneDatabase& database)
    : m_db(database)
    , m_log(database.queryConnection().syncDatabase().rowChanges())
{
    SyncDatabase& sync = database.queryConnection().syncDatabase();
    sync.captureRowChanges(kTasks);
    sync.captureRowChanges(kTaskLabels);
    // Writes from elsewhere then name their rows too.
    TableChangeWatcher& watcher = database.queryConnection().changeWatcher();
    watcher.logRowsOf(kTasks);
    watcher.logRowsOf(kTaskLabels);
}

namespace {

std::atomic<int> backgroundReads{0};

} // namespace

int TaskRowMirror::backgroundReadsRunning()
{
    return backgroundReads.load();
}

TaskRowMirror::~TaskRowMirror()
{
    if (m_backgroundCounted)
        --backgroundReads;
    // The read uses nothing of this object, but it must not outlive the file's owner.
    if (m_background.valid())
        m_background.wait();
    if (m_reread)
        m_reread->reader.join();
    if (m_lastReader.joinable())
        m_lastReader.join();
}

QString TaskRowMirror::physical(const QString& table) const
{
    return quoteIdentifier(m_db.queryConnection().syncDatabase().physicalTableName(table));
}

const MirroredTask* TaskRowMirror::find(const QString& taskId) const
{
    const auto found = m_rows.byId.find(taskId);
    return found == m_rows.byId.end() ? nullptr : &*found;
}

const MirroredTask* TaskRowMirror::findRead(const QString& taskId, qint64 rowId) const
{
    // A row written where it stands (a download's usual case) is found by its rowid:
    // no second look-up by id in a set of the account's size.
    if (const auto held = m_rows.taskByRow.constFind(rowId); held != m_rows.taskByRow.cend() && (*held)->id() == taskId)
        return *held;
    return find(taskId);
}

const TaskRowMirror::LabelLinks* TaskRowMirror::labelLinksOf(const QString& taskId) const
{
    return m_rows.linkCounts.value(taskId, nullptr);
}

void TaskRowMirror::forEachLabelledTask(const std::function<void(const QString&, const LabelLinks&)>& visit) const
{
    for (auto labels = m_rows.linkCounts.cbegin(); labels != m_rows.linkCounts.cend(); ++labels)
        visit(labels.key(), *labels.value());
}

int TaskRowMirror::linkCount(const QString& taskId, const QString& labelId) const
{
    const LabelLinks* labels = labelLinksOf(taskId);
    if (!labels)
        return 0;
    for (const auto& [label, count] : *labels) {
        if (*label == labelId)
            return count;
    }
    return 0;
}

QStringList TaskRowMirror::labelIdsOf(const QString& taskId) const
{
    QStringList ids;
    const LabelLinks* labels = labelLinksOf(taskId);
    if (!labels)
        return ids;
    for (const auto& [label, count] : *labels) {
        for (int link = 0; link < count; ++link)
            ids.append(*label);
    }
    return ids;
}

TaskRowMirror::ReadPlan TaskRowMirror::readPlan() const
{
    const TasksTable& table = m_db.tasks();
    const SyncDatabase& sync = m_db.queryConnection().syncDatabase();
    return {QStringLiteral("SELECT %1, rowid FROM %2").arg(quoteIdentifiers(table.columnNames()), physical(kTasks)),
            QStringLiteral("SELECT task_id, label_id, id, rowid FROM %1").arg(physical(kTaskLabels)),
            int(table.columns().size()), table,
            {sync.physicalTableName(kTasks), sync.physicalTableName(kTaskLabels)}};
}

std::optional<FileRowLog::Position> TaskRowMirror::fileLogPosition()
{
    return FileRowLog::position(m_db.connection(), readPlan().loggedTables);
}

void TaskRowMirror::takeRowsFromFileLog(RowChangeLog::Changes& tasks, RowChangeLog::Changes& links)
{
    if (!m_fileLogged)
        return;
    const std::optional<FileRowLog::Written> written = FileRowLog::writtenSince(m_db.connection(), *m_fileLogged, kRowsFromFileLogAtMost);
    if (!written)
        return;
    // The log holds this connection's commits too: those it names are read again alike.
    const auto take = [&](RowChangeLog::Changes& changes, const QString& table) {
        QSet<qint64> rowIds = written->rowIds.value(table);
        if (!changes.everything)
            rowIds.unite(changes.rowIds);
        changes = {false, std::move(rowIds)};
    };
    take(tasks, kTasks);
    take(links, kTaskLabels);
    m_fileLogged = written->upTo;
}

void TaskRowMirror::loadInBackground(std::function<void()> beforeReading, std::function<void()> beforeComparing)
{
    if (m_loaded || m_background.valid())
        return;
    // The schema is brought up to date (and may rewrite tables) before anything is read.
    m_db.connection();
    const QString file = m_db.queryConnection().syncDatabase().path();
    if (!isSharedFile(file))
        return;
    m_beforeReading = beforeReading;
    m_beforeComparing = std::move(beforeComparing);
    // Everything committed after this point is applied again at the take-over.
    m_backgroundTaskCursor = m_log.head(kTasks);
    m_backgroundLinkCursor = m_log.head(kTaskLabels);
    // How many rows to make room for.
    qint64 lastRowId = 0;
    m_db.customSelect(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM %1").arg(physical(kTasks)), {},
                      [&](const Statement& statement) { lastRowId = statement.integer(0); });
    m_background = std::async(std::launch::async, [this, file, plan = readPlan(), lastRowId, beforeReading] {
        // Told however the read ends: a failed one is read again on this thread.
        const auto tell = qScopeGuard([this] { QMetaObject::invokeMethod(this, &TaskRowMirror::onBackgroundReadDone, Qt::QueuedConnection); });
        if (beforeReading)
            beforeReading();
        // Taken over only after the future is in, which orders this write before it.
        return readEverything(file, plan, lastRowId, m_backgroundFileLogged);
    });
    m_backgroundCounted = true;
    ++backgroundReads;
    for (auto& reader : m_sideReaders)
        reader = std::make_unique<SideReader>(file);
}

void TaskRowMirror::onBackgroundReadDone()
{
    // The worker is past its last step; its result is stored a moment later.
    if (m_background.valid())
        m_background.wait();
    // The rows answer from now on: no list needs its own query any more.
    for (auto& reader : m_sideReaders) {
        if (reader)
            reader->finish();
    }
    m_heldAnswers.clear();
    Q_EMIT loaded();
    if (m_backgroundCounted) {
        m_backgroundCounted = false;
        --backgroundReads;
    }
}

qint64 TaskRowMirror::changePosition() const
{
    return m_log.head(kTasks) + m_log.head(kTaskLabels);
}

void TaskRowMirror::readAside(QObject* receiver, SideReader::Read read, bool quick, bool afterWrite)
{
    std::unique_ptr<SideReader>& reader = m_sideReaders[m_nextSideReader++ % m_sideReaders.size()];
    if (!reader)
        return;
    std::optional<qint64> together;
    if (afterWrite) {
        together = changePosition();
        ++m_heldAnswers[*together].pending;
    }
    // A read that fails still counts as in, or its fellows would wait for it for ever.
    reader->post(this, [this, together, receiver = QPointer<QObject>(receiver), read = std::move(read)](Connection& connection) {
        std::function<void()> answer;
        try {
            answer = read(connection);
        } catch (const std::exception& error) {
            qWarning() << "side read failed:" << error.what();
        }
        // Moved, not copied, up to the receiver: it edits an answer held once in place
        // (tens of thousands of entries at start), where a second holder makes it copy all.
        return std::function<void()>([this, together, receiver, answer = std::move(answer)]() mutable {
            handOver(together, receiver, std::move(answer));
        });
    }, quick);
}

void TaskRowMirror::handOver(std::optional<qint64> together, const QPointer<QObject>& receiver,
                             std::function<void()> answer)
{
    auto run = [receiver, answer = std::move(answer)] {
        if (receiver && answer)
            answer();
    };
    const auto held = together ? m_heldAnswers.find(*together) : m_heldAnswers.end();
    if (held == m_heldAnswers.end()) {
        run();
        return;
    }
    held->second.ready.push_back(std::move(run));
    if (--held->second.pending > 0)
        return;
    // All in one turn of the event loop: no frame shows some of them without the others.
    const std::vector<std::function<void()>> ready = std::move(held->second.ready);
    m_heldAnswers.erase(held);
    for (const std::function<void()>& each : ready)
        each();
}

bool TaskRowMirror::isLoading() const
{
    return m_background.valid() && m_background.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

TaskRowMirror::Rows TaskRowMirror::readEverything(const QString& file, const ReadPlan& plan, qint64 lastRowId,
                                                  std::optional<FileRowLog::Position>& logged)
{
    // Read-only and in one transaction: the tasks, their links and where the row log
    // stood come from one snapshot.
    Connection connection(file, Connection::OpenMode::ReadOnly);
    connection.execute(QStringLiteral("PRAGMA cache_size = %1").arg(kReadAllCachePages));
    connection.execute(QStringLiteral("BEGIN"));
    logged = FileRowLog::position(connection, plan.loggedTables);
    Rows rows;
    // Rowids are mostly dense from 1: sized once instead of growing step by step.
    const qint64 expected = std::clamp<qint64>(lastRowId, 0, 1 << 20);
    rows.byId.reserve(size_t(expected));
    rows.taskByRow.reserve(expected);
    rows.ordered.reserve(size_t(expected));
    {
        Statement tasks(connection, plan.tasksSql);
        while (tasks.step()) {
            if (auto task = readTask(tasks, plan.table))
                rows.addLoadedTask(MirroredTask(std::move(*task), tasks.integer(plan.rowIdColumn), rows.texts));
        }
    }
    rows.sortLoadedTasks();
    {
        Statement links(connection, plan.linksSql);
        while (links.step())
            readLinkRow(links, rows);
    }
    connection.execute(QStringLiteral("COMMIT"));
    return rows;
}

bool TaskRowMirror::takeOverBackgroundRead()
{
    if (!m_background.valid())
        return false;
    try {
        m_rows = m_background.get();
    } catch (const std::exception& error) {
        qWarning() << "task rows: the background read failed, reading them here:" << error.what();
        return false;
    }
    m_taskCursor = m_backgroundTaskCursor;
    m_linkCursor = m_backgroundLinkCursor;
    m_fileLogged = m_backgroundFileLogged;
    return true;
}

void TaskRowMirror::catchUp()
{
    // The schema is brought up to date (and may rewrite tables) before anything is read.
    m_db.connection();
    if (!m_loaded) {
        ++m_rowsReplaced;
        if (!takeOverBackgroundRead()) {
            m_taskCursor = m_log.head(kTasks);
            m_linkCursor = m_log.head(kTaskLabels);
            m_fileLogged = fileLogPosition();
            loadTasks();
            loadLinks();
        }
        m_loaded = true;
        askForReadBack();
        record(everythingChanged());
        // What was committed while a background read ran is applied below.
    }
    QSet<QString> changed;
    // The tasks whose links may have changed (a read of every row again may have
    // changed any of its tasks' links): the lists by label look at them all.
    QSet<QString> linksChanged;
    m_placesKept = true;
    try {
        // Taken at every catch-up, used or not: rows read back for commits whose
        // rowids this one takes in as they stand.
        QList<ReadBackRows> readBacks = m_db.queryConnection().syncDatabase().takeReadBackRows();
        takeOverReread(linksChanged);
        RowChangeLog::Changes tasks = m_log.changesSince(kTasks, m_taskCursor);
        RowChangeLog::Changes links = m_log.changesSince(kTaskLabels, m_linkCursor);
        // A write from elsewhere names no row here, but the file's row log does: those
        // rows are read as a commit of this connection's. While a read of every row
        // runs, it is taken in first (the log is read from where that read stood).
        if ((tasks.everything || links.everything) && !m_reread)
            takeRowsFromFileLog(tasks, links);
        // When the log cannot tell, every row is read again, off this
        // thread where it can be. Meanwhile this connection's commits go on being
        // taken row by row; those a read under way may have missed are applied again
        // once it is in. While one is under way, a commit too large to take row by row
        // waits for it too (the rows it compares with must stay).
        const bool readElsewhere = (tasks.everything || links.everything) ? startReread() : isRereading();
        // Read in full or row by row, the rows are compared with the ones held, so
        // that the lists learn which tasks changed either way.
        if (!readElsewhere && (tasks.everything || links.everything))
            m_fileLogged = fileLogPosition();
        if (tasks.everything || tasks.rowIds.size() > rowsReadOneByOneAtMost()) {
            if (!readElsewhere)
                reloadTasks(changed);
        } else if (!applyTaskRows(tasks.rowIds, handedOver(std::move(readBacks)), changed) && !startReread()) {
            reloadTasks(changed);
        }
        if (links.everything || links.rowIds.size() > rowsReadOneByOneAtMost()) {
            if (!readElsewhere)
                reloadLinks(linksChanged);
        } else {
            applyLinkRows(links.rowIds, linksChanged);
        }
        recordChanged(std::move(changed), std::move(linksChanged), m_placesKept);
    } catch (...) {
        // Part of the rows may be applied: the lists learn of those, and every row
        // is read again.
        recordChanged(std::move(changed), std::move(linksChanged), false);
        if (!startReread()) {
            m_loaded = false;
            ++m_rowsReplaced;
        }
        throw;
    }
}

void TaskRowMirror::recordChanged(QSet<QString> changed, QSet<QString> linksChanged, bool placesKept)
{
    changed.unite(linksChanged);
    // Most rows changed (a new account's rows): the lists rebuild, cheaper than
    // keeping every id.
    if (changed.size() > qsizetype(m_rows.ordered.size() / 2) + RowChangeLog::kMaxRowsReadOneByOne)
        record(everythingChanged());
    else if (!changed.isEmpty())
        record({false, std::move(changed), std::move(linksChanged), placesKept});
}

bool TaskRowMirror::startReread()
{
    if (m_reread)
        return true;
    const QString file = m_db.queryConnection().syncDatabase().path();
    if (!isSharedFile(file))
        return false;
    m_reread.emplace();
    // Everything committed after this point is applied again when it is in.
    m_reread->taskCursor = m_log.head(kTasks);
    m_reread->linkCursor = m_log.head(kTaskLabels);
    auto held = std::make_unique<const HeldRows>(HeldRows{m_rows.ordered, m_rows.links});
    std::promise<RowsReadAgain> found;
    m_reread->found = found.get_future();
    // The thread of the read before may still be freeing what it read: this one waits
    // for it, not the window.
    m_reread->reader = std::thread([this, file, plan = readPlan(), rows = qint64(m_rows.byId.size()), held = std::move(held),
                                    found = std::move(found), before = std::move(m_lastReader), beforeReading = m_beforeReading,
                                    beforeComparing = m_beforeComparing]() mutable {
        if (before.joinable())
            before.join();
        std::optional<Rows> fresh;
        try {
            if (beforeReading)
                beforeReading();
            std::optional<FileRowLog::Position> logged;
            fresh = readEverything(file, plan, rows, logged);
            if (beforeComparing)
                beforeComparing();
            RowsReadAgain differences = compareWithHeld(*fresh, *held);
            differences.logged = logged;
            // Let go of before this thread's window hears: the links held share their
            // table with the window's, which its next link write would copy whole.
            held.reset();
            found.set_value(std::move(differences));
        } catch (...) {
            held.reset();
            found.set_exception(std::current_exception());
        }
        // Told once the result is in, so that the window never waits for this thread;
        // the rows read are freed here afterwards.
        QMetaObject::invokeMethod(this, &TaskRowMirror::onRereadDone, Qt::QueuedConnection);
    });
    return true;
}

void TaskRowMirror::onRereadDone()
{
    // A catch-up that took the read in before this notice came has told them already.
    if (!m_reread)
        return;
    // Whoever shows the rows runs again and takes the read in (catchUp()). The notice
    // of a read taken in already may come while a later one runs: that one is not in
    // yet, so it is not told by this.
    if (m_reread->found.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_reread->announced = true;
    m_db.queryStore().tablesChanged({kTasks, kTaskLabels});
}

void TaskRowMirror::takeOverReread(QSet<QString>& changed)
{
    if (!m_reread || m_reread->found.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The comparison is over: the rows taken out meanwhile go with it.
    Reread reread = std::move(*m_reread);
    m_reread.reset();
    // Taken in ahead of its notice: the values that ran while it was under way show
    // the rows held before it and would not run again until some later write.
    if (!reread.announced)
        m_db.queryStore().tablesChanged({kTasks, kTaskLabels});
    // The reading thread may still be freeing what it read: it is joined later (by the
    // next read's thread, or with this object), not in this turn.
    m_lastReader = std::move(reread.reader);
    try {
        RowsReadAgain found = reread.found.get();
        m_fileLogged = found.logged;
        takeRowsReadAgain(std::move(found), changed);
    } catch (const std::exception& error) {
        qWarning() << "task rows: reading them again off this thread failed, reading them here:" << error.what();
        m_taskCursor = m_log.head(kTasks);
        m_linkCursor = m_log.head(kTaskLabels);
        m_fileLogged = fileLogPosition();
        reloadTasks(changed);
        reloadLinks(changed);
        return;
    }
    m_taskCursor = reread.taskCursor;
    m_linkCursor = reread.linkCursor;
}

TaskRowMirror::RowsReadAgain TaskRowMirror::compareWithHeld(const Rows& fresh, const HeldRows& held)
{
    // Both orders are sorted by the same keys, which hold the task's id: one walk
    // pairs each task read with the one held, with no look-up by id.
    RowsReadAgain found;
    const auto leftBehind = [&](const MirroredTask* row) {
        // Not read in its old place: moved (then read elsewhere in the order) or gone.
        if (!fresh.byId.contains(row->id()))
            found.tasksGone.push_back(row->id());
    };
    auto before = held.ordered.cbegin();
    for (const MirroredTask* row : fresh.ordered) {
        for (; before != held.ordered.cend() && rowComesBefore(*before, row); ++before)
            leftBehind(*before);
        if (before != held.ordered.cend() && !rowComesBefore(row, *before)) {
            const MirroredTask* same = *before++;
            if (same->rowId == row->rowId && same->sameTask(*row))
                continue;
        }
        found.tasksRead.emplace_back(row->entry(), row->rowId);
    }
    for (; before != held.ordered.cend(); ++before)
        leftBehind(*before);
    for (auto link = fresh.links.cbegin(); link != fresh.links.cend(); ++link) {
        const auto old = held.links.constFind(link.key());
        if (old == held.links.cend() || !sameLink(*old, *link))
            found.linksRead.push_back({link.key(), LinkRead{link->taskId, *link->labelId, link->idHash}});
    }
    for (auto old = held.links.cbegin(); old != held.links.cend(); ++old) {
        if (!fresh.links.contains(old.key()))
            found.linksGone.push_back(old.key());
    }
    return found;
}

void TaskRowMirror::takeRowsReadAgain(RowsReadAgain found, QSet<QString>& changed)
{
    // Only the rows that differ are touched: the others stay the ones held, where
    // they stand, and whoever points at them still may.
    const qsizetype rows = qsizetype(found.tasksGone.size() + found.tasksRead.size());
    m_placesKept = false;
    OrderedPlacement placement(m_rows, rows > kFewRowsPlacedOneByOne, nullptr);
    for (const QString& id : found.tasksGone) {
        changed.insert(id);
        placement.remove(id);
    }
    for (auto& [task, rowId] : found.tasksRead)
        placeTaskRead(placement, MirroredTask(std::move(task), rowId, m_rows.texts), changed);
    placement.finish();
    const auto takeOut = [&](qint64 rowId) {
        if (const auto old = m_rows.links.constFind(rowId); old != m_rows.links.cend()) {
            changed.insert(old->taskId);
            m_rows.removeLink(rowId);
        }
    };
    for (const qint64 rowId : found.linksGone)
        takeOut(rowId);
    for (auto& [rowId, link] : found.linksRead) {
        takeOut(rowId);
        changed.insert(link.taskId);
        m_rows.addLink(rowId, link.taskId, link.labelId, link.idHash);
    }
}

qsizetype TaskRowMirror::rowsReadOneByOneAtMost() const
{
    // A download into a large account stays row reads, however many tasks it holds
    // (a row the download replaced counts twice: its old rowid and its new one).
    return std::max<qsizetype>(RowChangeLog::kMaxRowsReadOneByOne, qsizetype(m_rows.byId.size() / 2));
}

std::optional<TaskEntry> TaskRowMirror::readTask(const Statement& statement, const TasksTable& table)
{
    try {
        return table.readRow(statement);
    } catch (const RowReadError& error) {
        qWarning() << "skipping an unreadable row:" << error.what();
        return std::nullopt;
    }
}

void TaskRowMirror::readLinkRow(const Statement& statement, Rows& rows)
{
    rows.addLink(statement.integer(3), {statement.text(0), statement.text(1), statement.text(2)});
}

void TaskRowMirror::loadTasks()
{
    m_rows.clearTasks();
    const ReadPlan plan = readPlan();
    m_db.customSelect(plan.tasksSql, {}, [&](const Statement& statement) {
        if (auto task = readTask(statement, plan.table))
            m_rows.addLoadedTask(MirroredTask(std::move(*task), statement.integer(plan.rowIdColumn), m_rows.texts));
    });
    m_rows.sortLoadedTasks();
}

void TaskRowMirror::reloadTasks(QSet<QString>& changed)
{
    m_placesKept = false;
    // The rows held before keep their texts until they are compared.
    const SharedTaskTexts textsBefore = std::exchange(m_rows.texts, {});
    const MirroredTaskSet before = std::exchange(m_rows.byId, {});
    ++m_rowsReplaced;
    loadTasks();
    for (const MirroredTask& task : m_rows.byId) {
        const auto old = before.find(task.id());
        if (old == before.end() || !old->sameTask(task))
            changed.insert(task.id());
    }
    for (const MirroredTask& task : before) {
        if (!m_rows.byId.contains(task.id()))
            changed.insert(task.id());
    }
}

void TaskRowMirror::reloadLinks(QSet<QString>& changed)
{
    // By value: the sets held now go with the links.
    QHash<QString, LabelLinks> before;
    before.reserve(m_rows.linkCounts.size());
    for (auto labels = m_rows.linkCounts.cbegin(); labels != m_rows.linkCounts.cend(); ++labels)
        before.insert(labels.key(), *labels.value());
    loadLinks();
    for (auto labels = m_rows.linkCounts.cbegin(); labels != m_rows.linkCounts.cend(); ++labels) {
        if (before.value(labels.key()) != *labels.value())
            changed.insert(labels.key());
    }
    for (auto labels = before.cbegin(); labels != before.cend(); ++labels) {
        if (!m_rows.linkCounts.contains(labels.key()))
            changed.insert(labels.key());
    }
}

void TaskRowMirror::loadLinks()
{
    m_rows.clearLinks();
    m_db.customSelect(readPlan().linksSql, {}, [&](const Statement& statement) { readLinkRow(statement, m_rows); });
}

TaskRowMirror::TaskRowsRead TaskRowMirror::readTaskRows(Connection& connection, const ReadPlan& plan, const QSet<qint64>& rowIds)
{
    TaskRowsRead read;
    Statement statement(connection, plan.tasksSql + QStringLiteral(" WHERE rowid IN (SELECT value FROM json_each(?1))"));
    statement.bind(1, rowIdsAsJsonArray(rowIds));
    while (statement.step()) {
        // An unreadable row is left out: an older copy of it is dropped.
        if (std::optional<TaskEntry> task = readTask(statement, plan.table))
            read.emplace_back(std::move(*task), statement.integer(plan.rowIdColumn));
    }
    return read;
}

void TaskRowMirror::askForReadBack()
{
    // The worker reads its rows back while the pages it wrote are in its cache; this
    // connection lost its whole cache with the worker's commit, and would read each
    // of those pages from the log again.
    m_db.queryConnection().syncDatabase().readBackWorkerRows(
        {kTasks, readPlan().loggedTables, [plan = readPlan()](Connection& connection, const QSet<qint64>& rowIds) {
             return std::any(readTaskRows(connection, plan, rowIds));
         }});
}

TaskRowMirror::HandedOverTasks TaskRowMirror::handedOver(QList<ReadBackRows> readBacks)
{
    HandedOverTasks handed;
    // The newest first: a rowid it answers for is not taken from an older one.
    for (auto readBack = readBacks.rbegin(); readBack != readBacks.rend(); ++readBack) {
        auto* rows = std::any_cast<TaskRowsRead>(&readBack->rows);
        const std::optional<FileRowLog::Written> since = rows ? FileRowLog::writtenSince(m_db.connection(), readBack->logged, kRowsFromFileLogAtMost)
                                                              : std::nullopt;
        if (!since)
            continue;
        const QSet<qint64> writtenAgain = since->rowIds.value(kTasks);
        QSet<qint64> taken;
        QSet<qint64> stored;
        for (auto& [task, rowId] : *rows) {
            stored.insert(rowId);
            // A task held at a rowid the worker did not write was stored again since
            // (a row replaced under its id names no deletion): read here.
            const MirroredTask* held = findRead(task.id, rowId);
            if (writtenAgain.contains(rowId) || handed.rowIds.contains(rowId)
                || (held && held->rowId != rowId && !readBack->rowIds.contains(held->rowId)))
                continue;
            taken.insert(rowId);
            handed.rows.emplace_back(std::move(task), rowId);
        }
        for (const qint64 rowId : std::as_const(readBack->rowIds)) {
            // Not stored when read back, and not written since. A row left above is
            // not answered for: it is read here.
            if (!stored.contains(rowId) && !writtenAgain.contains(rowId) && !handed.rowIds.contains(rowId))
                taken.insert(rowId);
        }
        handed.rowIds.unite(taken);
    }
    return handed;
}

bool TaskRowMirror::applyTaskRows(const QSet<qint64>& rowIds, HandedOverTasks handedOver, QSet<QString>& changed)
{
    if (rowIds.isEmpty())
        return true;
    QSet<qint64> missing = rowIds;
    QSet<qint64> toRead;
    std::vector<MirroredTask> read;
    read.reserve(handedOver.rows.size());
    for (auto& [task, rowId] : handedOver.rows) {
        if (!rowIds.contains(rowId))
            continue;
        missing.remove(rowId);
        read.emplace_back(std::move(task), rowId, m_rows.texts);
    }
    for (const qint64 rowId : rowIds) {
        if (!handedOver.rowIds.contains(rowId))
            toRead.insert(rowId);
    }
    // Placed after the rows handed over: of two rows of one task, the one read now wins.
    if (!toRead.isEmpty()) {
        for (auto& [task, rowId] : readTaskRows(m_db.connection(), readPlan(), toRead)) {
            missing.remove(rowId);
            read.emplace_back(std::move(task), rowId, m_rows.texts);
        }
    }
    // A row that came and went between two looks may have replaced one held here
    // under another rowid (SQLite reports no deletion for INSERT OR REPLACE): which
    // task it was is unknown, so everything is read again.
    for (const qint64 rowId : std::as_const(missing)) {
        if (!m_rows.taskByRow.contains(rowId))
            return false;
    }
    OrderedPlacement placement(m_rows, missing.size() + qsizetype(read.size()) > kFewRowsPlacedOneByOne,
                               m_reread ? &m_reread->keptWhileCompared : nullptr);
    // A task whose old row went (a download replaces rows) and that was read again
    // under its new rowid takes its old place there, if its place stays.
    QSet<QString> readAgain;
    readAgain.reserve(qsizetype(read.size()));
    for (const MirroredTask& task : read)
        readAgain.insert(task.id());
    for (const qint64 rowId : std::as_const(missing)) {
        const QString id = m_rows.taskByRow.value(rowId)->id();
        changed.insert(id);
        if (!readAgain.contains(id))
            placement.remove(id);
    }
    for (MirroredTask& task : read)
        placeTaskRead(placement, std::move(task), changed);
    placement.finish();
    m_placesKept = m_placesKept && !placement.moved();
    return true;
}

void TaskRowMirror::placeTaskRead(OrderedPlacement& placement, MirroredTask task, QSet<QString>& changed)
{
    const QString id = task.id();
    // The row at this rowid may have held another task before (rowids are reused).
    if (const auto before = m_rows.taskByRow.constFind(task.rowId); before != m_rows.taskByRow.cend() && (*before)->id() != id) {
        const QString other = (*before)->id();
        changed.insert(other);
        placement.remove(other);
    }
    const MirroredTask* known = findRead(id, task.rowId);
    if (known && known->sameTask(task) && known->rowId == task.rowId)
        return;
    changed.insert(id);
    if (known && placement.replaceInPlace(*known, task))
        return;
    // The same id at another rowid replaced the old row.
    placement.remove(id);
    placement.place(std::move(task));
}

void TaskRowMirror::applyLinkRows(const QSet<qint64>& rowIds, QSet<QString>& changed)
{
    if (rowIds.isEmpty())
        return;
    for (const qint64 rowId : rowIds) {
        if (const auto old = m_rows.links.constFind(rowId); old != m_rows.links.cend()) {
            changed.insert(old->taskId);
            m_rows.removeLink(rowId);
        }
    }
    QSet<qint64> replaced;
    m_db.customSelect(QStringLiteral("SELECT task_id, label_id, id, rowid FROM %1 WHERE rowid IN (SELECT value FROM json_each(?1))")
                          .arg(physical(kTaskLabels)),
                      {rowIdsAsJsonArray(rowIds)}, [&](const Statement& statement) {
                          const LinkRow link{statement.text(0), statement.text(1), statement.text(2)};
                          const qint64 rowId = statement.integer(3);
                          // A link replaced under its id left its old rowid unreported:
                          // a held link of the same id hash at another rowid is it, or,
                          // rarely, another link whose id has the same hash.
                          for (const qint64 held : m_rows.linkRowsWithIdHash(qHash(link.id))) {
                              if (held != rowId)
                                  replaced.insert(held);
                          }
                          changed.insert(link.taskId);
                          m_rows.addLink(rowId, link);
                      });
    if (replaced.isEmpty())
        return;
    // A link still stored at its rowid was another one of the same hash.
    replaced.subtract(storedLinkRows(replaced));
    for (const qint64 rowId : std::as_const(replaced)) {
        changed.insert(m_rows.links.value(rowId).taskId);
        m_rows.removeLink(rowId);
    }
}

QSet<qint64> TaskRowMirror::storedLinkRows(const QSet<qint64>& rowIds) const
{
    QSet<qint64> stored;
    m_db.customSelect(QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (SELECT value FROM json_each(?1))").arg(physical(kTaskLabels)),
                      {rowIdsAsJsonArray(rowIds)}, [&](const Statement& statement) { stored.insert(statement.integer(0)); });
    return stored;
}

TaskRowMirror::OrderedPlacement::OrderedPlacement(Rows& rows, bool many, std::vector<TaskNode>* keptWhileCompared)
    : m_rows(rows)
    , m_many(many)
    , m_keptWhileCompared(keptWhileCompared)
{
}

TaskRowMirror::OrderedPlacement::~OrderedPlacement()
{
    finish();
}

void TaskRowMirror::OrderedPlacement::place(MirroredTask task)
{
    const qint64 rowId = task.rowId;
    m_moved = true;
    const MirroredTask* placed = &putRow(m_rows.byId, std::move(task));
    m_rows.attachLabels(*placed);
    m_rows.taskByRow.insert(rowId, placed);
    if (m_many) {
        m_arriving.push_back(placed);
        return;
    }
    m_rows.ordered.insert(std::lower_bound(m_rows.ordered.begin(), m_rows.ordered.end(), placed, rowComesBefore), placed);
    m_rows.byProject.insert(placed);
}

bool TaskRowMirror::OrderedPlacement::replaceInPlace(const MirroredTask& known, MirroredTask& task)
{
    if (m_keptWhileCompared || !(known.order == task.order))
        return false;
    // Its place in the order stays: the row there takes the new fields. A row held by
    // its id stands in the order (a read names each task once, so none of the rows
    // this placement brings is replaced again), and no search over the order checks it:
    // in a large account most of that search's steps were a cache miss, for every row.
    MirroredTask& old = heldRow(known);
    if (old.rowId != task.rowId) {
        if (const auto row = m_rows.taskByRow.find(old.rowId); row != m_rows.taskByRow.end() && *row == &old)
            m_rows.taskByRow.erase(row);
        m_rows.taskByRow.insert(task.rowId, &old);
    }
    const bool projectMoves = old.projectId() != task.projectId();
    if (projectMoves)
        m_rows.byProject.erase(&old);
    old = std::move(task);
    m_rows.attachLabels(old);
    if (projectMoves)
        m_rows.byProject.insert(&old);
    return true;
}

void TaskRowMirror::OrderedPlacement::remove(const QString& taskId)
{
    const auto known = m_rows.byId.find(taskId);
    if (known == m_rows.byId.end())
        return;
    m_moved = true;
    const MirroredTask* task = &*known;
    if (const auto row = m_rows.taskByRow.find(task->rowId); row != m_rows.taskByRow.end() && *row == task)
        m_rows.taskByRow.erase(row);
    if (m_many) {
        // Kept until the order has let go of it.
        m_leavingIds.insert(task);
        m_leaving.push_back(m_rows.byId.extract(known));
        return;
    }
    const auto position = std::lower_bound(m_rows.ordered.begin(), m_rows.ordered.end(), task, rowComesBefore);
    if (position != m_rows.ordered.end() && *position == task) {
        m_rows.ordered.erase(position);
        m_rows.byProject.erase(task);
    }
    if (m_keptWhileCompared)
        m_keptWhileCompared->push_back(m_rows.byId.extract(known));
    else
        m_rows.byId.erase(known);
}

void TaskRowMirror::OrderedPlacement::finish()
{
    if (m_leaving.empty() && m_arriving.empty())
        return;
    // One pass over the order each, however many rows came and went.
    std::vector<const MirroredTask*>& ordered = m_rows.ordered;
    std::erase_if(ordered, [this](const MirroredTask* task) { return m_leavingIds.contains(task); });
    std::sort(m_arriving.begin(), m_arriving.end(), rowComesBefore);
    const auto middle = ordered.insert(ordered.end(), m_arriving.begin(), m_arriving.end());
    std::inplace_merge(ordered.begin(), middle, ordered.end(), rowComesBefore);
    m_rows.byProject.replaceMany(m_leavingIds, m_arriving);
    m_arriving.clear();
    m_leavingIds.clear();
    if (m_keptWhileCompared)
        std::move(m_leaving.begin(), m_leaving.end(), std::back_inserter(*m_keptWhileCompared));
    m_leaving.clear();
}

void TaskRowMirror::Rows::clearTasks()
{
    byId.clear();
    taskByRow.clear();
    ordered.clear();
    byProject.clear();
    texts = {};
}

void TaskRowMirror::Rows::clearLinks()
{
    links.clear();
    linkRowByIdHash.clear();
    moreLinkRowsByIdHash.clear();
    for (auto labels = linkCounts.cbegin(); labels != linkCounts.cend(); ++labels) {
        if (const auto task = byId.find(labels.key()); task != byId.end())
            heldRow(*task).setLabels(nullptr);
    }
    linkCounts.clear();
    labelSets.clear();
}

void TaskRowMirror::Rows::addLoadedTask(MirroredTask task)
{
    const qint64 rowId = task.rowId;
    // A second row of the same id takes the place of the first; the first's rowid
    // then names no row.
    if (const auto known = byId.find(task.id()); known != byId.end())
        taskByRow.remove(known->rowId);
    const MirroredTask* added = &putRow(byId, std::move(task));
    attachLabels(*added);
    taskByRow.insert(rowId, added);
    ordered.push_back(added);
}

void TaskRowMirror::Rows::sortLoadedTasks()
{
    std::sort(ordered.begin(), ordered.end(), rowComesBefore);
    byProject.rebuild(ordered);
}

void TaskRowMirror::Rows::addLink(qint64 rowId, const LinkRow& row)
{
    addLink(rowId, row.taskId, row.labelId, qHash(row.id));
}

void TaskRowMirror::Rows::addLink(qint64 rowId, const QString& taskId, const QString& labelId, size_t idHash)
{
    // The link's ids share the text the mirror holds already: its task's, one per label.
    Link link{taskId, &*labelIds.insert(labelId).first, idHash};
    if (const auto task = byId.find(link.taskId); task != byId.end())
        link.taskId = task->id();
    const LabelLinks* held = linkCounts.value(link.taskId, nullptr);
    LabelLinks labels = held ? *held : LabelLinks();
    labels.add(link.labelId);
    setLabelsOf(link.taskId, std::move(labels));
    if (linkRowByIdHash.contains(link.idHash))
        moreLinkRowsByIdHash.emplace(link.idHash, rowId);
    else
        linkRowByIdHash.insert(link.idHash, rowId);
    links.insert(rowId, std::move(link));
}

void TaskRowMirror::Rows::removeLink(qint64 rowId)
{
    const auto link = links.find(rowId);
    if (link == links.end())
        return;
    if (const LabelLinks* held = linkCounts.value(link->taskId, nullptr)) {
        LabelLinks labels = *held;
        labels.remove(link->labelId);
        setLabelsOf(link->taskId, std::move(labels));
    }
    const auto [from, to] = moreLinkRowsByIdHash.equal_range(link->idHash);
    if (const auto first = linkRowByIdHash.find(link->idHash); first != linkRowByIdHash.end() && *first == rowId) {
        // A later link of the same hash, if any, takes its place.
        if (from != to) {
            *first = from->second;
            moreLinkRowsByIdHash.erase(from);
        } else {
            linkRowByIdHash.erase(first);
        }
    } else {
        const auto held = std::find_if(from, to, [rowId](const auto& entry) { return entry.second == rowId; });
        if (held != to)
            moreLinkRowsByIdHash.erase(held);
    }
    links.erase(link);
}

void TaskRowMirror::Rows::setLabelsOf(const QString& taskId, LabelLinks labels)
{
    const LabelLinks* shared = nullptr;
    if (!labels.isEmpty()) {
        const auto set = labelSets.try_emplace(std::move(labels), 0).first;
        ++set->second;
        shared = &set->first;
    }
    const auto entry = linkCounts.find(taskId);
    if (entry != linkCounts.end()) {
        const auto old = labelSets.find(**entry);
        if (--old->second == 0)
            labelSets.erase(old);
        if (shared)
            *entry = shared;
        else
            linkCounts.erase(entry);
    } else if (shared) {
        linkCounts.insert(taskId, shared);
    }
    if (const auto task = byId.find(taskId); task != byId.end())
        heldRow(*task).setLabels(shared);
}

void TaskRowMirror::Rows::attachLabels(const MirroredTask& row) const
{
    heldRow(row).setLabels(linkCounts.value(row.id(), nullptr));
}

size_t TaskRowMirror::LabelSetHash::operator()(const LabelLinks& links) const noexcept
{
    size_t seed = 0;
    for (const auto& [labelId, count] : links)
        seed = qHashMulti(seed, *labelId, count);
    return seed;
}

QVarLengthArray<qint64, 2> TaskRowMirror::Rows::linkRowsWithIdHash(size_t idHash) const
{
    QVarLengthArray<qint64, 2> rowIds;
    if (const auto first = linkRowByIdHash.constFind(idHash); first != linkRowByIdHash.cend())
        rowIds.append(*first);
    const auto [from, to] = moreLinkRowsByIdHash.equal_range(idHash);
    for (auto held = from; held != to; ++held)
        rowIds.append(held->second);
    return rowIds;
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
        return everythingChanged();
    // One commit behind (the usual case): its changes as they are, shared, not copied.
    if (from + 1 == m_generation)
        return m_history.back().second;
    Changes changes;
    changes.placesKept = true;
    for (auto entry = m_history.crbegin(); entry != m_history.crend() && entry->first > from; ++entry) {
        if (entry->second.everything)
            return everythingChanged();
        changes.taskIds.unite(entry->second.taskIds);
        changes.linkTaskIds.unite(entry->second.linkTaskIds);
        changes.placesKept = changes.placesKept && entry->second.placesKept;
    }
    return changes;
}

} // namespace korvane
