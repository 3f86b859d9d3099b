#pragma once

#include "database/daos/task_list_change.h"
#include "database/tables/tasks_table.h"
#include "features/tasks/application/visible_task_index.h"
#include "shared/providers/live_value.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class NextTurnCall;

// The visible tasks that pass a test, in the open-task order, kept current from the
// index: after a write only the changed tasks are tested again and moved in place,
// and lastChange() says which rows came, went, moved or changed.
class IndexedTaskList : public LiveValue<QList<TaskEntry>>, public TaskListChangeSource
{
public:
    // Prepares a test for one pass over the index (reads the user, today, …) and
    // returns it.
    using Test = std::function<bool(const IndexedTask&)>;
    using PrepareTest = std::function<Test(const VisibleTaskIndex&)>;
    // The only tasks that can pass the test, in the open-task order, found faster than
    // by testing every task (search finds its text in the index's one text).
    using Narrow = std::function<std::vector<const IndexedTask*>(VisibleTaskIndex&)>;

    // How the first build goes over its candidates. In stretches, past
    // kCandidatesTestedAtOnce of them, it tests kCandidatesPerStep at a time while the
    // turn has time left (TurnBudget); the list stays loading until it is through,
    // and says `changed` when it begins, or begins again after a write, so that
    // whoever shows the first tasks found takes them from it (tasksIn()).
    enum class FirstBuild
    {
        AtOnce,
        InStretches,
    };
    static constexpr size_t kCandidatesTestedAtOnce = 1000;
    static constexpr size_t kCandidatesPerStep = 500;

    IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare, Narrow narrow = {},
                    FirstBuild firstBuild = FirstBuild::AtOnce);

    const TaskListChange& lastChange() const override { return m_lastChange; }

    // A first build in stretches is under way.
    bool isBuilding() const { return m_building.has_value(); }
    // Tasks [from, from + count) of the list, fewer at its end. While it is built they
    // are found now as far as asked for; none while it is loading otherwise.
    QList<TaskEntry> tasksIn(qsizetype from, qsizetype count);

private:
    // A first build in stretches: the candidates it goes over, those tested so far
    // and the tasks that passed.
    struct Building
    {
        Test test;
        std::vector<const IndexedTask*> candidates;
        size_t next = 0;
        QList<TaskEntry> tasks;
        // The rows the candidates point at; a write moves it on, and the build begins again.
        VisibleTaskIndex::RowsStamp rows;
    };

    void onIndexChanged(const QSet<QString>& taskIds, bool everything);
    void rebuild();
    // Tests candidates [from, end) and lists those that pass, stopping once `tasks`
    // holds `enough`; answers where it stopped.
    size_t listPassing(const std::vector<const IndexedTask*>& candidates, size_t from, size_t end, const Test& test,
                       QList<TaskEntry>& tasks, qsizetype enough);
    // The next stretch of the build in stretches, and the list once it is through.
    void buildStretch();
    // A list built whole: told at once, its look-up by id made after it.
    void setWholeList(QList<TaskEntry> tasks);
    void update(const VisibleTaskIndex::ChangedEntries& entries, const Test& test);
    // Edits the listed task's row at `at`; false when its place changed.
    bool changeInPlace(QList<TaskEntry>& tasks, const IndexedTask& task, qsizetype at);
    // Takes the task out of the list and places it again if it passes.
    void move(QList<TaskEntry>& tasks, const QString& id, const Test& test);
    // Many tasks that come, go or move (a download): merged in one pass.
    void mergeChanges(QList<TaskEntry> tasks, const std::vector<QString>& taskIds, const Test& test);
    qsizetype positionOf(const TaskOrderKey& order) const;
    // The listed tasks' order keys by id. A rebuild leaves them to be made a stretch
    // per turn after it (a new query answers sooner, and the first change finds them
    // made instead of making them all in its turn); a change that comes first makes
    // the rest at once.
    QHash<QString, TaskOrderKey>& members();
    void addMembers(int rebuild);

    std::shared_ptr<VisibleTaskIndex> m_index;
    PrepareTest m_prepare;
    Narrow m_narrow;
    // The order key of each listed task, parallel to the list, to find its place.
    std::vector<TaskOrderKey> m_order;
    QHash<QString, TaskOrderKey> m_members;
    bool m_membersMade = true;
    size_t m_nextMember = 0;
    int m_rebuilds = 0;
    TaskListChange m_lastChange;
    bool m_buildsInStretches = false;
    std::optional<Building> m_building;
    NextTurnCall* m_buildCall;
};

} // namespace korvane
