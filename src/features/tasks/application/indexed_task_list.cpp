#include "features/tasks/application/indexed_task_list.h"

#include "database/daos/ordered_task_merge.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/read_ahead.h"
#include "shared/util/stays_between_neighbours.h"
#include "shared/util/turn_budget.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

namespace korvane {

namespace {

// Up to this many tasks that come, go or move are placed one by one; more (a
// download) are merged in one pass, since each move shifts the rest of the list.
constexpr qsizetype kFewChanges = 16;
// Listed tasks added to the look-up by id between two looks at the turn's time.
constexpr size_t kMembersPerStep = 2000;

// Asks for the rows a pass over the candidates tests and copies a few tasks ahead:
// each row is a heap block of its own, and so is each of its texts.
void readRowAhead(const std::vector<const IndexedTask*>& candidates, size_t at)
{
    if (at + 2 * kReadAheadTasks < candidates.size()) {
        // The whole row is copied: every line of it.
        const char* further = reinterpret_cast<const char*>(candidates[at + 2 * kReadAheadTasks]->row);
        for (size_t line = 0; line < sizeof(MirroredTask); line += 64)
            readAhead(further + line);
    }
    if (at + kReadAheadTasks < candidates.size()) {
        const MirroredTask& ahead = *candidates[at + kReadAheadTasks]->row;
        readAheadToShare(ahead.id());
        readAheadToShare(ahead.title());
        if (ahead.note())
            readAheadToShare(*ahead.note());
    }
}

} // namespace

IndexedTaskList::IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare, Narrow narrow,
                                 FirstBuild firstBuild)
    : m_index(std::move(index))
    , m_prepare(std::move(prepare))
    , m_narrow(std::move(narrow))
    , m_buildsInStretches(firstBuild == FirstBuild::InStretches)
    , m_buildCall(new NextTurnCall([this] { buildStretch(); }, this))
{
    connect(m_index.get(), &VisibleTaskIndex::changed, this, &IndexedTaskList::onIndexChanged);
    if (m_index->isReady() || m_index->error())
        rebuild();
}

void IndexedTaskList::onIndexChanged(const QSet<QString>& taskIds, bool everything)
{
    // A build under way begins again: the tasks it met may have changed.
    if (everything || !value().hasData()) {
        rebuild();
        return;
    }
    // Each changed task is tested once; a list none of them touches says nothing.
    // The index has looked up the tasks named once for all its lists.
    update(m_index->changedEntries(), m_prepare(*m_index));
}

void IndexedTaskList::rebuild()
{
    m_lastChange = TaskListChange::whole();
    m_building.reset();
    if (const auto error = m_index->error()) {
        setValue(AsyncValue<QList<TaskEntry>>::error(*error));
        return;
    }
    if (!m_index->isReady())
        return;
    const Test test = m_prepare(*m_index);
    m_order.clear();
    m_members.clear();
    m_membersMade = false;
    m_nextMember = 0;
    ++m_rebuilds;
    std::vector<const IndexedTask*> narrowed;
    if (m_narrow)
        narrowed = m_narrow(*m_index);
    const std::vector<const IndexedTask*>& candidates = m_narrow ? narrowed : m_index->ordered();
    if (m_buildsInStretches && !value().hasData() && candidates.size() > kCandidatesTestedAtOnce) {
        // The index's order is held as it is now: the stretches check that it still holds.
        if (!m_narrow)
            narrowed = candidates;
        m_building = Building{test, std::move(narrowed), 0, {}, m_index->rowsStamp()};
        m_buildCall->request();
        Q_EMIT changed();
        return;
    }
    QList<TaskEntry> tasks;
    listPassing(candidates, 0, candidates.size(), test, tasks, std::numeric_limits<qsizetype>::max());
    setWholeList(std::move(tasks));
}

void IndexedTaskList::setWholeList(QList<TaskEntry> tasks)
{
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    // The look-up by id follows a stretch per turn, so opening a screen does not wait for it.
    const int rebuild = m_rebuilds;
    QMetaObject::invokeMethod(this, [this, rebuild] { addMembers(rebuild); }, Qt::QueuedConnection);
}

size_t IndexedTaskList::listPassing(const std::vector<const IndexedTask*>& candidates, size_t from, size_t end,
                                    const Test& test, QList<TaskEntry>& tasks, qsizetype enough)
{
    size_t at = from;
    for (; at < end && tasks.size() < enough; ++at) {
        readRowAhead(candidates, at);
        const IndexedTask* task = candidates[at];
        if (test(*task)) {
            tasks.append(task->task());
            m_order.push_back(task->order());
        }
    }
    return at;
}

void IndexedTaskList::buildStretch()
{
    if (!m_building)
        return;
    // The rows were brought up to date since the last stretch: the candidates may
    // point at rows that are gone.
    if (!(m_index->rowsStamp() == m_building->rows)) {
        rebuild();
        return;
    }
    Building& building = *m_building;
    const size_t end = building.candidates.size();
    do {
        const size_t stepEnd = std::min(end, building.next + kCandidatesPerStep);
        building.next = listPassing(building.candidates, building.next, stepEnd, building.test, building.tasks,
                                    std::numeric_limits<qsizetype>::max());
    } while (building.next < end && TurnBudget::hasTimeLeft());
    if (building.next < end) {
        m_buildCall->request();
        return;
    }
    QList<TaskEntry> tasks = std::move(building.tasks);
    m_building.reset();
    m_lastChange = TaskListChange::whole();
    setWholeList(std::move(tasks));
}

