#include "features/tasks/application/indexed_task_list.h"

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
    if (!everything && value().hasData()) {
        const Test test = m_prepare(*m_index);
        bool touched = false;
        for (const QString& id : taskIds) {
            const IndexedTask* task = m_index->find(id);
            if (m_members.contains(id) || (task && test(*task))) {
                touched = true;
                break;
            }
        }
        if (!touched)
            return;
    }
    rebuild();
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
    QSet<QString> members;
    for (const IndexedTask* task : m_index->ordered()) {
        if (test(*task)) {
            tasks.append(task->task);
            members.insert(task->task.id);
        }
    }
    m_members = std::move(members);
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
}

} // namespace korvane
