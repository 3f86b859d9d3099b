/*
 * Edits a copy of the picked ids and publishes it whole, so the new list is stored before
 * changed() tells its listeners.
 */
#include "features/tasks/application/selected_task_ids.h"

namespace korvane {

void SelectedTaskIds::toggle(const QString& taskId)
{
    QStringList ids = m_ids;
    // removeOne() answers false for an unlisted id, which then goes last.
    if (!ids.removeOne(taskId))
        ids.append(taskId);
    publish(ids);
}

void SelectedTaskIds::remove(const QString& taskId)
{
    QStringList ids = m_ids;
    ids.removeOne(taskId);
    publish(ids);
}

QStringList SelectedTaskIds::clear()
{
    publish({});
    return m_ids;
}

void SelectedTaskIds::publish(QStringList ids)
{
    m_ids = std::move(ids);
    Q_EMIT changed();
}

} // namespace korvane
