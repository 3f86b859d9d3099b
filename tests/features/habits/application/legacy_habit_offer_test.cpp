/*
 * Checks how habits left behind in an old database file are offered to an account, then imported
 * or left there. Two databases are in play: legacyFile(), which the helpers write with raw SQL,
 * and db(), the account's own. Each offerTo() builds a new offer over the same file, device
 * settings and account database, so an answer that a later call still respects must have been
 * stored outside the offer object. The tests park habits, answer, then ask again and look at both
 * databases.
 */
#include "database/daos/habit_dao.h"
#include "database/device_settings.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "features/habits/application/legacy_habit_offer.h"
#include "shared/backend/current_user.h"
#include "support/provider_fixture.h"
#include "support/temp_database.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QString kUser = QStringLiteral("u1");

// The signed-out file of an older single-file version, with its habits parked, and
// the signed-in account's own file (the fixture's database).
class LegacyHabitOfferTest : public ProviderFixture
{
protected:
    LegacyHabitOfferTest() { setCurrentUserId(kUser); }
    // The current user lives outside the fixture, so it is cleared here; otherwise the next test
    // would start signed in as u1.
    ~LegacyHabitOfferTest() override { setCurrentUserId(std::nullopt); }

    void run(const QString& sql, const QList<SqlValue>& arguments = {})
    {
        Connection connection(legacyFile());
        Statement statement(connection, sql);
        statement.bindAll(arguments);
        statement.execute();
    }

    void parkHabits()
    {
        run(QStringLiteral("CREATE TABLE habits_backup_v18 (id TEXT, name TEXT, question TEXT, color TEXT, type INTEGER, "
                           "unit TEXT, target REAL, target_type INTEGER, freq_numerator INTEGER, freq_denominator INTEGER, "
                           "reminder_minutes INTEGER, notes TEXT, sort_order INTEGER, is_archived INTEGER)"));
        run(QStringLiteral("CREATE TABLE habit_entries_backup_v18 (habit_id TEXT, date_key INTEGER, value REAL)"));
        parkHabit(QStringLiteral("run"), QStringLiteral("Бег"));
        parkHabit(QStringLiteral("read"), QStringLiteral("Чтение"));
        // Marks are parked for run and gone, but no habit gone is parked, so an import has to pass
        // the second mark over.
        run(QStringLiteral("INSERT INTO habit_entries_backup_v18 VALUES ('run', 20240501, 5.0)"));
        run(QStringLiteral("INSERT INTO habit_entries_backup_v18 VALUES ('gone', 20240501, 1.0)"));
    }

    void parkHabit(const QString& id, const QString& name)
    {
        run(QStringLiteral("INSERT INTO habits_backup_v18 VALUES (?1, ?2, '', '#FF0000', 1, 'км', 5, 0, 1, 1, NULL, '', 0, 0)"),
            {id, name});
    }

    void recordFileAccount(const QString& userId)
    {
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT)"));
        run(QStringLiteral("INSERT OR REPLACE INTO sync_meta VALUES ('account_id', ?1)"), {userId});
    }

    // True while either parked table is left, since the pattern matches habits_backup_v18 and
    // habit_entries_backup_v18 alike; a false result therefore proves that both are gone. The
    // read-only mode keeps the check from changing the file.
    bool backupsRemain()
    {
        Connection connection(legacyFile(), Connection::OpenMode::ReadOnly);
        Statement query(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%backup_v18'"));
        return query.step();
    }

    LegacyHabitOffer offerTo(const QString& userId) { return LegacyHabitOffer(legacyFile(), device, db(), userId); }
    QString legacyFile() const { return dir.path(); }

    TempDatabaseDir dir;
    DeviceSettings device{QStringLiteral(":memory:")};
};

TEST_F(LegacyHabitOfferTest, AsksOnlyAboutHabitsNoAccountRecorded)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        qint64 offered;
    };
    const QList<Case> cases{
        {"no old file", [] {}, 0},
        {"an old file without parked habits",
         [this] { run(QStringLiteral("CREATE TABLE t (x)")); }, 0},
        {"parked habits of no recorded account", [this] { parkHabits(); }, 2},
        // That account's own migration takes them when its file is taken over.
        {"parked habits of a recorded account",
         [this] {
             parkHabits();
             recordFileAccount(QStringLiteral("someone"));
         },
         0},
        {"only marks parked",
         [this] {
             // The drop leaves both marks parked, but the offer counts habits, so there is nothing
             // to ask about.
             parkHabits();
             run(QStringLiteral("DROP TABLE habits_backup_v18"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a file. parkHabits() creates its tables without IF NOT EXISTS,
        // so a file left by the case before would make it fail.
        QFile::remove(legacyFile());
        c.arrange();
        EXPECT_EQ(offerTo(kUser).habitsToOffer(), c.offered);
    }
}

TEST_F(LegacyHabitOfferTest, ImportingMakesThemTheAccountsAndEmptiesTheOldFile)
{
    parkHabits();
    // The account already has read under another name, so the import meets one new id and one that
    // is taken.
    HabitsCompanion synced = HabitsCompanion::insert(QStringLiteral("read"), QStringLiteral("Чтение (с телефона)"));
    db().insert(db().habits(), synced);
    offerTo(kUser).importHabits();

    // From here run names the imported habit and hides the fixture's run() helper.
    const auto run = db().habitDao().findHabit(QStringLiteral("run"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->name, QStringLiteral("Бег"));
    EXPECT_EQ(run->userId, kUser);
    // A habit already in the account stays as it is.
    EXPECT_EQ(db().habitDao().findHabit(QStringLiteral("read"))->name, QStringLiteral("Чтение (с телефона)"));
    const QList<HabitMark> marks = valueOf(db().habitDao().watchMarksForHabit(QStringLiteral("run")));
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().dateKey, 20240501);
    EXPECT_TRUE(valueOf(db().habitDao().watchMarksForHabit(QStringLiteral("gone"))).isEmpty());
    EXPECT_FALSE(backupsRemain());
    // Nobody is asked about them again.
    EXPECT_EQ(offerTo(kUser).habitsToOffer(), 0);
    EXPECT_EQ(offerTo(QStringLiteral("u2")).habitsToOffer(), 0);
}

TEST_F(LegacyHabitOfferTest, LeavingThemStopsAskingThisAccountOnly)
{
    parkHabits();
    offerTo(kUser).leaveHabits();
    EXPECT_EQ(offerTo(kUser).habitsToOffer(), 0);
    EXPECT_TRUE(backupsRemain());
    EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());
    // u2 still gets both habits offered, so the refusal is kept per account and not as one flag
    // for the device.
    EXPECT_EQ(offerTo(QStringLiteral("u2")).habitsToOffer(), 2);
}

TEST_F(LegacyHabitOfferTest, AnUnreadableHabitImportsNothingAndKeepsThemParked)
{
    parkHabits();
    // Only read is broken and run could still be copied, yet the account must end up with no
    // habits: the import is all or nothing, and the parked tables stay for another try.
    run(QStringLiteral("UPDATE habits_backup_v18 SET color = NULL WHERE id = 'read'"));
    EXPECT_ANY_THROW(offerTo(kUser).importHabits());
    EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());
    EXPECT_TRUE(backupsRemain());
    EXPECT_EQ(offerTo(kUser).habitsToOffer(), 2);
}

} // namespace
