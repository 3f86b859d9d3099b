/*
 * Runs the pass that archives long-finished tasks and deletes long-archived ones against a clock
 * set by hand. Service, settings and tests share one database, so a pass is judged by its return
 * value, the stored tasks, the activity entries and the last-run stamp. That stamp carries over
 * between runIfDue calls, so the order of clock moves and calls within a test matters.
 */
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/auto_archive_service.h"
#include "features/tasks/application/task_repository_fixture.h"

namespace korvane {
namespace {

class AutoArchiveServiceTest : public test::TaskRepositoryFixture
{
protected:
    AutoArchiveServiceTest()
    {
        // The lambda reads m_clock at each call, so a test moves the service's time by assigning
        // the field.
        m_service.setClock([this] { return m_clock; });
    }

    void addCompleted(const QString& id, const QDateTime& completedAt, const std::function<void(TasksCompanion&)>& edit = {})
    {
        addTask(id, [&](TasksCompanion& task) {
            task.isCompleted = true;
            task.completedAt = completedAt;
            if (edit)
                edit(task);
        });
    }

    std::optional<QString> lastRun() { return m_settings.readValue(QStringLiteral("auto_archive_last_run")); }

    QDateTime m_clock = at(2026, 5, 10, 12);
    SettingsRepository m_settings{db()};
    std::shared_ptr<TaskRepository> m_repository = std::make_shared<TaskRepository>(
        db(), std::make_shared<ActivityLogRepository>(db()));
    AutoArchiveService m_service{db().taskDao(), m_settings, m_repository};
};

TEST_F(AutoArchiveServiceTest, ArchivesFinishedTasksAtMostEverySixHours)
{
    // At 31 and 29 days these two sit on either side of the default age limit; the recurring task
    // is passed over even at 60 days.
    addCompleted(QStringLiteral("old"), m_clock.addDays(-31));
    addCompleted(QStringLiteral("recent"), m_clock.addDays(-29));
    addCompleted(QStringLiteral("recurring"), m_clock.addDays(-60),
                 [](TasksCompanion& task) { task.recurrenceRule = QStringLiteral("daily"); });

    EXPECT_EQ(m_service.runIfDue(), 1);
    EXPECT_TRUE(storedTask(QStringLiteral("old")).isArchived);
    EXPECT_FALSE(storedTask(QStringLiteral("recent")).isArchived);
    EXPECT_FALSE(storedTask(QStringLiteral("recurring")).isArchived);
    EXPECT_EQ(lastRun(), QString::number(m_clock.toMSecsSinceEpoch()));

    addCompleted(QStringLiteral("later"), m_clock.addDays(-40));
    // One second short of six hours after the stamp nothing runs; exactly six hours is enough.
    m_clock = m_clock.addSecs(6 * 3600 - 1);
    EXPECT_EQ(m_service.runIfDue(), 0);
    EXPECT_FALSE(storedTask(QStringLiteral("later")).isArchived);
    m_clock = m_clock.addSecs(1);
    EXPECT_EQ(m_service.runIfDue(), 1);

    // An unreadable stamp lets the pass run; one in the future holds it back.
    struct Stamp
    {
        QString value;
        bool runs;
    };
    // The clock has not moved since the last pass, so the unreadable stamp alone lets the first
    // case run.
    for (const Stamp& stamp : {Stamp{QStringLiteral("gestern"), true},
                               Stamp{QString::number(m_clock.addSecs(3600).toMSecsSinceEpoch()), false}}) {
        SCOPED_TRACE(stamp.value.toStdString());
        m_settings.writeValue(QStringLiteral("auto_archive_last_run"), stamp.value);
        addCompleted(QStringLiteral("x-") + stamp.value, m_clock.addDays(-40));
        EXPECT_EQ(m_service.runIfDue(), stamp.runs ? 1 : 0);
    }
}

TEST_F(AutoArchiveServiceTest, WithBothSwitchesOffNothingIsWritten)
{
    m_settings.setAutoArchiveEnabled(false);
    addCompleted(QStringLiteral("old"), m_clock.addDays(-100));
    EXPECT_EQ(m_service.runIfDue(), 0);
    EXPECT_FALSE(storedTask(QStringLiteral("old")).isArchived);
    EXPECT_EQ(lastRun(), std::nullopt);
}

TEST_F(AutoArchiveServiceTest, DeletesLongArchivedTasksWithOneEntry)
{
    m_settings.setAutoArchiveEnabled(false);
    m_settings.setAutoDeleteArchiveEnabled(true);
    addCompleted(QStringLiteral("ancient"), m_clock.addDays(-100), [](TasksCompanion& task) { task.isArchived = true; });
    addCompleted(QStringLiteral("young"), m_clock.addDays(-80), [](TasksCompanion& task) { task.isArchived = true; });

    // The result counts archived tasks, so a deletion leaves it at 0; the deleted row stays in the
    // table with deletedAt set.
    EXPECT_EQ(m_service.runIfDue(), 0);
    EXPECT_TRUE(storedTask(QStringLiteral("ancient")).deletedAt.has_value());
    EXPECT_FALSE(storedTask(QStringLiteral("young")).deletedAt.has_value());
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("tasks_bulk_deleted {\"count\":1,\"titles\":[\"Задача ancient\"]}")});

    // Nothing qualifies: no entry.
    m_clock = m_clock.addDays(1);
    m_service.runIfDue();
    EXPECT_TRUE(takeEntries().isEmpty());

    // Without a repository deleting is off, and with archiving off the pass does not run.
    AutoArchiveService withoutRepository(db().taskDao(), m_settings, nullptr);
    // By this clock young is 80 + 1 + 30 = 111 days old, older than ancient was when deleted, so
    // its age cannot explain the 0.
    withoutRepository.setClock([this] { return m_clock.addDays(30); });
    // Without a stamp the six-hour wait cannot be the reason for the 0 either.
    m_settings.removeValue(QStringLiteral("auto_archive_last_run"));
    EXPECT_EQ(withoutRepository.runIfDue(), 0);
    EXPECT_EQ(lastRun(), std::nullopt);
}

} // namespace
} // namespace korvane
