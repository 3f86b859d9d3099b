#include "database/daos/incremental_task_list.h"

#include "database/daos/ordered_task_merge.h"
#include "database/daos/texts_made_here.h"
#include "shared/util/turn_budget.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>

namespace korvane {

namespace {

// Past this many tasks that come, go or move (a download) they are merged into the
// list in one pass instead of each shifting the rest of it.
constexpr qsizetype kFewChangedTasks = 16;
// Rows in memory a first build tests, or listed rows it copies, between two looks at
// the turn's time.
constexpr size_t kRowsPerStep = 500;

} // namespace

IncrementalTaskList::IncrementalTaskList(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Copies copies,
                                         FirstRead firstRead)
    : MirroredLiveValue<QList<TaskEntry>>(std::move(tables), std::move(mirror), std::move(firstRead))
    , m_copies(std::move(copies))
{
}

void IncrementalTaskList::run()
{
    // The rows are still being read elsewhere: the list answers with its query (or
    // stays loading) rather than wait for them, and runs again once they are in.
    m_lastChange = TaskListChange::whole();
    if (waitForRows() || !catchUp())
        return;
    const bool fresh = m_generation < 0 || !value().hasData();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    // A first build under way goes on unless rows changed; then it begins again.
    if (m_building && !changes.everything && changes.taskIds.isEmpty())
        return;
    if (fresh || changes.everything)
        rebuild();
    else if (!changes.taskIds.isEmpty())
        update(changes);
}

void IncrementalTaskList::answerFirst(QList<TaskEntry> answer)
{
    // Rows made from the answer keep its texts for as long as they live (the list made
    // from the rows in memory replaces an equal answer without a word).
    makeTextsHere(answer);
    m_lastChange = TaskListChange::whole();
    m_holdsFirstRead = true;
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(answer)));
    Q_EMIT changed();
}

void IncrementalTaskList::publishBuilt(QList<TaskEntry> tasks)
{
    m_lastChange = TaskListChange::whole();
    if (std::exchange(m_holdsFirstRead, false) && value().hasData() && value().value() == tasks) {
        // The query's answer has texts of its own beside the rows' (thousands of
        // overdue tasks at start); this list shares the rows' texts. The watchers take
        // it over (an equal list is adopted without a word) and nothing shown changes.
        m_lastChange = TaskListChange::equalList();
        setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
        Q_EMIT changed();
        return;
    }
    publish(std::move(tasks));
}

void IncrementalTaskList::rebuild()
{
    const bool stretched = m_rowsPerTurn > 0 && (m_building || !value().hasData())
        && qsizetype(candidates().size()) > m_rowsPerTurn;
    if (stretched) {
        // Begun again from the current rows: those met so far may have changed.
        m_building = Building{};
        m_building->generation = m_mirror->generation();
        m_order.clear();
        m_members.clear();
        buildStretch(++m_buildSerial);
        return;
    }
    m_building.reset();
    ++m_buildSerial;
    // The listed rows are picked first, so that the list and its keys are sized once.
    std::vector<const MirroredTask*> listed;
    pickListed(candidates().size(), 0, listed);
    QList<TaskEntry> tasks;
    startCopies(tasks, listed.size());
    copyListed(listed.begin(), listed.end(), tasks);
    publishBuilt(std::move(tasks));
}

void IncrementalTaskList::buildStretch(int serial)
{
    if (serial != m_buildSerial || !m_building)
        return;
    if (!catchUp())
        return;
    // A write since the last stretch: the rows met so far may have changed.
    if (m_mirror->generation() != m_building->generation) {
        m_mirror->changesSince(m_generation);
        rebuild();
        return;
    }
    // At most a stretch of rows a turn (tested, then copied), and no further once the
    // turn's time is spent: other stretches (a list filling below its first screenful)
    // share the turn.
    Building& building = *m_building;
    const size_t rows = candidates().size();
    size_t left = size_t(m_rowsPerTurn);
    do {
        if (building.nextRow < rows) {
            const size_t step = std::min({left, kRowsPerStep, rows - building.nextRow});
            pickListed(step, building.nextRow, building.listed);
            building.nextRow += step;
            left -= step;
            continue;
        }
        // Every row tested: the list and its keys are sized once for what they hold,
        // so that no stretch grows them by copying what they held.
        if (!building.sized) {
            startCopies(building.tasks, building.listed.size());
            building.sized = true;
        }
        const size_t step = std::min({left, kRowsPerStep, building.listed.size() - building.copied});
        const auto from = building.listed.cbegin() + qsizetype(building.copied);
        copyListed(from, from + qsizetype(step), building.tasks);
        building.copied += step;
        left -= step;
    } while (!building.isDone(rows) && left > 0 && TurnBudget::hasTimeLeft());
    if (!building.isDone(rows)) {
        QMetaObject::invokeMethod(this, [this, serial] { buildStretch(serial); }, Qt::QueuedConnection);
        return;
    }
    QList<TaskEntry> tasks = std::move(building.tasks);
    m_building.reset();
    publishBuilt(std::move(tasks));
}

const std::vector<const MirroredTask*>& IncrementalTaskList::candidates() const
{
    return m_candidates ? m_candidates(*m_mirror) : m_mirror->ordered();
}

