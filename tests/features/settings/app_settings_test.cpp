/*
 * Checks how stored text values become an AppSettings object through AppSettings::fromValues,
 * which takes key and value rows and fills in a default wherever a row is absent or its text can't
 * be read. Most cases go through settingsWith, which decodes a single row, so a result can depend
 * only on that one key. Tables pair stored texts with expected results, and an empty optional in a
 * table stands for the field's own default. The first test pins those defaults by number, and
 * later tables lean on them. Nothing here touches a database.
 */
#include "features/settings/domain/app_settings.h"
#include "features/settings/domain/settings_keys.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

AppSettings settingsWith(const QString& key, const QString& value)
{
    return AppSettings::fromValues({{key, value}});
}

TEST(AppSettingsTest, NoRowsGiveEveryDefault)
{
    // The fields are pinned one by one because the closing comparison with AppSettings() alone
    // would still pass if a default were changed in the type itself. That comparison in turn shows
    // that decoding no rows and default construction agree.
    const AppSettings settings = AppSettings::fromValues({});
    EXPECT_EQ(settings.firstDayOfWeek, 1);
    EXPECT_EQ(settings.defaultPriority, TaskPriority::P4);
    EXPECT_EQ(settings.themeMode, AppThemeMode::System);
    EXPECT_TRUE(settings.notificationsEnabled);
    EXPECT_EQ(settings.deadlineLeadMinutes, 1440);
    EXPECT_FALSE(settings.dailyDigestEnabled);
    EXPECT_EQ(settings.dailyDigestMinutes, 480);
    EXPECT_FALSE(settings.reportsResetAt.has_value());
    EXPECT_TRUE(settings.autoArchiveEnabled);
    EXPECT_EQ(settings.autoArchiveDays, 30);
    EXPECT_FALSE(settings.autoDeleteArchiveEnabled);
    EXPECT_EQ(settings.autoDeleteArchiveDays, 90);
    EXPECT_FALSE(settings.syncPaused);
    EXPECT_EQ(settings.defaultReminderMinutes, 540);
    EXPECT_FALSE(settings.defaultQuickAddProjectId.has_value());
    EXPECT_FALSE(settings.defaultShowCompleted);
    EXPECT_FALSE(settings.hideOthersTasks);
    // Order counts here: QList equality compares position by position, so the same four actions in
    // another order would fail.
    EXPECT_EQ(settings.quickAddActions, (QList<QuickAddAction>{QuickAddAction::DueDate, QuickAddAction::Deadline,
                                                               QuickAddAction::Priority, QuickAddAction::Reminder}));
    EXPECT_EQ(settings, AppSettings());
}

TEST(AppSettingsTest, BooleanKeysAcceptOnlyExactWords)
{
    struct Case
    {
        const char* value;
        std::optional<bool> expected; // none: the field's default
    };
    // The match is on the exact text, with no trimming and no case folding. "TRUE" and " 1" are
    // unreadable rather than true, and "2" shows that a nonzero number is not taken as true.
    const QList<Case> cases{
        {"1", true},     {"true", true},   {"0", false},     {"false", false}, {"TRUE", std::nullopt},
        {"False", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt}, {" 1", std::nullopt}, {"2", std::nullopt},
    };
    struct Key
    {
        // A pointer to the key constant and a pointer to the member let one loop run the whole
        // table over fields of the same type. A new boolean setting is covered by adding one row.
        const QString* key;
        bool AppSettings::*field;
    };
    const QList<Key> keys{
        {&kNotificationsEnabledKey, &AppSettings::notificationsEnabled},
        {&kDailyDigestEnabledKey, &AppSettings::dailyDigestEnabled},
        {&kAutoArchiveEnabledKey, &AppSettings::autoArchiveEnabled},
        {&kAutoDeleteArchiveEnabledKey, &AppSettings::autoDeleteArchiveEnabled},
        {&kSyncPausedKey, &AppSettings::syncPaused},
        {&kDefaultShowCompletedKey, &AppSettings::defaultShowCompleted},
        {&kHideOthersTasksKey, &AppSettings::hideOthersTasks},
    };
    // Unreadable text must give the field's own default, not simply false. For example "yes" is
    // expected to give true for notificationsEnabled but false for syncPaused.
    const AppSettings defaults;
    for (const Key& key : keys) {
        for (const Case& c : cases) {
            // The loops repeat the same expectation for many pairs, so the trace adds the key and
            // the quoted value to a failure. The quotes make an empty or space-padded value
            // visible.
            SCOPED_TRACE(key.key->toStdString() + " = \"" + c.value + "\"");
            const AppSettings settings = settingsWith(*key.key, QString::fromUtf8(c.value));
            EXPECT_EQ(settings.*key.field, c.expected.value_or(defaults.*key.field));
        }
    }
}

