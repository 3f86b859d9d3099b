#pragma once

#include "database/daos/task_index_reader.h"
#include "database/daos/task_row_mirror.h"
#include "database/live_query.h"

#include <QObject>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class KorvaneDatabase;
class TaskCalendarDay;

// A visible task as the lists over all tasks look at it: its row in the shared
// in-memory copy of the tasks, and where its lower-cased title and note sit in the
// index's one text of them all (VisibleTaskIndex::lowerTitleOf). The texts they were
// made from are the row's: a row changed is told from its lower forms.
struct IndexedTask
{
    const MirroredTask* row = nullptr;
    QString id; // shared with the row, and read without it (it may be gone)
    qsizetype textAt = -1;
    qint32 titleLength = 0;
    qint32 noteLength = 0;

    TaskEntry task() const { return row->entry(); }
    const TaskOrderKey& order() const { return row->order; }
};

// Every task that is neither deleted nor archived, in the open-task order, with its
// label names and its project's name. It is a view of the shared in-memory copy of
// the task rows: it holds no task of its own, follows the rows the copy changed, and
// never reads the tasks again. While the copy is first read (off the window's
// thread) it waits for it without blocking; a first load of many rows lower-cases
// their texts on a pool thread, and the index is ready when they are in.
class VisibleTaskIndex : public QObject
{
    Q_OBJECT

public:
    // Up to this many rows are taken in at once on the window's thread: a pool
    // thread would take longer to start.
    static constexpr size_t kRowsLoadedAtOnce = 2000;

    explicit VisibleTaskIndex(KorvaneDatabase& database, TaskCalendarDay* calendarDay = nullptr);
    ~VisibleTaskIndex() override;

    bool isReady() const;
    // The first error of the reads behind it, if any.
    std::optional<QString> error() const;

    // Both first take in what the in-memory rows changed since the last look; what
    // they answer holds until the rows are next brought up to date.
    const std::vector<const IndexedTask*>& ordered();
    const IndexedTask* find(const QString& taskId);
    // The rows in memory those answers come from: the entries, their rows and their
    // lower-cased texts hold while it stays the same (until the rows are next
    // brought up to date).
    struct RowsStamp
    {
        qint64 generation = -1;
        qint64 replaced = -1;
        bool operator==(const RowsStamp&) const = default;
    };
    RowsStamp rowsStamp() const { return {m_mirror->generation(), m_mirror->rowsReplaced()}; }

    // The lower-cased texts, valid until the rows are next brought up to date.
    QStringView lowerTitleOf(const IndexedTask& task) const;
    QStringView lowerNoteOf(const IndexedTask& task) const;
    // The tasks whose lower-cased title or note holds `lowerNeedle`, in the open-task
    // order: one pass over the text of them all instead of a look at every task.
    std::vector<const IndexedTask*> withText(const QString& lowerNeedle);

    // While a first load of many rows is under way: up to `count` visible rows, in the
    // open-task order, whose lower-cased title or note holds `lowerNeedle` (any row when
    // it is empty) and that pass `test`, looked for in the rows in memory, the first
    // kRowsLookedAtWhileLoading of them at most. None while the rows are still read or
    // once the index is ready.
    static constexpr size_t kRowsLookedAtWhileLoading = 20'000;
    std::vector<const MirroredTask*> firstRowsWhileLoading(const QString& lowerNeedle, size_t count,
                                                           const std::function<bool(const MirroredTask&)>& test) const;

    // While a `changed` naming tasks is told: each of them with its entry (null when
    // it is no longer visible), looked up once for every list that follows the index.
    using ChangedEntries = std::vector<std::pair<QString, const IndexedTask*>>;
    const ChangedEntries& changedEntries() const { return m_told; }

    QStringList labelNamesOf(const QString& taskId) const;
    std::optional<QString> projectNameOf(const std::optional<QString>& projectId) const;

Q_SIGNALS:
    // `taskIds` changed (added, edited or gone); `everything` when any task may have
    // (everything was read again, labels, projects, the day or the user changed).
    void changed(const QSet<QString>& taskIds, bool everything);

private:
    class Follower;
    struct FirstLoad;

    void onCommitted();
    // Loads the entries from the rows in memory, on a pool thread when they are many.
    void loadFirst();
    void loadInBackground();
    // Takes the next stretch of rows for the first load (their texts shared, a
    // turn at a time), and once all are taken lower-cases them on a pool thread.
    void takeRowsForFirstLoad();
    void takeFirstLoad(FirstLoad& load);
    // Brings the entries to the rows in memory; the changed ids wait in m_pending.
    void follow();
    void loadFromRows();
    void linkAll();
    // `placesKept`: the rows say that none came, went or changed its place.
    void linkChanged(const QSet<QString>& taskIds, bool placesKept);
    // Takes in many changed tasks that all keep their place in the order, each where
    // it stands. False when one comes, goes or moves: the changed entries then point
    // at their new rows, and the rest is left to the pass over the order.
    bool linkChangedInPlace(const QSet<QString>& taskIds, bool placesKept);
    // Points the entry at the row, writing its lower-cased texts again if they changed.
    void pointAt(IndexedTask& entry, const MirroredTask& row);
    IndexedTask& newEntry();
    // The entries by id, made a stretch per turn after a load rather than during it
    // (the first search needs only the order and the text); a look that comes first
    // makes the rest at once.
    QHash<QString, IndexedTask*>& byId();
    void makeByIdLater();
    void addToById(int load);
    void addToByIdUpTo(size_t end);
    void dropEntry(IndexedTask& entry);
    void writeText(IndexedTask& entry, const QString& title, const QString& note);
    void forgetText(IndexedTask& entry);
    void compactText();
    std::vector<const IndexedTask*> scanText(const QString& lowerNeedle) const;
    void emitEverything();
    void tellChanged(const QSet<QString>& taskIds);

    KorvaneDatabase& m_db;
    TaskIndexReader m_reader;
    std::shared_ptr<TaskRowMirror> m_mirror;
    std::shared_ptr<Follower> m_follower;
    std::shared_ptr<LiveQuery<QHash<QString, QString>>> m_labels;
    std::shared_ptr<LiveQuery<QHash<QString, QString>>> m_projects;
    std::optional<QString> m_rowsError;
    bool m_waitingForRows = false;
    bool m_loadingInBackground = false;
    std::shared_ptr<FirstLoad> m_firstLoad;

    bool m_tasksLoaded = false;
    qint64 m_generation = -1;
    qint64 m_rowsReplaced = -1;
    // The entries stay where they are (a deque grows at its end); gone ones are reused.
    std::deque<IndexedTask> m_entries;
    std::vector<IndexedTask*> m_freeEntries;
    QHash<QString, IndexedTask*> m_byId;
    bool m_byIdMade = true;
    size_t m_nextById = 0;
    int m_loads = 0;
    std::vector<const IndexedTask*> m_ordered;
    // Every entry's lower-cased title and note, each ended by a NUL, in the order
    // they were written, with who wrote each stretch (null once rewritten elsewhere;
    // its characters are then NULs, matching nothing).
    QString m_text;
    std::vector<std::pair<qsizetype, IndexedTask*>> m_textOwners;
    qsizetype m_staleChars = 0;
    struct TextFound
    {
        QString needle;
        std::vector<const IndexedTask*> tasks;
    };
    std::deque<TextFound> m_recentlyFound;
    QSet<QString> m_pending;
    ChangedEntries m_told;
    bool m_pendingEverything = false;
};

} // namespace korvane