void IncrementalTaskList::pickListed(size_t count, size_t from, std::vector<const MirroredTask*>& listed) const
{
    const std::vector<const MirroredTask*>& rows = candidates();
    for (size_t row = from; row < from + count; ++row) {
        const MirroredTask* task = rows[row];
        for (int copy = m_copies(*task, *m_mirror); copy > 0; --copy)
            listed.push_back(task);
    }
}

void IncrementalTaskList::startCopies(QList<TaskEntry>& tasks, size_t count)
{
    tasks.clear();
    tasks.reserve(qsizetype(count));
    m_order.clear();
    m_order.reserve(count);
    m_members.clear();
    m_members.reserve(qsizetype(count));
}

void IncrementalTaskList::copyListed(ListedIt from, ListedIt to, QList<TaskEntry>& tasks)
{
    for (auto it = from; it != to; ++it) {
        const MirroredTask* task = *it;
        tasks.append(task->entry());
        m_order.push_back(task->order);
        m_members.insert(task->id(), task->order);
    }
}

bool IncrementalTaskList::changeInPlace(QList<TaskEntry>& tasks, const MirroredTask& task, int copies, qsizetype at,
                                        qsizetype count)
{
    if (copies != count)
        return false;
    // Still between its neighbours: the same place in the order.
    const bool afterPrevious = at == 0 || m_order[size_t(at - 1)] < task.order;
    const bool beforeNext = at + count == qsizetype(m_order.size()) || task.order < m_order[size_t(at + count)];
    if (!afterPrevious || !beforeNext)
        return false;
    for (qsizetype row = at; row < at + count; ++row) {
        m_order[size_t(row)] = task.order;
        TaskEntry entry = task.entry();
        if (tasks.at(row) == entry)
            continue;
        tasks[row] = entry;
        m_lastChange.rows.push_back({task.id(), row, row, std::move(entry)});
    }
    m_members.insert(task.id(), task.order);
    return true;
}

std::pair<IncrementalTaskList::OrderIt, IncrementalTaskList::OrderIt> IncrementalTaskList::listedRows(const QString& id)
{
    const auto member = m_members.constFind(id);
    if (member == m_members.cend())
        return {m_order.end(), m_order.end()};
    const auto first = std::lower_bound(m_order.begin(), m_order.end(), *member);
    return {first, std::find_if(first, m_order.end(), [&](const TaskOrderKey& key) { return key.id != id; })};
}

void IncrementalTaskList::mergeChanges(QList<TaskEntry> tasks, const std::vector<QString>& taskIds)
{
    QSet<QString> leaving; // listed tasks that go or move
    std::vector<const MirroredTask*> arriving;
    for (const QString& id : taskIds) {
        const MirroredTask* task = m_mirror->find(id);
        if (m_members.contains(id))
            leaving.insert(id);
        for (int copy = task ? m_copies(*task, *m_mirror) : 0; copy > 0; --copy)
            arriving.push_back(task);
    }
    tasks = mergeTaskRows(std::move(tasks), m_order, m_members, leaving, std::move(arriving));
    m_lastChange = TaskListChange::whole();
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    Q_EMIT changed();
}

void IncrementalTaskList::update(const TaskRowMirror::Changes& changes)
{
    const QSet<QString> taskIds = m_concerned ? m_concerned(changes) : changes.taskIds;
    // Taken out so that no second reference makes the edit copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    m_lastChange = {false, {}};
    // Rows changed where they stand cost one row each, however many; the tasks that
    // come, go or move are placed after them.
    std::vector<QString> moving;
    for (const QString& id : taskIds) {
        const auto [listed, end] = listedRows(id);
        const MirroredTask* task = m_mirror->find(id);
        const int copies = task ? m_copies(*task, *m_mirror) : 0;
        if (listed == m_order.end() ? copies > 0
                                    : !task || !changeInPlace(tasks, *task, copies, listed - m_order.begin(), end - listed))
            moving.push_back(id);
    }
    // Many (a download): merged in one pass, since each single move shifts the rest.
    if (qsizetype(moving.size()) > kFewChangedTasks) {
        mergeChanges(std::move(tasks), moving);
        return;
    }
    for (const QString& id : moving)
        move(tasks, id);
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (!m_lastChange.rows.empty())
        Q_EMIT changed();
}

void IncrementalTaskList::move(QList<TaskEntry>& tasks, const QString& id)
{
    const auto [listed, end] = listedRows(id);
    const MirroredTask* task = m_mirror->find(id);
    const int copies = task ? m_copies(*task, *m_mirror) : 0;
    std::optional<qsizetype> left;
    if (listed != m_order.end()) {
        const qsizetype at = listed - m_order.begin();
        const qsizetype count = end - listed;
        tasks.remove(at, count);
        m_order.erase(listed, end);
        m_members.remove(id);
        // A row that moves is one step from its old place to its new one.
        for (qsizetype copy = copies == 1 && count == 1 ? 1 : 0; copy < count; ++copy)
            m_lastChange.rows.push_back({id, at, std::nullopt, std::nullopt});
        if (copies == 1 && count == 1)
            left = at;
    }
    if (copies == 0)
        return;
    const qsizetype at = std::lower_bound(m_order.begin(), m_order.end(), task->order) - m_order.begin();
    for (int copy = 0; copy < copies; ++copy) {
        tasks.insert(at, task->entry());
        m_order.insert(m_order.begin() + at, task->order);
        m_lastChange.rows.push_back({id, copy == 0 ? left : std::nullopt, at, tasks.at(at)});
    }
    m_members.insert(id, task->order);
}

} // namespace korvane
