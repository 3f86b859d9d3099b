/*
 * Covers the settings store from raw text up to live providers. Values are written and read by
 * key, typed setters are compared with the exact text they leave, and that text is then read back
 * as one settings record. Further tests cover refused keys and day counts, rollback of a failed
 * change, and watched values, which start as loading and get their data once the event loop runs.
 * Repositories are created afresh on the same database, so what they share is the table.
 */
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/domain/settings_keys.h"
#include "database/converters/date_time_millis_converter.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QThread>

#include <stdexcept>

namespace korvane {
namespace {

class SettingsRepositoryTest : public test::DatabaseFixture
{
protected:
    SettingsRepository repository() { return SettingsRepository(db()); }

    // Returns whole rows, so tests can also check the number of rows and the time of the last
    // write, which readValue doesn't show.
    QList<SettingEntry> rows() { return db().select(db().settings(), QStringLiteral("ORDER BY key")); }
};

TEST_F(SettingsRepositoryTest, ReadsWritesAndRemovesValues)
{
    EXPECT_EQ(repository().readValue(QStringLiteral("recent_views")), std::nullopt);
    repository().writeValue(QStringLiteral("recent_views"), QStringLiteral("[]"));
    EXPECT_EQ(repository().readValue(QStringLiteral("recent_views")), QStringLiteral("[]"));
    repository().writeValue(QStringLiteral("empty"), QString());
    // A stored empty text is still a value. It must stay distinct from nullopt, which stands for a
    // key without a row.
    EXPECT_EQ(repository().readValue(QStringLiteral("empty")), QString());

    // removeValue returns the number of rows it deleted, so removing a key that is already gone,
    // or never existed, gives 0 and is no error.
    EXPECT_EQ(repository().removeValue(QStringLiteral("recent_views")), 1);
    EXPECT_EQ(repository().readValue(QStringLiteral("recent_views")), std::nullopt);
    EXPECT_EQ(repository().removeValue(QStringLiteral("recent_views")), 0);
    EXPECT_EQ(repository().removeValue(QStringLiteral("never_written")), 0);
}

TEST_F(SettingsRepositoryTest, SecondWriteReplacesValueAndTime)
{
    repository().writeValue(QStringLiteral("theme_mode"), QStringLiteral("light"));
    const QDateTime first = rows().first().updatedAt;
    // Keeps the two write times apart, because the check below needs the second to be strictly
    // later.
    QThread::msleep(5);
    repository().writeValue(QStringLiteral("theme_mode"), QStringLiteral("dark"));

    const QList<SettingEntry> stored = rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value, QStringLiteral("dark"));
    EXPECT_GT(stored.first().updatedAt, first);
    EXPECT_LE(stored.first().updatedAt, QDateTime::currentDateTime());
}

// JSON preferences (shortcut bindings, recent views, display options, templates)
// outgrow 500 characters, so values have no length cap.
TEST_F(SettingsRepositoryTest, LongValuesAreStoredWhole)
{
    // 500 and 501 sit on either side of the old-style limit named above, and the larger sizes show
    // that no higher cap takes its place. The same key is used throughout, so long values also
    // replace one another.
    for (int length : {500, 501, 5000, 100000}) {
        SCOPED_TRACE(length);
        const QString value(length, QLatin1Char('x'));
        repository().writeValue(QStringLiteral("display_options:today"), value);
        EXPECT_EQ(repository().readValue(QStringLiteral("display_options:today")), value);
    }
}

TEST_F(SettingsRepositoryTest, KeysOutsideOneToEightyCharactersAreRefusedAndTheOldValueStays)
{
    // 80 characters is the longest key accepted. The loop below tries the nearest lengths outside
    // the range, 0 and 81.
    const QString longest(80, QLatin1Char('k'));
    repository().writeValue(longest, QStringLiteral("kept"));
    EXPECT_EQ(repository().readValue(longest), QStringLiteral("kept"));

    for (const QString& key : {QString(), QString(81, QLatin1Char('k'))}) {
        SCOPED_TRACE(key.size());
        try {
            repository().writeValue(key, QStringLiteral("new"));
            // Reached only when writeValue returns normally, so a write that slips through is
            // reported instead of passing unnoticed.
            ADD_FAILURE() << "the write was accepted";
        } catch (const InvalidDataError& error) {
            // The error names the offending column, which tells a bad key from a bad value.
            EXPECT_EQ(error.columns(), QStringList{QStringLiteral("key")});
        }
    }
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value, QStringLiteral("kept"));
}

