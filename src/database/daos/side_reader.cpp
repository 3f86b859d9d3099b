/*
 * Passes jobs from the posting side to one worker thread through two queues guarded by a mutex.
 * The worker takes a job under the lock, runs its read without it, and queues the answer back to
 * this object's event loop. Finishing is final: later posts are dropped.
 */
#include "database/daos/side_reader.h"

#include "database/sqlite/connection.h"

#include <QDebug>

#include <memory>

namespace korvane {

SideReader::SideReader(QString file, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
{
}

SideReader::~SideReader()
{
    // Must come before the join, or an idle worker would wait on m_wake forever.
    finish();
    if (m_thread.joinable())
        m_thread.join();
}

void SideReader::post(QObject* receiver, Read read, bool quick)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_finishing)
            return;
        (quick ? m_quickJobs : m_jobs).push_back({receiver, std::move(read)});
    }
    // m_thread is checked and set outside the lock, so calls to post must come from one thread.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
    m_wake.notify_one();
}

void SideReader::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
        m_jobs.clear();
        m_quickJobs.clear();
    }
    m_wake.notify_one();
}

void SideReader::work()
{
    std::unique_ptr<Connection> connection;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping, so a wake-up sent while the worker was busy
            // is not lost.
            m_wake.wait(lock, [this] { return m_finishing || !m_jobs.empty() || !m_quickJobs.empty(); });
            if (m_finishing)
                return;
            std::deque<Job>& queue = m_quickJobs.empty() ? m_jobs : m_quickJobs;
            job = std::move(queue.front());
            queue.pop_front();
        }
        try {
            // If opening throws, connection stays null and the next job tries again.
            if (!connection)
                connection = std::make_unique<Connection>(m_file, Connection::OpenMode::ReadOnly);
            std::function<void()> answer = job.read(*connection);
            // This object outlives the thread (its destructor joins it), and the
            // receiver is looked at only on this object's thread.
            QMetaObject::invokeMethod(this, [receiver = std::move(job.receiver), answer = std::move(answer)] {
                if (receiver)
                    answer();
            }, Qt::QueuedConnection);
        } catch (const std::exception& error) {
            // Caught inside the loop, so one failed read does not stop the later ones.
            qWarning() << "side read failed:" << error.what();
        }
    }
}

} // namespace korvane
