#include "database/daos/mirrored_task_count.h"

#include <QDebug>

namespace korvane {

MirroredTaskCount::MirroredTaskCount(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Test test,
                                     FirstCount firstCount)
    : MirroredLiveValue<int>(std::move(tables), std::move(mirror))
    , m_test(std::move(test))
    , m_firstCount(std::move(firstCount))
{
}

void MirroredTaskCount::run()
{
    if (waitForRows(m_firstCount ? std::function<void()>([this] { countFirst(); }) : nullptr) || !catchUp())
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

void MirroredTaskCount::countFirst()
{
    try {
        const int count = m_firstCount();
        if (value().hasData() && value().value() == count)
            return;
        setValue(AsyncValue<int>::data(count));
    } catch (const std::exception& error) {
        qWarning() << "live query failed:" << error.what();
        setValue(AsyncValue<int>::error(QString::fromUtf8(error.what())));
    }
    Q_EMIT changed();
}

} // namespace korvane
