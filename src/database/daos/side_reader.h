#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korvane {

class Connection;

// Runs reads one after another on a thread of its own, over one read-only
// connection to the file (opened at the first read: opening parses the whole
// schema, so the reads share it). Each read returns what to do with its answer,
// which is then done on this object's thread, unless its receiver went away.
class SideReader : public QObject
{
    Q_OBJECT

public:
    // Runs on the reading thread and may use only what it holds; a failure is logged
    // and nothing is handed back.
    using Read = std::function<std::function<void()>(Connection&)>;

    explicit SideReader(QString file, QObject* parent = nullptr);
    // Waits for the read under way; the queued ones are dropped.
    ~SideReader() override;

    // A quick read (a count from an index) runs before the queued ones that read
    // rows, right after the read under way.
    void post(QObject* receiver, Read read, bool quick = false);
    // Drops the queued reads and lets the thread end after the one under way.
    void finish();

private:
    struct Job
    {
        QPointer<QObject> receiver;
        Read read;
    };

    void work();

    const QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Job> m_quickJobs;
    bool m_finishing = false;
    std::thread m_thread;
};

} // namespace korvane
