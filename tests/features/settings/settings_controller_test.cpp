/*
 * Checks that the controller's operations end up in the settings table, by writing through a
 * controller and reading back through a separate repository on the same database. It also covers
 * the reset instant for reports, which moves forward and is held in one row, and day counts that
 * are refused before anything is written.
 */
#include "features/settings/application/settings_controller.h"
#include "features/settings/domain/settings_keys.h"
#include "support/database_fixture.h"

#include <QThread>

namespace korvane {
namespace {

class SettingsControllerTest : public test::DatabaseFixture
{
protected:
    SettingsController controller() { return SettingsController(SettingsRepository(db())); }
    AppSettings stored() { return SettingsRepository(db()).readSettings(); }
};

TEST_F(SettingsControllerTest, EveryOperationReachesItsPreference)
{
    const SettingsController settings = controller();
    settings.setThemeMode(AppThemeMode::Light);
    settings.setFirstDayOfWeek(7);
    settings.setDefaultPriority(TaskPriority::P1);
    settings.setNotificationsEnabled(false);
    settings.setDeadlineLeadMinutes(180);
    settings.setSyncPaused(true);
    settings.setDefaultReminderMinutes(8 * 60 + 30);
    settings.setDefaultQuickAddProjectId(QStringLiteral("p-2"));
    settings.setDefaultShowCompleted(true);
    settings.setHideOthersTasks(true);
    settings.setAutoArchiveEnabled(false);
    settings.setAutoArchiveDays(90);
    settings.setAutoDeleteArchiveEnabled(true);
    settings.setAutoDeleteArchiveDays(30);
    settings.setQuickAddActions({QuickAddAction::Priority});

    // Starts from the defaults and repeats each change made above. Comparing whole records also
    // catches a setter that writes to another setting's key.
    AppSettings expected;
    expected.themeMode = AppThemeMode::Light;
    expected.firstDayOfWeek = 7;
    expected.defaultPriority = TaskPriority::P1;
    expected.notificationsEnabled = false;
    expected.deadlineLeadMinutes = 180;
    expected.syncPaused = true;
    // 8 * 60 + 30 = 510 minutes after midnight.
    expected.defaultReminderMinutes = 510;
    expected.defaultQuickAddProjectId = QStringLiteral("p-2");
    expected.defaultShowCompleted = true;
    expected.hideOthersTasks = true;
    expected.autoArchiveEnabled = false;
    expected.autoArchiveDays = 90;
    expected.autoDeleteArchiveEnabled = true;
    expected.autoDeleteArchiveDays = 30;
    expected.quickAddActions = {QuickAddAction::Priority};
    EXPECT_EQ(stored(), expected);

    // Choosing the inbox again clears the default project.
    settings.setDefaultQuickAddProjectId(QString());
    // An empty project id stands for the inbox and is read back as no project.
    EXPECT_EQ(stored().defaultQuickAddProjectId, std::nullopt);
}

TEST_F(SettingsControllerTest, ResetReportsKeepsOnlyTheLaterInstant)
{
    // Cut to whole milliseconds, the precision at which the instant is stored. A finer start time
    // could seem later than the stored one.
    const QDateTime before = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    controller().resetReports();
    const std::optional<QDateTime> first = stored().reportsResetAt;
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, before);

    // Makes sure the clock has moved on by at least a millisecond, since the second instant must
    // be strictly later.
    QThread::msleep(5);
    controller().resetReports();
    const std::optional<QDateTime> second = stored().reportsResetAt;
    ASSERT_TRUE(second.has_value());
    EXPECT_GT(*second, *first);
    // The second reset replaces the row and adds none.
    EXPECT_EQ(db().select(db().settings(), QStringLiteral("WHERE key = ?"), {kReportsResetAtKey}).size(), 1);
}

TEST_F(SettingsControllerTest, RefusedDayCountWritesNothing)
{
    EXPECT_THROW(controller().setAutoArchiveDays(0), std::invalid_argument);
    EXPECT_THROW(controller().setAutoDeleteArchiveDays(-7), std::invalid_argument);
    // The table started empty and must still be so, which shows that the check on the count comes
    // before the write.
    EXPECT_TRUE(db().select(db().settings()).isEmpty());
}

} // namespace
} // namespace korvane
