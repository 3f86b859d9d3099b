#pragma once

#include "database/daos/mirrored_task.h"
#include "database/daos/mirrored_task_set.h"
#include "database/daos/project_task_rows.h"
#include "database/daos/shared_task_texts.h"
#include "database/daos/side_reader.h"
#include "database/daos/task_label_links.h"
#include "database/sync/file_row_log.h"
#include "database/sync/row_change_log.h"
#include "database/sync/worker_row_read_back.h"
#include "database/tables/task_labels_table.h"
#include "database/tables/tasks_table.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

class KorvaneDatabase;
class Connection;
class Statement;

// Every stored task (deleted and archived ones included) and every task-label link,
// kept in memory. After a commit of this connection it re-reads only the rows the
// commit touched (by rowid); after writes of other connections and failed catch-ups
// it re-reads the rows the file's row log names since its last look, unless that log
// cannot tell (too many rows, or entries gone): then it reads everything again on a
// thread of its own (a file's rows; those of a database in
// memory are read on the spot), which also compares what it read with what was held
// when it began: this thread then takes only the rows that differ, so that the lists
// learn which tasks changed and the cost here is theirs. Commits touching very many
// rows are read in full on the spot. The task lists of the data access
// object are filters over it, so a write costs a few row reads instead of a re-run
// of every open list.
class TaskRowMirror : public QObject
{
    Q_OBJECT

public:
    // What changed since a generation: the ids of the tasks whose row or labels
    // changed, or everything.
    struct Changes
    {
        bool everything = false;
        QSet<QString> taskIds;
        // Of those, the tasks whose label links may have changed: any other changed
        // task is linked to the labels it was linked to before.
        QSet<QString> linkTaskIds;
        // No row came, went or changed its place in the open-task order: each changed
        // row kept its order key.
        bool placesKept = false;
    };

    explicit TaskRowMirror(KorvaneDatabase& database);
    ~TaskRowMirror() override;

    // Starts the first read of every row on a connection of its own, off this
    // thread, so that a window can be built meanwhile. Only for a database in a
    // file, and only before anything was read; otherwise the first catchUp() reads.
    // `beforeReading` runs on the reading thread first, for this read and for each
    // read of every row again later; `beforeComparing` runs there once a read again
    // is in, before it is compared with the rows held (tests hold the reads with them).
    void loadInBackground(std::function<void()> beforeReading = {}, std::function<void()> beforeComparing = {});
    // The background read is still running: catchUp() would wait for it. `loaded`
    // says when it is done.
    bool isLoading() const;
    // Background reads begun in this process whose rows have not been handed over yet;
    // tools that picture a window wait for none to be left.
    static int backgroundReadsRunning();

    // Reads what was committed since the last call (taking over the background
    // read, waiting for it if need be, and a read of every row again once it is in).
    // Throws DatabaseError; after a failure every row is read again.
    void catchUp();
    // Every row is being read again on another thread (after a write from elsewhere):
    // until it is in, the rows held may miss what that write changed. Watched values
    // over the tables run again once it is in.
    bool isRereading() const { return m_reread.has_value(); }

    // Every task in the open-task order.
    const std::vector<const MirroredTask*>& ordered() const { return m_rows.ordered; }
    const MirroredTask* find(const QString& taskId) const;
    // Every task of the project in the open-task order, found without a pass over
    // the others.
    const std::vector<const MirroredTask*>& projectRows(const QString& projectId) const { return m_rows.byProject.of(projectId); }
    // How many links join the task to the label (the list by label shows a task
    // once per link, as the join does).
    int linkCount(const QString& taskId, const QString& labelId) const;
    // The ids of the task's labels, one entry per link.
    QStringList labelIdsOf(const QString& taskId) const;
    // Moves on whenever the rows in memory may have been replaced without each being
    // named as changed (a full read, a failed catch-up): whoever keeps pointers to
    // rows finds them again then.
    qint64 rowsReplaced() const { return m_rowsReplaced; }
    // One of a task's labels with the number of links joining them, and all of a task's.
    using LabelLink = TaskLabelLink;
    using LabelLinks = TaskLabelLinks;
    // Null for a task without a link.
    const LabelLinks* labelLinksOf(const QString& taskId) const;
    qsizetype labelledTaskCount() const { return m_rows.linkCounts.size(); }
    // Every task with at least one link, with its labels.
    void forEachLabelledTask(const std::function<void(const QString& taskId, const LabelLinks& labels)>& visit) const;

