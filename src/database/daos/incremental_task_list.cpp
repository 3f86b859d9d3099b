#include "database/daos/incremental_task_list.h"

#include <QDebug>

#include <algorithm>

namespace korvane {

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
    if (waitForRows() || !catchUp())
        return;
    const bool fresh = m_generation < 0 || !value().hasData();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    if (fresh || changes.everything)
        rebuild();
    else if (!changes.taskIds.isEmpty())
        update(changes.taskIds);
}

void IncrementalTaskList::answerFirst(QList<TaskEntry> answer)
{
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(answer)));
    Q_EMIT changed();
}

void IncrementalTaskList::rebuild()
{
    // The listed rows are picked first, so that the list and its keys are sized once.
    std::vector<const MirroredTask*> listed;
    for (const MirroredTask* task : m_mirror->ordered()) {
        for (int copy = m_copies(*task, *m_mirror); copy > 0; --copy)
            listed.push_back(task);
    }
    QList<TaskEntry> tasks;
    tasks.reserve(qsizetype(listed.size()));
    m_order.clear();
    m_order.reserve(listed.size());
    m_members.clear();
    m_members.reserve(qsizetype(listed.size()));
    for (const MirroredTask* task : listed) {
        tasks.append(task->task);
        m_order.push_back(task->order);
        m_members.insert(task->task.id, task->order);
    }
    // Taking over from the query's answer changes nothing the screens show; the
    // answer is kept, as the screens hold it already and a second copy would be idle.
    if (value().hasData() && value().value() == tasks)
        return;
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    Q_EMIT changed();
}

void IncrementalTaskList::update(const QSet<QString>& taskIds)
{
    // Taken out so that no second reference makes the edit copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    bool edited = false;
    for (const QString& id : taskIds) {
        const auto member = m_members.constFind(id);
        const auto listed = member == m_members.cend() ? m_order.end() : std::lower_bound(m_order.begin(), m_order.end(), *member);
        const MirroredTask* task = m_mirror->find(id);
        const int copies = task ? m_copies(*task, *m_mirror) : 0;
        if (listed != m_order.end()) {
            auto end = listed;
            while (end != m_order.end() && end->id == id)
                ++end;
            const qsizetype at = listed - m_order.begin();
            const qsizetype count = end - listed;
            // Unchanged place and row: nothing to do.
            if (copies == count && task && *listed == task->order && tasks.at(at) == task->task)
                continue;
            tasks.remove(at, count);
            m_order.erase(listed, end);
            m_members.remove(id);
            edited = true;
        }
        if (copies == 0)
            continue;
        const qsizetype at = std::lower_bound(m_order.begin(), m_order.end(), task->order) - m_order.begin();
        for (int copy = 0; copy < copies; ++copy) {
            tasks.insert(at, task->task);
            m_order.insert(m_order.begin() + at, task->order);
        }
        m_members.insert(id, task->order);
        edited = true;
    }
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (edited)
        Q_EMIT changed();
}

} // namespace korvane
