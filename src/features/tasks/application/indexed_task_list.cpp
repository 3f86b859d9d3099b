#include "features/tasks/application/indexed_task_list.h"

#include <algorithm>

namespace korvane {

IndexedTaskList::IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare)
    : m_index(std::move(index))
    , m_prepare(std::move(prepare))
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
        return m_members.contains(id) || (task && test(*task));
    });
    if (touched)
        update(taskIds, test);
}

void IndexedTaskList::rebuild()
{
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
    for (const IndexedTask* task : m_index->ordered()) {
        if (test(*task)) {
            tasks.append(task->task);
            m_order.push_back(task->order);
            m_members.insert(task->task.id, task->order);
        }
    }
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
}

void IndexedTaskList::update(const QSet<QString>& taskIds, const Test& test)
{
    // Taken out so that no second reference makes the change copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    bool edited = false;
    for (const QString& id : taskIds) {
        const IndexedTask* task = m_index->find(id);
        const bool listed = task && test(*task);
        if (const auto old = m_members.constFind(id); old != m_members.cend()) {
            const auto at = std::lower_bound(m_order.begin(), m_order.end(), *old) - m_order.begin();
            // Same place, same row: a write the list does not show.
            if (listed && *old == task->order && tasks.at(at) == task->task)
                continue;
            tasks.removeAt(at);
            m_order.erase(m_order.begin() + at);
            m_members.erase(old);
            edited = true;
        }
        if (!listed)
            continue;
        const auto at = std::lower_bound(m_order.begin(), m_order.end(), task->order) - m_order.begin();
        tasks.insert(at, task->task);
        m_order.insert(m_order.begin() + at, task->order);
        m_members.insert(id, task->order);
        edited = true;
    }
    putBack(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (edited)
        Q_EMIT changed();
}

} // namespace korvane
