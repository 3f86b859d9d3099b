#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace korvane {

class TaskDao;
class SettingsRepository;
class TaskRepository;

// Moves long-finished tasks to the archive and, when switched on, deletes long-
// archived ones; at most one pass every six hours.
class AutoArchiveService
{
public:
    static constexpr qint64 kMinimumIntervalSeconds = 6 * 60 * 60;

    using Clock = std::function<QDateTime()>;

    // Without a task repository the deleting half is skipped.
    AutoArchiveService(TaskDao& tasks, SettingsRepository& settings, std::shared_ptr<TaskRepository> repository);

    void setClock(Clock now) { m_now = std::move(now); }

    // Runs the pass when it is due; the number of tasks it archived (0 when it did
    // not run). A pass that fails part-way is not recorded, so the next one retries.
    qint64 runIfDue();

private:
    bool ranRecently(const QDateTime& now) const;

    TaskDao& m_tasks;
    SettingsRepository& m_settings;
    std::shared_ptr<TaskRepository> m_repository;
    Clock m_now;
};

} // namespace korvane
