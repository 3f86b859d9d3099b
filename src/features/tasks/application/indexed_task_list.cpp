#include "features/tasks/application/indexed_task_list.h"

#include "database/daos/ordered_task_merge.h"
#include "shared/util/stays_between_neighbours.h"

#include <algorithm>

namespace korvane {

namespace {

// Up to this many changed tasks are moved one by one; more (a download) are merged
// in one pass, since each move shifts the rest of the list.
constexpr qsizetype kFewChanges = 16;

} // namespace

IndexedTaskList::IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare, Narrow narrow)
    : m_index(std::move(index))
    , m_prepare(std::move(prepare))
    , m_narrow(std::move(narrow))
{
    connect(m_index.get(), &VisibleTaskIndex::changed, this, &IndexedTaskList::onIndexChanged);
    if (m_index->isReady() || m_index->error())
        rebuild();
}

void IndexedTaskList::onIndexChanged(const QSet<QString>& taskIds, bool everything)
{
    if (everything || !value().hasData()) {
        rebuild();
        return;
    }
    const Test test = m_prepare(*m_index);
    const bool touched = std::any_of(taskIds.cbegin(), taskIds.cend(), [&](const QString& id) {
        const IndexedTask* task = m_index->find(id);
        return members().contains(id) || (task && test(*task));
    });
    if (touched)
        update(taskIds, test);
}

void IndexedTaskList::rebuild()
{
    m_lastChange = TaskListChange::whole();
    if (const auto error = m_index->error()) {
        setValue(AsyncValue<QList<TaskEntry>>::error(*error));
        return;
    }
    if (!m_index->isReady())
        return;
    const Test test = m_prepare(*m_index);
    QList<TaskEntry> tasks;
    m_order.clear();
    m_members.clear();
    m_membersMade = false;
    std::vector<const IndexedTask*> narrowed;
    if (m_narrow)
        narrowed = m_narrow(*m_index);
    for (const IndexedTask* task : m_narrow ? narrowed : m_index->ordered()) {
        if (test(*task)) {
            tasks.append(task->task());
            m_order.push_back(task->order());
        }
    }
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
}

QHash<QString, TaskOrderKey>& IndexedTaskList::members()
{
    if (!m_membersMade) {
        m_membersMade = true;
        const QList<TaskEntry>& tasks = value().value();
        m_members.reserve(tasks.size());
        for (qsizetype i = 0; i < tasks.size(); ++i)
            m_members.insert(tasks.at(i).id, m_order[size_t(i)]);
    }
    return m_members;
}

qsizetype IndexedTaskList::positionOf(const TaskOrderKey& order) const
{
    return std::lower_bound(m_order.begin(), m_order.end(), order) - m_order.begin();
}

void IndexedTaskList::update(const QSet<QString>& taskIds, const Test& test)
{
    if (taskIds.size() > kFewChanges) {
        mergeChanges(taskIds, test);
        return;
    }
    members();
    // Taken out so that no second reference makes the change copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    m_lastChange = {false, {}};
    for (const QString& id : taskIds) {
        const IndexedTask* task = m_index->find(id);
        const bool listed = task && test(*task);
        std::optional<qsizetype> left;
        if (const auto old = m_members.constFind(id); old != m_members.cend()) {
            const qsizetype at = positionOf(*old);
            // Still between its neighbours: changed where it stands, if at all.
            if (listed && staysBetweenNeighbours(m_order, at, task->order())) {
                m_order[size_t(at)] = task->order();
                m_members.insert(id, task->order());
                if (!(tasks.at(at) == task->task())) {
                    tasks[at] = task->task();
                    m_lastChange.rows.push_back({id, at, at, task->task()});
                }
                continue;
            }
            tasks.removeAt(at);
            m_order.erase(m_order.begin() + at);
            m_members.erase(old);
            left = at;
            if (!listed)
                m_lastChange.rows.push_back({id, at, std::nullopt, std::nullopt});
        }
        if (!listed)
            continue;
        const qsizetype at = positionOf(task->order());
        tasks.insert(at, task->task());
        m_order.insert(m_order.begin() + at, task->order());
        m_members.insert(id, task->order());
        m_lastChange.rows.push_back({id, left, at, task->task()});
    }
    putBack(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (!m_lastChange.rows.empty())
        Q_EMIT changed();
}

void IndexedTaskList::mergeChanges(const QSet<QString>& taskIds, const Test& test)
{
    members();
    const QList<TaskEntry>& old = value().value();
    QSet<QString> leaving; // listed rows that go or move
    std::vector<const MirroredTask*> arriving;
    for (const QString& id : taskIds) {
        const IndexedTask* task = m_index->find(id);
        const bool listed = task && test(*task);
        if (const auto member = m_members.constFind(id); member != m_members.cend()) {
            if (listed && *member == task->order() && old.at(positionOf(*member)) == task->task())
                continue;
            leaving.insert(id);
        }
        if (listed)
            arriving.push_back(task->row);
    }
    if (leaving.isEmpty() && arriving.empty())
        return;
    m_lastChange = TaskListChange::whole();
    QList<TaskEntry> tasks = mergeTaskRows(old, m_order, m_members, leaving, std::move(arriving));
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
}

} // namespace korvane