    qint64 generation() const { return m_generation; }
    // Moves on with every commit known to touch the tasks or their labels.
    qint64 changePosition() const;
    // While the background read runs: `read` runs on another thread with a
    // read-only connection of its own (lists answer with their queries meanwhile).
    // Reads still queued when the rows are in are dropped. A quick read (a count from
    // an index) goes before the queued reads of rows. The answers of reads made again
    // after a write (`afterWrite`) are handed over together, once all of them begun
    // at the same point are in: a count never lags the list it counts.
    void readAside(QObject* receiver, SideReader::Read read, bool quick = false, bool afterWrite = false);
    // What changed after `generation` (a value of generation()); moves it on.
    Changes changesSince(qint64& generation) const;

Q_SIGNALS:
    // The background read is done; catchUp() now takes it over without waiting.
    void loaded();

private:
    // A link as read: its own id is only needed to know it again.
    struct LinkRow
    {
        QString taskId;
        QString labelId;
        QString id;
    };
    // A link as held: its id kept as a hash of it, which names it (a rare second link
    // of the same hash is told apart by reading its row), its label as the rows' one
    // copy of the label's id.
    struct Link
    {
        QString taskId;
        const QString* labelId = nullptr;
        size_t idHash = 0;
    };
    // A link taken from one table of rows into another.
    struct LinkRead
    {
        QString taskId;
        QString labelId;
        size_t idHash = 0;
    };

    struct LabelSetHash
    {
        size_t operator()(const LabelLinks& links) const noexcept;
    };

    static bool sameLink(const Link& a, const Link& b)
    {
        // Label ids compare as texts: links of another table point at its own copies.
        return a.idHash == b.idHash && a.taskId == b.taskId && *a.labelId == *b.labelId;
    }

    // The rows themselves, apart from where they were read, so that a whole read
    // can be made elsewhere and moved in.
    struct Rows
    {
        // Each row in a node of its own: its place holds while others come and go.
        MirroredTaskSet byId;
        // Each row by its rowid: the row itself (its node's place holds while it is
        // held), 8 bytes where a copy of its id took 24.
        QHash<qint64, const MirroredTask*> taskByRow;
        std::vector<const MirroredTask*> ordered;
        // The same rows by project, kept with the order.
        ProjectTaskRows byProject;
        // One copy of each repeated text the rows hold (project, section, user ids,
        // currencies, recurrence rules), shared by all of them.
        SharedTaskTexts texts;

        QHash<qint64, Link> links;
        // The hash of a link's id → its rowid. Two links' ids rarely share a hash: the
        // rowids of the later ones wait in a table of their own.
        QHash<size_t, qint64> linkRowByIdHash;
        std::unordered_multimap<size_t, qint64> moreLinkRowsByIdHash;
        // task id (the row's own text) → (label id, number of links) for each of its
        // labels, as one of labelSets. A held row keeps the same set (its labels()).
        QHash<QString, const LabelLinks*> linkCounts;
        // One copy of each set of label links some task has, with how many tasks have
        // it: tasks with the same labels share one, and a set goes with its last task.
        // A node each, so that the pointers to a set hold.
        std::unordered_map<LabelLinks, qsizetype, LabelSetHash> labelSets;
        // One copy of each label id the links name, shared by all of them; a node each,
        // so that a link's pointer holds. Labels are few: kept when the links are read
        // again, so that the counts held meanwhile still point at them.
        std::unordered_set<QString> labelIds;

        Rows() = default;
        // Moved only: the links point at the label ids these rows keep.
        Rows(Rows&&) = default;
        Rows& operator=(Rows&&) = default;

        void clearTasks();
        void clearLinks();
        // The rowids of the links held whose id has the hash.
        QVarLengthArray<qint64, 2> linkRowsWithIdHash(size_t idHash) const;
        void addLoadedTask(MirroredTask task);
        void sortLoadedTasks();
        void addLink(qint64 rowId, const LinkRow& link);
        void addLink(qint64 rowId, const QString& taskId, const QString& labelId, size_t idHash);
        void removeLink(qint64 rowId);
        // Gives the task (its id the row's own text where held) the set of these labels
        // in place of the one it had: its entry and its row, nothing else.
        void setLabelsOf(const QString& taskId, LabelLinks labels);
        // Gives a row just put in the set of labels its task has.
        void attachLabels(const MirroredTask& row) const;
    };

