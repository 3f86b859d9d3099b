#include "database/daos/mirrored_task_count.h"

#include <QDebug>

namespace korvane {

MirroredTaskCount::MirroredTaskCount(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Test test,
                                     FirstCount firstCount)
    : LiveQuery<int>(std::move(tables), [] { return 0; })
    , m_mirror(std::move(mirror))
    , m_test(std::move(test))
    , m_firstCount(std::move(firstCount))
{
}

void MirroredTaskCount::run()
{
    // As the lists do: the query answers (or the number stays loading) until a
    // background read of the rows is in.
    if (m_mirror->isLoading()) {
        if (m_firstCount)
            countFirst();
        if (!m_waitingForRows) {
            m_waitingForRows = true;
            connect(m_mirror.get(), &TaskRowMirror::loaded, this, [this] {
                m_waitingForRows = false;
                invalidate();
            }, Qt::SingleShotConnection);
        }
        return;
    }
    try {
        m_mirror->catchUp();
    } catch (const std::exception& error) {
        qWarning() << "live query failed:" << error.what();
        m_generation = -1;
        setValue(AsyncValue<int>::error(QString::fromUtf8(error.what())));
        Q_EMIT changed();
        return;
    }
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
