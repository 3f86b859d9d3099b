/*
 * Works out which changed tasks matter to a list by label, using an index shared by the lists. The
 * queries call follow() first, which rebuilds m_changed and the sets by label when the mirror's
 * generation has moved on.
 */
#include "database/daos/changed_task_links.h"

#include "database/daos/task_row_mirror.h"

namespace korvane {

ChangedTaskLinks::ChangedTaskLinks(std::shared_ptr<TaskRowMirror> mirror)
    : m_mirror(std::move(mirror))
{
}

bool ChangedTaskLinks::isLinked(const QString& taskId, const QString& labelId)
{
    follow();
    // The index covers just the tasks in m_changed. For another task, absence from it says
    // nothing, so the mirror is asked.
    if (!m_changed.contains(taskId))
        return m_mirror->linkCount(taskId, labelId) > 0;
    const auto linked = m_linkedByLabel.constFind(labelId);
    return linked != m_linkedByLabel.cend() && linked->contains(taskId);
}

QSet<QString> ChangedTaskLinks::concerning(const QString& labelId, const QSet<QString>& taskIds,
                                           const QSet<QString>& linkTaskIds)
{
    follow();
    QSet<QString> concerned = linkTaskIds;
    // The latest change (the usual case, its set shared): its tasks by label are known.
    if (taskIds == m_changed) {
        concerned.unite(m_linkedByLabel.value(labelId));
        return concerned;
    }
    for (const QString& taskId : taskIds) {
        if (isLinked(taskId, labelId))
            concerned.insert(taskId);
    }
    return concerned;
}

void ChangedTaskLinks::follow()
{
    if (m_generation == m_mirror->generation())
        return;
    // Asking from one generation back yields the latest step alone: at generation 7, the changes
    // since 6.
    qint64 before = m_mirror->generation() - 1;
    const TaskRowMirror::Changes latest = m_mirror->changesSince(before);
    m_generation = m_mirror->generation();
    m_linkedByLabel.clear();
    // When everything changed, the set is left empty, so isLinked() asks the mirror.
    m_changed = latest.everything ? QSet<QString>() : latest.taskIds;
    for (const QString& taskId : std::as_const(m_changed)) {
        const TaskRowMirror::LabelLinks* labels = m_mirror->labelLinksOf(taskId);
        if (!labels)
            continue;
        for (const auto& [labelId, count] : *labels) {
            if (count > 0)
                m_linkedByLabel[*labelId].insert(taskId);
        }
    }
}

} // namespace korvane