    // What the rows held when a read of every row again began, for the reading thread
    // to compare with: the order as it stood (its rows are neither changed nor freed
    // until the read is taken in) and the links (a copy shared until this thread
    // writes to its own).
    struct HeldRows
    {
        std::vector<const MirroredTask*> ordered;
        QHash<qint64, Link> links;
    };
    // What a read of every row again found different from the rows held when it began.
    struct RowsReadAgain
    {
        // Tasks read whose row differs or was not held, with their rowids.
        std::vector<std::pair<TaskEntry, qint64>> tasksRead;
        // Tasks held that were not read.
        std::vector<QString> tasksGone;
        // Links read that differ from the one held at their rowid, or new.
        // Each with its own copy of its label id, as the table read is gone by then.
        std::vector<std::pair<qint64, LinkRead>> linksRead;
        // Rowids of links held that were not read.
        std::vector<qint64> linksGone;
        // Where the file's row log stood when the rows were read.
        std::optional<FileRowLog::Position> logged;
    };
    using TaskNode = MirroredTaskSet::node_type;

    // What the first read needs, copied so that another thread can use it.
    struct ReadPlan
    {
        QString tasksSql;
        QString linksSql;
        int rowIdColumn = 0;
        TasksTable table;
        // The physical tables whose writes the file's row log must hold.
        QStringList loggedTables;
    };

    void onBackgroundReadDone();
    // Begins reading every row again on a thread of its own, unless it is already
    // under way; false for a database no other connection can open (in memory).
    bool startReread();
    void onRereadDone();
    // Takes in the read of every row again once it is in, adding the ids of the tasks
    // whose row or links differ from the ones held, and moves the cursors back to
    // where it began: the commits since are applied again on top of it.
    void takeOverReread(QSet<QString>& changed);
    static RowsReadAgain compareWithHeld(const Rows& fresh, const HeldRows& held);
    void takeRowsReadAgain(RowsReadAgain found, QSet<QString>& changed);
    // Runs an answer of readAside(), or holds it until its fellows are in.
    void handOver(std::optional<qint64> together, const QPointer<QObject>& receiver, std::function<void()> answer);
    ReadPlan readPlan() const;
    // None for a row that cannot be read (it is skipped with a warning).
    static std::optional<TaskEntry> readTask(const Statement& statement, const TasksTable& table);
    static void readLinkRow(const Statement& statement, Rows& rows);
    static Rows readEverything(const QString& file, const ReadPlan& plan, qint64 lastRowId,
                               std::optional<FileRowLog::Position>& logged);
    // Where the file's row log stands now, read before the rows it stands for.
    std::optional<FileRowLog::Position> fileLogPosition();
    // Replaces "everything" with the rows the file's row log names since the last
    // look, when it can tell.
    void takeRowsFromFileLog(RowChangeLog::Changes& tasks, RowChangeLog::Changes& links);
    // Rows named by the file's row log read here; more are read on a thread of their own.
    static constexpr int kRowsFromFileLogAtMost = 512;
    bool takeOverBackgroundRead();
    void loadTasks();
    void loadLinks();
    // Read everything again, adding the ids of the tasks whose row or links differ
    // from the ones held before.
    void reloadTasks(QSet<QString>& changed);
    void reloadLinks(QSet<QString>& changed);
    using TaskRowsRead = std::vector<std::pair<TaskEntry, qint64>>;
    // The stored tasks at the rowids, with their rowids; a rowid without a row (or
    // with an unreadable one) is left out.
    static TaskRowsRead readTaskRows(Connection& connection, const ReadPlan& plan, const QSet<qint64>& rowIds);
    // Rows a sync worker read back after writing them, as they are stored now, and
    // every rowid they answer for (one without a row is not stored).
    struct HandedOverTasks
    {
        TaskRowsRead rows;
        QSet<qint64> rowIds;
    };
    // Has workers read back the task rows they write, for handedOver().
    void askForReadBack();
    // Of the rows workers read back, those nobody wrote since: the file's row log
    // names no write to their rowid after the read, and their task is not held at
    // another rowid that this connection learnt of since.
    HandedOverTasks handedOver(QList<ReadBackRows> readBacks);
    // False when the rows cannot be applied one by one (read everything instead).
    // Rows handed over are taken as they are, the others read here.
    bool applyTaskRows(const QSet<qint64>& rowIds, HandedOverTasks handedOver, QSet<QString>& changed);
    class OrderedPlacement;
    // Puts a task read in the rows, in place of the one held at its rowid or of its id.
    void placeTaskRead(OrderedPlacement& placement, MirroredTask task, QSet<QString>& changed);
    // The row held for a task read at `rowId`: the one at that rowid if it is the
    // task's, else the one by its id.
    const MirroredTask* findRead(const QString& taskId, qint64 rowId) const;
    void applyLinkRows(const QSet<qint64>& rowIds, QSet<QString>& changed);
    // The rowids among `rowIds` whose rows are still stored.
    QSet<qint64> storedLinkRows(const QSet<qint64>& rowIds) const;
    // Takes tasks out of the rows and places read ones in them, keeping the order:
    // a row whose place stays where it stood, a few others one at a time, many (a
    // download) in one pass over the order at the end. While a read of every row
    // again compares with the rows, none is changed where it stands and none taken
    // out is freed: they go to `keptWhileCompared`.
    class OrderedPlacement
    {
    public:
        OrderedPlacement(Rows& rows, bool many, std::vector<TaskNode>* keptWhileCompared);
        ~OrderedPlacement();
        void place(MirroredTask task);
        // A task read again whose place in the order stays: `known`, the row held by
        // its id, takes its fields where it stands. False (nothing done) when its place
        // changed.
        bool replaceInPlace(const MirroredTask& known, MirroredTask& task);
        void remove(const QString& taskId);
        void finish();
        // A row was placed or taken out (not only changed where it stands).
        bool moved() const { return m_moved; }

