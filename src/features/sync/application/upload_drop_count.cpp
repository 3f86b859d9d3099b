/*
 * Counts dropped changes and signals refusals for the whole process. Each report first goes
 * through passedToOwnThread(), which queues the same call for the object's thread if needed; the
 * queued call then finds itself there and does the work.
 */
#include "features/sync/application/upload_drop_count.h"

#include <QCoreApplication>
#include <QThread>

namespace korvane {

UploadDropCount::UploadDropCount()
{
    // Its listeners are on the main thread, wherever the first report came from.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

UploadDropCount& UploadDropCount::instance()
{
    static UploadDropCount count;
    return count;
}

bool UploadDropCount::passedToOwnThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    return true;
}

void UploadDropCount::increment()
{
    if (passedToOwnThread([this] { increment(); }))
        return;
    // Reached only on the object's own thread, so two increments cannot race.
    ++m_value;
    Q_EMIT changed(m_value);
}

void UploadDropCount::reportRefusal(const QString& table, const QString& id)
{
    // The lambda copies table and id, because the caller's references may be gone when it runs.
    if (passedToOwnThread([this, table, id] { reportRefusal(table, id); }))
        return;
    Q_EMIT refused(table, id);
}

void UploadDropCount::reportPinnedNoteConflict(const QString& projectId)
{
    if (passedToOwnThread([this, projectId] { reportPinnedNoteConflict(projectId); }))
        return;
    Q_EMIT pinnedNoteConflicted(projectId);
}

} // namespace korvane