void IndexedTaskList::addMembers(int rebuild)
{
    if (rebuild != m_rebuilds || m_membersMade)
        return;
    if (m_nextMember == 0)
        m_members.reserve(qsizetype(m_order.size()));
    do {
        const size_t end = std::min(m_order.size(), m_nextMember + kMembersPerStep);
        for (; m_nextMember < end; ++m_nextMember)
            m_members.insert(m_order[m_nextMember].id, m_order[m_nextMember]);
    } while (m_nextMember < m_order.size() && TurnBudget::hasTimeLeft());
    if (m_nextMember < m_order.size()) {
        QMetaObject::invokeMethod(this, [this, rebuild] { addMembers(rebuild); }, Qt::QueuedConnection);
        return;
    }
    m_membersMade = true;
}

QList<TaskEntry> IndexedTaskList::tasksIn(qsizetype from, qsizetype count)
{
    if (!m_building)
        return value().hasData() ? value().value().mid(from, count) : QList<TaskEntry>();
    Building& building = *m_building;
    // Found now only over rows that still hold; after a write the build begins again
    // on its next stretch and says so.
    if (m_index->rowsStamp() == building.rows)
        building.next = listPassing(building.candidates, building.next, building.candidates.size(), building.test,
                                    building.tasks, from + count);
    return building.tasks.mid(from, count);
}

QHash<QString, TaskOrderKey>& IndexedTaskList::members()
{
    if (!m_membersMade) {
        m_membersMade = true;
        m_members.reserve(qsizetype(m_order.size()));
        for (; m_nextMember < m_order.size(); ++m_nextMember)
            m_members.insert(m_order[m_nextMember].id, m_order[m_nextMember]);
    }
    return m_members;
}

qsizetype IndexedTaskList::positionOf(const TaskOrderKey& order) const
{
    return std::lower_bound(m_order.begin(), m_order.end(), order) - m_order.begin();
}

void IndexedTaskList::update(const VisibleTaskIndex::ChangedEntries& entries, const Test& test)
{
    members();
    // Taken out so that no second reference makes the change copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    m_lastChange = {false, {}};
    // Rows changed where they stand cost one row each, however many; the tasks that
    // come, go or move are placed after them.
    std::vector<QString> moving;
    for (const auto& [id, task] : entries) {
        const bool listed = task && test(*task);
        const auto old = m_members.constFind(id);
        if (old == m_members.cend() ? listed : !listed || !changeInPlace(tasks, *task, positionOf(*old)))
            moving.push_back(id);
    }
    // Many (a download): merged in one pass, since each single move shifts the rest.
    if (qsizetype(moving.size()) > kFewChanges) {
        mergeChanges(std::move(tasks), moving, test);
        return;
    }
    for (const QString& id : moving)
        move(tasks, id, test);
    putBack(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (!m_lastChange.rows.empty())
        Q_EMIT changed();
}

bool IndexedTaskList::changeInPlace(QList<TaskEntry>& tasks, const IndexedTask& task, qsizetype at)
{
    // Still between its neighbours: changed where it stands, if at all.
    if (!staysBetweenNeighbours(m_order, at, task.order()))
        return false;
    const QString& id = task.id;
    m_order[size_t(at)] = task.order();
    m_members.insert(id, task.order());
    if (TaskEntry entry = task.task(); !(tasks.at(at) == entry)) {
        tasks[at] = entry;
        m_lastChange.rows.push_back({id, at, at, std::move(entry)});
    }
    return true;
}

void IndexedTaskList::move(QList<TaskEntry>& tasks, const QString& id, const Test& test)
{
    const IndexedTask* task = m_index->find(id);
    const bool listed = task && test(*task);
    std::optional<qsizetype> left;
    if (const auto old = m_members.constFind(id); old != m_members.cend()) {
        const qsizetype at = positionOf(*old);
        tasks.removeAt(at);
        m_order.erase(m_order.begin() + at);
        m_members.erase(old);
        left = at;
        if (!listed)
            m_lastChange.rows.push_back({id, at, std::nullopt, std::nullopt});
    }
    if (!listed)
        return;
    const qsizetype at = positionOf(task->order());
    tasks.insert(at, task->task());
    m_order.insert(m_order.begin() + at, task->order());
    m_members.insert(id, task->order());
    m_lastChange.rows.push_back({id, left, at, tasks.at(at)});
}

void IndexedTaskList::mergeChanges(QList<TaskEntry> tasks, const std::vector<QString>& taskIds, const Test& test)
{
    QSet<QString> leaving; // listed rows that go or move
    std::vector<const MirroredTask*> arriving;
    for (const QString& id : taskIds) {
        const IndexedTask* task = m_index->find(id);
        if (m_members.contains(id))
            leaving.insert(id);
        if (task && test(*task))
            arriving.push_back(task->row);
    }
    m_lastChange = TaskListChange::whole();
    tasks = mergeTaskRows(std::move(tasks), m_order, m_members, leaving, std::move(arriving));
    putBack(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    Q_EMIT changed();
}

} // namespace korvane