    private:
        Rows& m_rows;
        bool m_many = false;
        bool m_moved = false;
        std::vector<TaskNode>* m_keptWhileCompared = nullptr;
        std::vector<const MirroredTask*> m_arriving;
        std::vector<TaskNode> m_leaving;
        std::unordered_set<const MirroredTask*> m_leavingIds;
    };
    // Past this many rows taken out or placed, the order is mended in one pass.
    static constexpr qsizetype kFewRowsPlacedOneByOne = 16;

    void record(Changes changes);
    void recordChanged(QSet<QString> changed, QSet<QString> linksChanged, bool placesKept);
    qsizetype rowsReadOneByOneAtMost() const;
    QString physical(const QString& table) const;

    KorvaneDatabase& m_db;
    RowChangeLog& m_log;
    bool m_loaded = false;
    // Within a catch-up: every row it read again kept its place in the order.
    bool m_placesKept = true;
    qint64 m_taskCursor = 0;
    qint64 m_linkCursor = 0;
    Rows m_rows;

    // The background read and where the change log stood when it began.
    std::future<Rows> m_background;
    bool m_backgroundCounted = false;
    // Two, taking reads in turn: the first lists' queries do not all wait behind
    // the longest one.
    std::array<std::unique_ptr<SideReader>, 2> m_sideReaders;
    size_t m_nextSideReader = 0;
    // Answers of reads made again after a write, held by the point they began at.
    struct HeldAnswers
    {
        int pending = 0;
        std::vector<std::function<void()>> ready;
    };
    std::map<qint64, HeldAnswers> m_heldAnswers;
    qint64 m_backgroundTaskCursor = 0;
    qint64 m_backgroundLinkCursor = 0;
    // Where the file's row log stood when the rows held were last read in full, or
    // when it was last read: the rows written after are in it. None when the file
    // keeps no such log for these tables.
    std::optional<FileRowLog::Position> m_fileLogged;
    std::optional<FileRowLog::Position> m_backgroundFileLogged;

    // The read of every row again under way (with its comparison), where the change
    // log stood when it began, and the rows taken out meanwhile, which it may still
    // be comparing with.
    struct Reread
    {
        std::future<RowsReadAgain> found;
        // Tells this thread once the result is in, then frees what it read.
        std::thread reader;
        qint64 taskCursor = 0;
        qint64 linkCursor = 0;
        std::vector<TaskNode> keptWhileCompared;
        // The watched values were told it is in (its notice came before a catch-up
        // took it in).
        bool announced = false;
    };
    std::optional<Reread> m_reread;
    // The thread of the read taken in last, perhaps still freeing what it read.
    std::thread m_lastReader;
    std::function<void()> m_beforeReading;
    std::function<void()> m_beforeComparing;

    qint64 m_generation = 0;
    qint64 m_rowsReplaced = 0;
    std::deque<std::pair<qint64, Changes>> m_history;
};

} // namespace korvane
