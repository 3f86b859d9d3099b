/*
 * Counts the rows that pass a test by holding the hashed ids of those that do, refilled by a full
 * pass or edited for the changed tasks alone, and publishes the set's size.
 */
#include "database/daos/mirrored_task_count.h"

#include <QDebug>

namespace korvane {

MirroredTaskCount::MirroredTaskCount(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Test test,
                                     FirstRead firstCount)
    : MirroredLiveValue<int>(std::move(tables), std::move(mirror), std::move(firstCount), true)
    , m_test(std::move(test))
{
}

void MirroredTaskCount::run()
{
    if (waitForRows() || !catchUp())
        return;
    // update() edits m_counted in place and needs a full count to start from; answerFirst()
    // publishes a number without filling it.
    const bool fresh = m_generation < 0 || !value().hasData();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    if (fresh || changes.everything)
        recount();
    else if (!changes.taskIds.isEmpty())
        update(changes.taskIds);
}

void MirroredTaskCount::recount()
{
    m_counted.clear();
    for (const MirroredTask* task : m_mirror->ordered()) {
        if (m_test(*task))
            m_counted.insert(countedKey(task->id()));
    }
    publish(int(m_counted.size()));
}

void MirroredTaskCount::update(const QSet<QString>& taskIds)
{
    for (const QString& id : taskIds) {
        const MirroredTask* task = m_mirror->find(id);
        // A task no longer found leaves the set like one that fails. With 5 counted, one newly
        // passing and one gone, the size stays 5.
        if (task && m_test(*task))
            m_counted.insert(countedKey(id));
        else
            m_counted.remove(countedKey(id));
    }
    publish(int(m_counted.size()));
}

void MirroredTaskCount::answerFirst(int answer)
{
    publish(answer);
}

} // namespace korvane