TEST(AppSettingsTest, IntegerKeysUseAnyWholeNumberAndFallBackOnText)
{
    struct Case
    {
        const char* value;
        std::optional<int> expected; // none: the field's default
    };
    // Reading checks the form of the number, not its meaning: "-5" and "99" are kept even for the
    // first day of the week, so code using these fields can't assume a range. "0x10" is not read
    // as 16, and 99999999999 is refused because it exceeds the largest 32-bit int, 2147483647.
    const QList<Case> cases{
        {"7", 7},           {"-5", -5},          {"99", 99},          {"+3", 3},           {"0", 0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt}, {" 7", std::nullopt},
        {"99999999999", std::nullopt},
    };
    struct Key
    {
        const QString* key;
        int AppSettings::*field;
    };
    const QList<Key> keys{
        {&kFirstDayOfWeekKey, &AppSettings::firstDayOfWeek},
        {&kDeadlineLeadMinutesKey, &AppSettings::deadlineLeadMinutes},
        {&kDailyDigestMinutesKey, &AppSettings::dailyDigestMinutes},
        {&kDefaultReminderMinutesKey, &AppSettings::defaultReminderMinutes},
    };
    // The same bad text has a different result per key: "abc" leaves firstDayOfWeek at 1 and
    // deadlineLeadMinutes at 1440.
    const AppSettings defaults;
    for (const Key& key : keys) {
        for (const Case& c : cases) {
            SCOPED_TRACE(key.key->toStdString() + " = \"" + c.value + "\"");
            const AppSettings settings = settingsWith(*key.key, QString::fromUtf8(c.value));
            EXPECT_EQ(settings.*key.field, c.expected.value_or(defaults.*key.field));
        }
    }
}

