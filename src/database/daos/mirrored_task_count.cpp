#include "database/daos/mirrored_task_count.h"

#include <QDebug>

namespace korvane {

MirroredTaskCount::MirroredTaskCount(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Test test,
                                     FirstRead firstCount)
    : MirroredLiveValue<int>(std::move(tables), std::move(mirror), std::move(firstCount))
    , m_test(std::move(test))
{
}

void MirroredTaskCount::run()
{
    if (waitForRows() || !catchUp())
        return;
    const bool fresh = m_generation < 0 || !value().hasData();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    if (!fresh && !changes.everything && changes.taskIds.isEmpty())
        return;
    // One pass of the test over the rows in memory: cheaper than keeping a set of
    // the counted ids to learn what a changed task was before.
    int count = 0;
    for (const MirroredTask* task : m_mirror->ordered()) {
        if (m_test(*task))
            ++count;
    }
    if (value().hasData() && value().value() == count)
        return;
    setValue(AsyncValue<int>::data(count));
    Q_EMIT changed();
}

void MirroredTaskCount::answerFirst(int answer)
{
    if (value().hasData() && value().value() == answer)
        return;
    setValue(AsyncValue<int>::data(answer));
    Q_EMIT changed();
}

} // namespace korvane