TEST_F(SettingsRepositoryTest, ModifyValueRollsBackWhenTheChangeFails)
{
    repository().writeValue(kShortcutBindingsKey, QStringLiteral("{}"));
    // The callback gets the current value and returns the new one. When it throws, the exception
    // must reach the caller and the stored text must stay as it was.
    EXPECT_THROW(repository().modifyValue(kShortcutBindingsKey,
                                          [](const std::optional<QString>&) -> QString { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_EQ(repository().readValue(kShortcutBindingsKey), QStringLiteral("{}"));

    // The same key can be modified again after the failure, so the failed call left no transaction
    // open. The callback sees "{}" and the result is "{}!".
    repository().modifyValue(kShortcutBindingsKey, [](const std::optional<QString>& stored) -> QString { return stored.value_or(QString()) + QStringLiteral("!"); });
    EXPECT_EQ(repository().readValue(kShortcutBindingsKey), QStringLiteral("{}!"));
}

TEST_F(SettingsRepositoryTest, TypedSettersWriteTheirTextForms)
{
    const SettingsRepository settings = repository();
    // Each case runs one setter and names the key and the exact text expected under it. The key is
    // held by pointer to the shared constant, so the test follows the constant if its text
    // changes.
    struct Case
    {
        const char* name;
        std::function<void()> write;
        const QString* key;
        const char* stored;
    };
    // Switches are stored as "1" or "0", numbers in decimal and instants as milliseconds since the
    // epoch. A negative deadline lead is legal and keeps its sign, the inbox is an empty text, and
    // an empty button list is a dash. Some cases share a key, so the later one also shows that the
    // earlier text is replaced.
    const QList<Case> cases{
        {"theme", [&] { settings.setThemeMode(AppThemeMode::Dark); }, &kThemeModeKey, "dark"},
        {"theme light", [&] { settings.setThemeMode(AppThemeMode::Light); }, &kThemeModeKey, "light"},
        {"first day", [&] { settings.setFirstDayOfWeek(7); }, &kFirstDayOfWeekKey, "7"},
        {"priority", [&] { settings.setDefaultPriority(TaskPriority::P2); }, &kDefaultPriorityKey, "2"},
        {"reminders off", [&] { settings.setNotificationsEnabled(false); }, &kNotificationsEnabledKey, "0"},
        {"deadline lead", [&] { settings.setDeadlineLeadMinutes(-60); }, &kDeadlineLeadMinutesKey, "-60"},
        {"sync paused", [&] { settings.setSyncPaused(true); }, &kSyncPausedKey, "1"},
        {"default reminder", [&] { settings.setDefaultReminderMinutes(615); }, &kDefaultReminderMinutesKey, "615"},
        {"default project", [&] { settings.setDefaultQuickAddProjectId(QStringLiteral("p-7")); }, &kDefaultQuickAddProjectIdKey, "p-7"},
        {"inbox", [&] { settings.setDefaultQuickAddProjectId(QString()); }, &kDefaultQuickAddProjectIdKey, ""},
        {"show completed", [&] { settings.setDefaultShowCompleted(true); }, &kDefaultShowCompletedKey, "1"},
        {"hide others", [&] { settings.setHideOthersTasks(true); }, &kHideOthersTasksKey, "1"},
        {"auto-archive off", [&] { settings.setAutoArchiveEnabled(false); }, &kAutoArchiveEnabledKey, "0"},
        {"archive days", [&] { settings.setAutoArchiveDays(60); }, &kAutoArchiveDaysKey, "60"},
        {"auto-delete on", [&] { settings.setAutoDeleteArchiveEnabled(true); }, &kAutoDeleteArchiveEnabledKey, "1"},
        {"delete days", [&] { settings.setAutoDeleteArchiveDays(365); }, &kAutoDeleteArchiveDaysKey, "365"},
        {"no quick-add buttons", [&] { settings.setQuickAddActions({}); }, &kQuickAddActionsKey, "-"},
        {"quick-add buttons",
         [&] { settings.setQuickAddActions({QuickAddAction::Reminder, QuickAddAction::Priority}); },
         &kQuickAddActionsKey,
         "reminder,priority"},
        {"reports reset",
         [&] { settings.setReportsResetAt(QDateTime::fromMSecsSinceEpoch(1704443400123)); },
         &kReportsResetAtKey,
         "1704443400123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(settings.readValue(*c.key), QString::fromUtf8(c.stored));
    }
}

TEST_F(SettingsRepositoryTest, DayCountsBelowOneAreRefusedAndTheStoredCountStays)
{
    const SettingsRepository settings = repository();
    settings.setAutoArchiveDays(60);
    settings.setAutoDeleteArchiveDays(180);
    // Zero and negative counts are refused by both setters. The final read shows that the deletion
    // count of 180 came through these attempts unchanged.
    for (int days : {0, -1, -30}) {
        SCOPED_TRACE(days);
        EXPECT_THROW(settings.setAutoArchiveDays(days), std::invalid_argument);
        EXPECT_THROW(settings.setAutoDeleteArchiveDays(days), std::invalid_argument);
    }
    // One day is the smallest count allowed, so this write has to succeed right after the refused
    // ones.
    settings.setAutoArchiveDays(1);
    const AppSettings read = settings.readSettings();
    EXPECT_EQ(read.autoArchiveDays, 1);
    EXPECT_EQ(read.autoDeleteArchiveDays, 180);
}

TEST_F(SettingsRepositoryTest, ReadSettingsBuildsTheRecordFromTheTable)
{
    // An empty table gives a record equal to the default one, so no rows need to be created in
    // advance.
    EXPECT_EQ(repository().readSettings(), AppSettings());
    // Neither "False" nor "yes" is a recognised switch text, so both fields keep their defaults
    // and the read doesn't fail. "true" does count as on, alongside the "1" that the setters
    // write.
    repository().writeValue(kNotificationsEnabledKey, QStringLiteral("False"));
    repository().writeValue(kSyncPausedKey, QStringLiteral("yes"));
    repository().writeValue(kDefaultPriorityKey, QStringLiteral("2"));
    repository().writeValue(kHideOthersTasksKey, QStringLiteral("true"));
    // This key has no field in the record and must be passed over when the record is built.
    repository().writeValue(QStringLiteral("filters_migrated_v21"), QStringLiteral("1"));

    AppSettings expected;
    expected.defaultPriority = TaskPriority::P2;
    expected.hideOthersTasks = true;
    EXPECT_EQ(repository().readSettings(), expected);
}

TEST_F(SettingsRepositoryTest, WatchedValueFollowsWritesAndRemoval)
{
    const auto value = repository().watchValue(QStringLiteral("recent_views"));
    // The first value arrives through the event loop, so straight after the call the watch is
    // still loading.
    EXPECT_TRUE(value->value().isLoading());
    test::drainEvents();
    ASSERT_TRUE(value->value().hasData());
    // Loaded without a row is a state of its own: there is data, and that data is nullopt. A
    // reader must not take it for loading.
    EXPECT_EQ(value->value().value(), std::nullopt);

    repository().writeValue(QStringLiteral("recent_views"), QStringLiteral("[1]"));
    test::drainEvents();
    EXPECT_EQ(value->value().value(), QStringLiteral("[1]"));

    repository().removeValue(QStringLiteral("recent_views"));
    test::drainEvents();
    // Removal is reported as nullopt, and the watch stays alive.
    EXPECT_EQ(value->value().value(), std::nullopt);
}

TEST_F(SettingsRepositoryTest, AppSettingsProviderIsLiveAndSharedInTheScope)
{
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db());
    const auto settings = scope.read(appSettingsProvider);
    // Reading the provider twice in one scope must return the same object, so its readers share
    // one live record.
    EXPECT_EQ(scope.read(appSettingsProvider), settings);
    EXPECT_TRUE(settings->value().isLoading());
    test::drainEvents();
    ASSERT_TRUE(settings->value().hasData());
    EXPECT_EQ(settings->value().value(), AppSettings());

    // A write by any owner of the table reaches the record, not only the controller's.
    scope.read(settingsControllerProvider)->setThemeMode(AppThemeMode::Dark);
    // This write goes through a repository made outside the scope, while the theme came through
    // the scope's controller. Both must show up after a single drain.
    repository().writeValue(kFirstDayOfWeekKey, QStringLiteral("7"));
    test::drainEvents();
    EXPECT_EQ(settings->value().value().themeMode, AppThemeMode::Dark);
    EXPECT_EQ(settings->value().value().firstDayOfWeek, 7);
}

TEST_F(SettingsRepositoryTest, ProvidersNeedTheDatabaseOverride)
{
    ProviderScope scope;
    // Creating the scope without a database is fine. The error comes when a provider that needs
    // the database is first read.
    EXPECT_THROW(scope.read(settingsRepositoryProvider), UnimplementedError);
}

} // namespace
} // namespace korvane