// A day count below one would make the next pass archive or delete every finished
// task, so such a stored value counts as unreadable.
TEST(AppSettingsTest, AutoArchiveDayCountsAreAtLeastOne)
{
    // Two expected columns are needed because the two settings fall back to different defaults, 30
    // days for archiving and 90 for deleting.
    struct Case
    {
        const char* value;
        int archiveDays;
        int deleteDays;
    };
    // A count below one goes back to the default and is not raised to the nearest allowed value:
    // "0" gives 30 and 90, not 1 and 1. "1" is the smallest count that is kept as stored.
    const QList<Case> cases{
        {"1", 1, 1}, {"45", 45, 45}, {"365", 365, 365}, {"0", 30, 90}, {"-5", 30, 90}, {"x", 30, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(settingsWith(kAutoArchiveDaysKey, QString::fromUtf8(c.value)).autoArchiveDays, c.archiveDays);
        EXPECT_EQ(settingsWith(kAutoDeleteArchiveDaysKey, QString::fromUtf8(c.value)).autoDeleteArchiveDays, c.deleteDays);
    }
}

TEST(AppSettingsTest, PriorityReadsOneToFourAndFallsBackToP4)
{
    // Numbers outside 1 to 4 are not clamped to the nearest priority. "0" and "-1" lie next to P1
    // yet give P4, the same result as the word "high".
    const QList<std::pair<const char*, TaskPriority>> cases{
        {"1", TaskPriority::P1}, {"2", TaskPriority::P2}, {"3", TaskPriority::P3}, {"4", TaskPriority::P4},
        {"7", TaskPriority::P4}, {"0", TaskPriority::P4}, {"-1", TaskPriority::P4}, {"high", TaskPriority::P4},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(settingsWith(kDefaultPriorityKey, QString::fromUtf8(value)).defaultPriority, expected);
    }
}

TEST(AppSettingsTest, ThemeModeMatchesNamesExactly)
{
    // A differently cased name or one with a trailing space falls back to System, so whatever
    // writes this setting has to store the exact lower-case word.
    const QList<std::pair<const char*, AppThemeMode>> cases{
        {"system", AppThemeMode::System}, {"light", AppThemeMode::Light}, {"dark", AppThemeMode::Dark},
        {"Dark", AppThemeMode::System},   {"DARK", AppThemeMode::System}, {"", AppThemeMode::System},
        {"dark ", AppThemeMode::System},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(settingsWith(kThemeModeKey, QString::fromUtf8(value)).themeMode, expected);
    }
}

TEST(AppSettingsTest, ReportsResetAtReadsEpochMillisAsLocalInstant)
{
    // Zero is a real instant, the epoch, and must not be confused with no reset time, which is an
    // empty optional.
    EXPECT_EQ(settingsWith(kReportsResetAtKey, QStringLiteral("0")).reportsResetAt, QDateTime::fromMSecsSinceEpoch(0));
    const std::optional<QDateTime> at = settingsWith(kReportsResetAtKey, QStringLiteral("1704443400000")).reportsResetAt;
    // Stops the test here if decoding failed, since the next lines dereference the optional.
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->toMSecsSinceEpoch(), 1704443400000);
    // Checked apart from the milliseconds because the same instant can be held in UTC or in local
    // time, and the millisecond count does not tell them apart.
    EXPECT_EQ(at->timeSpec(), Qt::LocalTime);
    // Unreadable covers more than text: the two sixteen-digit values fit in 64 bits but are still
    // refused, one on each side of zero, while the last value does not fit in a signed 64-bit
    // integer at all.
    for (const char* unreadable : {"", "soon", "1.5", "8640000000000001", "-8640000000000001", "99999999999999999999"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_FALSE(settingsWith(kReportsResetAtKey, QString::fromUtf8(unreadable)).reportsResetAt.has_value());
    }
}

TEST(AppSettingsTest, EmptyDefaultProjectMeansTheInbox)
{
    // An empty stored text gives the same result as an absent row, so clearing the choice does not
    // require deleting the row.
    EXPECT_FALSE(settingsWith(kDefaultQuickAddProjectIdKey, QString()).defaultQuickAddProjectId.has_value());
    EXPECT_EQ(settingsWith(kDefaultQuickAddProjectIdKey, QStringLiteral("p-1")).defaultQuickAddProjectId, QStringLiteral("p-1"));
}

TEST(AppSettingsTest, QuickAddActionsDecodeFromTheirKey)
{
    // "-" is the stored form of a deliberately empty list. Empty text can't serve for that,
    // because it decodes to the full list as if nothing had been chosen.
    EXPECT_TRUE(settingsWith(kQuickAddActionsKey, QStringLiteral("-")).quickAddActions.isEmpty());
    EXPECT_EQ(settingsWith(kQuickAddActionsKey, QString()).quickAddActions, allQuickAddActions());
    // The stored order is kept and actions not named are left out: "reminder,due" gives Reminder
    // before DueDate and nothing else.
    EXPECT_EQ(settingsWith(kQuickAddActionsKey, QStringLiteral("reminder,due")).quickAddActions,
              (QList<QuickAddAction>{QuickAddAction::Reminder, QuickAddAction::DueDate}));
}

TEST(AppSettingsTest, OneBadValueDoesNotHideTheOthersAndUnknownKeysAreIgnored)
{
    // Good rows stand on both sides of the bad one, so a decoder that stopped at "Sunday" would
    // miss syncPaused. The last key belongs to no field and must not disturb the result.
    const AppSettings settings = AppSettings::fromValues({
        {kThemeModeKey, QStringLiteral("dark")},
        {kFirstDayOfWeekKey, QStringLiteral("Sunday")},
        {kSyncPausedKey, QStringLiteral("1")},
        {QStringLiteral("display_options:today"), QStringLiteral("{\"sort\":\"date\"}")},
    });
    // Starting from the defaults and comparing whole objects also catches a change in a field that
    // no row mentions. firstDayOfWeek stays at 1 here because "Sunday" is not a number.
    AppSettings expected;
    expected.themeMode = AppThemeMode::Dark;
    expected.syncPaused = true;
    EXPECT_EQ(settings, expected);
}

} // namespace
} // namespace korvane
