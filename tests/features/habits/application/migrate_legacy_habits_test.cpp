/*
 * Checks the migration that moves habits parked in backup tables of the account's own database
 * into its live habit tables. The fixture creates those tables with one habit, old, and the tests
 * vary the signed-in user, the account_id row in sync_meta and the marks before they call
 * migrateLegacyHabits(). The habits are claimed when that row names the signed-in user. The
 * backups are dropped after the copy, which is what backupsRemain() observes.
 */
#include "database/daos/habit_dao.h"
#include "shared/backend/current_user.h"
#include "features/habits/application/migrate_legacy_habits.h"
#include "features/habits/domain/habit_stats.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class MigrateLegacyHabitsTest : public ProviderFixture
{
protected:
    MigrateLegacyHabitsTest()
    {
        db().customStatement(QStringLiteral(
            "CREATE TABLE habits_backup_v18 (id TEXT, name TEXT, question TEXT, color TEXT, type INTEGER, unit TEXT, "
            "target REAL, target_type INTEGER, freq_numerator INTEGER, freq_denominator INTEGER, "
            "reminder_minutes INTEGER, notes TEXT, sort_order INTEGER, is_archived INTEGER)"));
        db().customStatement(QStringLiteral("CREATE TABLE habit_entries_backup_v18 (habit_id TEXT, date_key INTEGER, value REAL)"));
        addLegacyHabit("old", "Старая привычка");
    }

    ~MigrateLegacyHabitsTest() override { setCurrentUserId(std::nullopt); }

    void addLegacyHabit(const QString& id, const QString& name)
    {
        // The values are easy to tell apart, such as 3 times in 7 days, a reminder at minute 480
        // and the archived flag, so a column read from the wrong position shows up in the copied
        // habit.
        db().customStatement(QStringLiteral("INSERT INTO habits_backup_v18 VALUES (?1, ?2, 'Сделали?', '#FF0000', 1, 'км', "
                                            "5, 0, 3, 7, 480, '', 2, 1)"),
                             {id, name});
    }

    void addLegacyMark(const QString& habitId, qint64 key, double value)
    {
        db().customStatement(QStringLiteral("INSERT INTO habit_entries_backup_v18 VALUES (?1, ?2, ?3)"), {habitId, key, value});
    }

    // The account the file records as the one that synced it.
    void recordFileAccount(const QString& userId)
    {
        db().customStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT)"));
        db().customStatement(QStringLiteral("INSERT OR REPLACE INTO sync_meta VALUES ('account_id', ?1)"), {userId});
    }

    bool backupsRemain()
    {
        return !db().customSelectRows(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%backup_v18'")).isEmpty();
    }

    // Collects the marks into a map by date key, so one comparison covers the whole set: an extra
    // mark fails it just as a missing one does.
    HabitValues marksOf(const QString& habitId)
    {
        HabitValues values;
        for (const HabitMark& mark : valueOf(db().habitDao().watchMarksForHabit(habitId)))
            values.insert(mark.dateKey, mark.value);
        return values;
    }
};

TEST_F(MigrateLegacyHabitsTest, WaitsForASignedInUser)
{
    setCurrentUserId(std::nullopt);
    migrateLegacyHabits(db());
    EXPECT_TRUE(backupsRemain());
    EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());
}

TEST_F(MigrateLegacyHabitsTest, CopiesHabitsAndTheirMarksThenDropsTheBackups)
{
    addLegacyMark("old", 20240501, 4.0);
    // A zero mark is not carried over, which is why the expected map below holds 1 May alone.
    addLegacyMark("old", 20240502, 0.0);
    // No parked habit has this id, so the mark has no owner and goes with the dropped table.
    addLegacyMark("orphan", 20240501, 1.0);
    recordFileAccount(QStringLiteral("u1"));
    setCurrentUserId(QStringLiteral("u1"));
    migrateLegacyHabits(db());

    const auto habit = db().habitDao().findHabit("old");
    ASSERT_TRUE(habit);
    EXPECT_EQ(habit->name, "Старая привычка");
    EXPECT_EQ(habit->unit, "км");
    EXPECT_EQ(habit->freqNumerator, 3);
    EXPECT_EQ(habit->reminderMinutes, 480);
    EXPECT_TRUE(habit->isArchived);
    EXPECT_EQ(habit->userId, "u1");
    EXPECT_EQ(marksOf("old"), (HabitValues{{20240501, 4.0}}));
    EXPECT_TRUE(marksOf("orphan").isEmpty());
    EXPECT_FALSE(backupsRemain());
}

TEST_F(MigrateLegacyHabitsTest, KeepsExistingHabitsAndNewerMarks)
{
    recordFileAccount(QStringLiteral("u1"));
    setCurrentUserId(QStringLiteral("u1"));
    HabitsCompanion existing = HabitsCompanion::insert("old", "Синхронизированная");
    db().insert(db().habits(), existing);
    // Both sides have a mark for 1 May, and the account's 9.0 must win over the parked 4.0. The
    // mark for 3 May exists only in the backup and is added.
    db().habitDao().setMark("old", 20240501, 9.0);
    addLegacyMark("old", 20240501, 4.0);
    addLegacyMark("old", 20240503, 2.0);
    migrateLegacyHabits(db());

    EXPECT_EQ(db().habitDao().findHabit("old")->name, "Синхронизированная");
    EXPECT_EQ(marksOf("old"), (HabitValues{{20240501, 9.0}, {20240503, 2.0}}));
}

TEST_F(MigrateLegacyHabitsTest, ANullRequiredColumnStopsBeforeTheDrop)
{
    // The migration returns without throwing here, unlike importHabits() of the offer, as an
    // escaping exception would fail the test. The surviving tables are the sign that the parked
    // data was kept.
    db().customStatement(QStringLiteral("UPDATE habits_backup_v18 SET color = NULL"));
    recordFileAccount(QStringLiteral("u1"));
    setCurrentUserId(QStringLiteral("u1"));
    migrateLegacyHabits(db());
    EXPECT_TRUE(backupsRemain());
}

TEST_F(MigrateLegacyHabitsTest, OnlyTheAccountThatSyncedTheFileClaimsItsHabits)
{
    struct Case
    {
        const char* name;
        std::optional<QString> fileAccount;
        bool claimed;
    };
    // The cases share one database, so the one that claims the habits stands last: it drops the
    // backup tables, and a later case would find nothing to claim.
    const QList<Case> cases{
        {"another account's file", QStringLiteral("someone-else"), false},
        {"a file that never recorded its account", std::nullopt, false},
        {"this account's file", QStringLiteral("u1"), true},
    };
    setCurrentUserId(QStringLiteral("u1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileAccount)
            recordFileAccount(*c.fileAccount);
        migrateLegacyHabits(db());
        EXPECT_EQ(backupsRemain(), !c.claimed);
        EXPECT_EQ(db().habitDao().findHabit("old").has_value(), c.claimed);
    }
}

} // namespace
