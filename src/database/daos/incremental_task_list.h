#pragma once

#include "database/daos/mirrored_live_value.h"
#include "database/daos/task_list_change.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

// A watched list of tasks in the open-task order, kept from the in-memory copy of
// the task rows: after a write only the changed tasks are tested again and moved in
// place, instead of the whole query running again. It says `changed` only when its
// rows did change. While the rows are first read into memory (off the UI thread) a
// list given a query answers with it (also run off the UI thread), and changes over
// to the rows in memory once they are in. Each `changed` says what it did row by row
// (lastChange()), so that a list that follows it can make the same edit.
class IncrementalTaskList : public MirroredLiveValue<QList<TaskEntry>>, public TaskListChangeSource
{
public:
    // How many times the task shows in the list: 0 (not listed), usually 1.
    using Copies = std::function<int(const MirroredTask&, const TaskRowMirror&)>;

    // Without `firstRead` the list stays loading until the rows are in memory.
    IncrementalTaskList(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Copies copies, FirstRead firstRead = {});

    const TaskListChange& lastChange() const override { return m_lastChange; }

    // Of the changed tasks, the only ones that may have been listed or may be listed
    // now, found without a look at each of them in the list (a label's list: those
    // linked to its label and those whose links changed). Every changed task unless told.
    using Concerned = std::function<QSet<QString>(const TaskRowMirror::Changes& changes)>;
    void lookOnlyAt(Concerned concerned) { m_concerned = std::move(concerned); }

    // The rows in memory that may be listed, in the open-task order (every row unless
    // told): a list of one project's tasks builds from that project's rows alone.
    using Candidates = std::function<const std::vector<const MirroredTask*>&(const TaskRowMirror&)>;
    void pickFrom(Candidates candidates) { m_candidates = std::move(candidates); }

    // A first build over more rows in memory than this goes over them this many a turn
    // (the list stays loading until it is through), so that no turn of the window makes
    // a long list in one go; a write meanwhile starts the build again.
    void buildInStretches(qsizetype rowsPerTurn) { m_rowsPerTurn = rowsPerTurn; }

protected:
    void run() override;
    void answerFirst(QList<TaskEntry> answer) override;

private:
    void rebuild();
    // Publishes a list built from the rows in memory; one equal to the query's answer
    // held takes its place.
    void publishBuilt(QList<TaskEntry> tasks);
    // The next stretch of a first build in stretches, then the next turn's.
    void buildStretch(int serial);
    using ListedIt = std::vector<const MirroredTask*>::const_iterator;
    // Adds to `listed` the rows in memory [from, from + count) the list holds, once per copy.
    void pickListed(size_t count, size_t from, std::vector<const MirroredTask*>& listed) const;
    // Empties the list and its keys, with room for `count` rows.
    void startCopies(QList<TaskEntry>& tasks, size_t count);
    // Appends the picked rows to the list and its keys.
    void copyListed(ListedIt from, ListedIt to, QList<TaskEntry>& tasks);
    void update(const TaskRowMirror::Changes& changes);
    // Takes the task out of the list and places it again by its row.
    void move(QList<TaskEntry>& tasks, const QString& id);
    // Many tasks that come, go or move (a download): merged in one pass.
    void mergeChanges(QList<TaskEntry> tasks, const std::vector<QString>& taskIds);
    // Edits the task's rows in place; false when it is not listed, or listed a
    // different number of times, or its place changed.
    bool changeInPlace(QList<TaskEntry>& tasks, const MirroredTask& task, int copies, qsizetype at, qsizetype count);

    using OrderIt = std::vector<TaskOrderKey>::iterator;
    // The rows of the task in m_order: an empty run at the end when it is not listed.
    std::pair<OrderIt, OrderIt> listedRows(const QString& id);

    const std::vector<const MirroredTask*>& candidates() const;

    Copies m_copies;
    Concerned m_concerned;
    Candidates m_candidates;
    // The order key of each listed row, parallel to the list, to find its place.
    std::vector<TaskOrderKey> m_order;
    QHash<QString, TaskOrderKey> m_members;
    TaskListChange m_lastChange;
    // The value held is the query's answer, read while the rows loaded.
    bool m_holdsFirstRead = false;
    qsizetype m_rowsPerTurn = 0; // 0: built in one go
    // A first build tests every row in memory, keeping the listed ones, then copies
    // those into the list, sized for them once.
    struct Building
    {
        std::vector<const MirroredTask*> listed; // once per copy
        size_t nextRow = 0;                      // the next row in memory to test
        size_t copied = 0;                       // of `listed`, copied into `tasks`
        bool sized = false;                      // `tasks` and the keys have their room
        QList<TaskEntry> tasks;
        qint64 generation = 0; // the rows' generation it was begun at

        bool isDone(size_t rows) const { return nextRow >= rows && copied >= listed.size(); }
    };
    // The first build in stretches, while it is under way.
    std::optional<Building> m_building;
    int m_buildSerial = 0;
};

} // namespace korvane
