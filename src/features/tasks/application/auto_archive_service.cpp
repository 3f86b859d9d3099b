/*
 * Archives completed tasks and deletes old archived ones in a throttled pass. runIfDue checks the
 * settings and the stored time of the last pass, then archives, deletes, and finally stores the
 * new time that ranRecently compares against on the next call.
 */
#include "features/tasks/application/auto_archive_service.h"

#include "database/daos/task_dao.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_repository.h"

namespace korvane {

namespace {

const QString kLastRunKey = QStringLiteral("auto_archive_last_run");

} // namespace

AutoArchiveService::AutoArchiveService(TaskDao& tasks, SettingsRepository& settings,
                                       std::shared_ptr<TaskRepository> repository)
    : m_tasks(tasks)
    , m_settings(settings)
    , m_repository(std::move(repository))
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

qint64 AutoArchiveService::runIfDue()
{
    const AppSettings settings = m_settings.readSettings();
    const bool archiving = settings.autoArchiveEnabled;
    const bool deleting = settings.autoDeleteArchiveEnabled && m_repository;
    // Leaves before the time is stored, so calls made with both halves off do not start the
    // waiting period.
    if (!archiving && !deleting)
        return 0;

    // Read once, so both cut-offs and the stored time refer to the same moment.
    const QDateTime now = m_now();
    if (ranRecently(now))
        return 0;

    // Cut-offs step back whole calendar days, so a clock change does not move them.
    qint64 archived = 0;
    if (archiving)
        archived = m_tasks.archiveCompletedBefore(now.addDays(-settings.autoArchiveDays));
    if (deleting) {
        const QStringList ids = m_tasks.archivedTaskIdsBefore(now.addDays(-settings.autoDeleteArchiveDays));
        if (!ids.isEmpty())
            m_repository->deleteTasksBulk(ids);
    }
    m_settings.writeValue(kLastRunKey, QString::number(now.toMSecsSinceEpoch()));
    return archived;
}

bool AutoArchiveService::ranRecently(const QDateTime& now) const
{
    const std::optional<QString> stored = m_settings.readValue(kLastRunKey);
    if (!stored)
        return false;
    bool ok = false;
    // Text that is not a number counts as no earlier run. The interval is 21,600,000 ms: a run
    // five hours ago (18,000,000 ms) is recent, one exactly six hours ago is not.
    const qint64 lastRun = stored->trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // A last run in the future (the clock was set back) also counts as recent.
    return now.toMSecsSinceEpoch() - lastRun < kMinimumIntervalSeconds * 1000;
}

} // namespace korvane
