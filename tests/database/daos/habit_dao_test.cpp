/*
 * Checks the habit DAO: habits with their order, archive flag and limits, and the per-day marks
 * that hang on them. setMark is the one entry point for marks, and its value decides between
 * inserting, updating and removing. Habits are created through the DAO, while marks that setMark
 * could not produce are inserted directly. Several tests also compare the count of pending
 * uploads, because a refused or pointless write must not reach the sync queue either.
 */
#include "database/daos/habit_dao.h"
#include "database/schema/invalid_data_error.h"
#include "database/sqlite/database_error.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace korvane {
namespace {

using test::kLongAgo;

class HabitDaoTest : public test::DatabaseFixture
{
protected:
    // Tests begin with nobody signed in; those that need a user set one themselves.
    void SetUp() override { setCurrentUserId(std::nullopt); }
    void TearDown() override { setCurrentUserId(std::nullopt); }

    HabitDao& dao() { return db().habitDao(); }

    // Returns the id made by createHabit, which the caller needs for everything else. The default
    // creation time is evaluated anew on each call, so tests that check order pass fixed times
    // instead.
    QString addHabit(const QString& name, qint64 sortOrder = 0, bool archived = false,
                     const QDateTime& createdAt = QDateTime::currentDateTime())
    {
        HabitsCompanion habit;
        habit.name = name;
        habit.sortOrder = sortOrder;
        habit.isArchived = archived;
        habit.createdAt = createdAt;
        return dao().createHabit(habit);
    }

    // A mark as a download from another device would bring it.
    QString addMarkRow(const QString& habitId, qint64 dateKey, double value, const QDateTime& createdAt)
    {
        const QString id = newUuid();
        HabitEntriesCompanion mark = HabitEntriesCompanion::insert(id, habitId, dateKey);
        mark.value = value;
        mark.createdAt = createdAt;
        mark.updatedAt = createdAt;
        db().insert(db().habitEntries(), mark);
        return id;
    }

    // Oldest first, so with two rows at(0) is the older and at(1) the newer. Returning a list also
    // exposes duplicates.
    QList<HabitMark> marksOf(const QString& habitId, qint64 dateKey)
    {
        return db().select(db().habitEntries(), QStringLiteral("WHERE habit_id = ?1 AND date_key = ?2 ORDER BY created_at"),
                           {habitId, dateKey});
    }

    static QStringList names(const QList<HabitRow>& habits)
    {
        QStringList result;
        for (const HabitRow& habit : habits)
            result << habit.name;
        return result;
    }
};

// The id in the record is replaced by a fresh version 4 UUID, so given-id must not be found
// afterwards. For the user it is the other way round: one given in the record beats the signed-in
// one.
TEST_F(HabitDaoTest, CreateHabitTakesNewIdAndTheCallersOrSignedInUser)
{
    struct Case
    {
        const char* name;
        // Left empty, this is a column that was not given, which makes createHabit fall back on
        // the signed-in user.
        Value<QString> givenUser;
        std::optional<QString> signedIn;
        std::optional<QString> expectedUser;
    };
    const QList<Case> cases{
        {"the record's user is kept", QStringLiteral("owner"), QStringLiteral("me"), QStringLiteral("owner")},
        {"no user in the record: the signed-in user", {}, QStringLiteral("me"), QStringLiteral("me")},
        {"nobody signed in: no user", {}, std::nullopt, std::nullopt},
    };
    const QRegularExpression uuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentUserId(c.signedIn);
        HabitsCompanion habit = HabitsCompanion::insert(QStringLiteral("given-id"), QStringLiteral("Бег"));
        habit.userId = c.givenUser;

        const QString id = dao().createHabit(habit);

        EXPECT_TRUE(uuidV4.match(id).hasMatch()) << id.toStdString();
        const auto stored = dao().findHabit(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->userId, c.expectedUser);
        EXPECT_EQ(stored->name, QStringLiteral("Бег"));
        // Neither color nor freqDenominator is set in the record; both checks are on the default
        // values.
        EXPECT_EQ(stored->color, QStringLiteral("#14B8A6"));
        EXPECT_EQ(stored->freqDenominator, 1);
    }
    EXPECT_FALSE(dao().findHabit(QStringLiteral("given-id")));
}

// An empty name and one of 201 characters are refused on creation, and the long one on update too.
// Listing with archived habits included makes sure nothing slipped in unseen.
TEST_F(HabitDaoTest, NameOutsideItsLimitsIsRefusedAndNothingStored)
{
    for (const QString& name : {QString(), QString(201, QLatin1Char('x'))}) {
        SCOPED_TRACE(name.size());
        HabitsCompanion habit;
        habit.name = name;
        EXPECT_THROW(dao().createHabit(habit), InvalidDataError);
    }
    const QString id = addHabit(QStringLiteral("Чтение"));
    HabitsCompanion tooLong;
    tooLong.name = QString(201, QLatin1Char('x'));
    EXPECT_THROW(dao().updateHabit(id, tooLong), InvalidDataError);
    EXPECT_EQ(names(dao().allHabits(true)), QStringList{QStringLiteral("Чтение")});
}

// B and C share order 1, so creation time decides: B at one day, C at two. Archived and A share
// order 0, with Archived the older, so it leads the full list and is absent from the default one.
TEST_F(HabitDaoTest, ListsAreBySortOrderThenCreationAndHideArchivedUnlessAsked)
{
    addHabit(QStringLiteral("C"), 1, false, kLongAgo.addDays(2));
    addHabit(QStringLiteral("A"), 0, false, kLongAgo.addDays(3));
    addHabit(QStringLiteral("B"), 1, false, kLongAgo.addDays(1));
    addHabit(QStringLiteral("Archived"), 0, true, kLongAgo);

    const auto active = dao().watchHabits();
    const auto all = dao().watchHabits(true);
    test::drainEvents();

    ASSERT_TRUE(active->value().hasData());
    ASSERT_TRUE(all->value().hasData());
    const QStringList expectedActive{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList expectedAll{QStringLiteral("Archived"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(names(active->value().value()), expectedActive);
    EXPECT_EQ(names(all->value().value()), expectedAll);
    EXPECT_EQ(names(dao().allHabits()), expectedActive);
    EXPECT_EQ(names(dao().allHabits(true)), expectedAll);
}

// createHabit keeps the timestamps given in the record, which lets the test start from an old
// stamp. The update carries a new createdAt on purpose: it must be dropped, while updatedAt is
// renewed without being asked for.
TEST_F(HabitDaoTest, UpdateWritesOnlyPresentColumnsAndStampsUpdatedAt)
{
    HabitsCompanion habit;
    habit.name = QStringLiteral("Вода");
    habit.unit = QStringLiteral("стаканы");
    habit.createdAt = kLongAgo;
    habit.updatedAt = kLongAgo;
    const QString id = dao().createHabit(habit);

    HabitsCompanion changes;
    changes.target = 8.0;
    changes.createdAt = QDateTime::currentDateTime(); // never rewritten
    EXPECT_EQ(dao().updateHabit(id, changes), 1);

    const auto stored = dao().findHabit(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->target, 8.0);
    EXPECT_EQ(stored->unit, QStringLiteral("стаканы"));
    EXPECT_EQ(stored->name, QStringLiteral("Вода"));
    EXPECT_EQ(stored->createdAt, kLongAgo);
    EXPECT_GT(stored->updatedAt, kLongAgo);

    // The result is the number of rows changed, so an unknown id gives 0 and no exception.
    EXPECT_EQ(dao().updateHabit(QStringLiteral("missing"), changes), 0);
}

// Archiving takes the habit out of the default list, but the watch on the single habit keeps
// delivering it with its flag set.
TEST_F(HabitDaoTest, SetArchivedFlipsTheFlagAndTheWatchersFollow)
{
    const QString id = addHabit(QStringLiteral("Зарядка"));
    const auto habit = dao().watchHabit(id);
    const auto active = dao().watchHabits();
    test::drainEvents();
    ASSERT_TRUE(habit->value().hasData());
    EXPECT_EQ(active->value().value().size(), 1);

    EXPECT_EQ(dao().setArchived(id, true), 1);
    test::drainEvents();
    ASSERT_TRUE(habit->value().value());
    EXPECT_TRUE(habit->value().value()->isArchived);
    EXPECT_TRUE(active->value().value().isEmpty());

    EXPECT_EQ(dao().setArchived(id, false), 1);
    test::drainEvents();
    EXPECT_FALSE(habit->value().value()->isArchived);
    EXPECT_EQ(dao().setArchived(QStringLiteral("missing"), true), 0);
}

// Three calls for the same day walk through the life of a mark: 1.0 inserts a row, 2.0 changes
// that row while its id and createdAt stay, and 0.0 removes it.
TEST_F(HabitDaoTest, MarkIsInsertedThenUpdatedInPlaceThenRemoved)
{
    setCurrentUserId(QStringLiteral("me"));
    const QString habitId = addHabit(QStringLiteral("Бег"));
    const qint64 day = 20240331;

    dao().setMark(habitId, day, 1.0);
    QList<HabitMark> marks = marksOf(habitId, day);
    ASSERT_EQ(marks.size(), 1);
    const HabitMark first = marks.first();
    EXPECT_EQ(first.value, 1.0);
    EXPECT_EQ(first.userId, QStringLiteral("me"));
    EXPECT_EQ(first.createdAt, first.updatedAt);

    // Backdate, so the second write's stamp is plainly newer.
    HabitEntriesCompanion backdate;
    backdate.updatedAt = kLongAgo;
    db().update(db().habitEntries(), backdate, QStringLiteral("id = ?1"), {first.id});

    dao().setMark(habitId, day, 2.0);
    marks = marksOf(habitId, day);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().id, first.id);
    EXPECT_EQ(marks.first().value, 2.0);
    EXPECT_EQ(marks.first().createdAt, first.createdAt);
    EXPECT_GT(marks.first().updatedAt, kLongAgo);

    dao().setMark(habitId, day, 0.0);
    EXPECT_TRUE(marksOf(habitId, day).isEmpty());
}

// Infinity and NaN are refused as a target on both create and update. For marks, the test covers
// positive infinity; NaN has its own meaning there and is covered by the tests that follow.
TEST_F(HabitDaoTest, NonFiniteNumbersAreRefusedByNameAndNothingIsStoredOrQueued)
{
    const QString id = addHabit(QStringLiteral("Вода"));
    HabitsCompanion target;
    target.target = 2.5;
    dao().updateHabit(id, target);
    dao().setMark(id, 20240101, 1.0);
    // Taken after the valid writes above, so any difference at the end comes from a call that
    // should have been refused.
    const qint64 queuedBefore = sync().pendingUploadCount();

    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (double bad : {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        HabitsCompanion habit;
        habit.name = QStringLiteral("Сон");
        habit.target = bad;
        try {
            dao().createHabit(habit);
            ADD_FAILURE() << "a non-finite target must be refused";
        } catch (const InvalidDataError& error) {
            // The error has to name the offending column, so that a caller can tell which value
            // was refused.
            EXPECT_EQ(error.columns(), QStringList{QStringLiteral("target")});
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("finite")));
        }
        HabitsCompanion changes;
        changes.target = bad;
        EXPECT_THROW(dao().updateHabit(id, changes), InvalidDataError);
    }
    // The first day already has a mark and the second has none, so both the update and the insert
    // must refuse the value.
    EXPECT_THROW(dao().setMark(id, 20240101, kInfinity), InvalidDataError);
    EXPECT_THROW(dao().setMark(id, 20240102, kInfinity), InvalidDataError);

    EXPECT_EQ(names(dao().allHabits(true)), QStringList{QStringLiteral("Вода")});
    EXPECT_EQ(dao().findHabit(id)->target, 2.5);
    EXPECT_EQ(marksOf(id, 20240101).size(), 1);
    EXPECT_EQ(marksOf(id, 20240101).first().value, 1.0);
    EXPECT_TRUE(marksOf(id, 20240102).isEmpty());
    EXPECT_EQ(sync().pendingUploadCount(), queuedBefore);
}

// Zero, negative zero, negative numbers and NaN all mean no mark for the day. On an empty day
// there is nothing to remove, so not even a delete may be queued for upload.
TEST_F(HabitDaoTest, ValueNotAboveZeroOnAnEmptyDayWritesNothing)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    const qint64 queuedBefore = sync().pendingUploadCount();
    for (double value : {0.0, -0.0, -1.0, -1e9, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        dao().setMark(habitId, 20240101, value);
        EXPECT_TRUE(marksOf(habitId, 20240101).isEmpty());
    }
    EXPECT_EQ(sync().pendingUploadCount(), queuedBefore);
}

// NaN is false in every ordered comparison, so a test such as value <= 0 would let it through, and
// SQLite turns a bound NaN into NULL. It has to end up with the removals.
TEST_F(HabitDaoTest, NanRemovesTheDayInsteadOfStoringAnUnreadableMark)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    dao().setMark(habitId, 20240101, 3.0);
    dao().setMark(habitId, 20240101, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(marksOf(habitId, 20240101).isEmpty());
}

// Writing and clearing treat duplicates differently. A positive value goes to the newest row and
// leaves the older one with its value and stamp; zero clears the day by removing both rows.
TEST_F(HabitDaoTest, DayWithTwoRowsFromTwoDevices)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    const qint64 day = 20240330;
    const QString older = addMarkRow(habitId, day, 1.0, kLongAgo);
    const QString newer = addMarkRow(habitId, day, 1.0, kLongAgo.addSecs(60));
    // The key holds year, month and day as digits, so adding 1 to 20240330 gives the following
    // day. This mark must survive when the day before is cleared.
    const QString otherDay = addMarkRow(habitId, day + 1, 1.0, kLongAgo);

    // The newest row is the one every screen shows, so the change goes there.
    dao().setMark(habitId, day, 3.0);
    QList<HabitMark> marks = marksOf(habitId, day);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks.at(0).id, older);
    EXPECT_EQ(marks.at(0).value, 1.0);
    EXPECT_EQ(marks.at(0).updatedAt, kLongAgo);
    EXPECT_EQ(marks.at(1).id, newer);
    EXPECT_EQ(marks.at(1).value, 3.0);

    dao().setMark(habitId, day, 0.0);
    EXPECT_TRUE(marksOf(habitId, day).isEmpty());
    EXPECT_EQ(marksOf(habitId, day + 1).size(), 1) << otherDay.toStdString();
}

// The marks are written out of order and must come back by day. Because year leads month and month
// leads day, plain numeric order is calendar order: 20231231 comes before 20240330. The other
// habit's mark on 20240331 must not appear as a second entry for that day.
TEST_F(HabitDaoTest, MarksOfAHabitAreListedByDay)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    const QString otherId = addHabit(QStringLiteral("Чтение"));
    // Across the spring clock change and a month and a year boundary.
    for (qint64 day : {20240401, 20231231, 20240331, 20240330})
        dao().setMark(habitId, day, 1.0);
    dao().setMark(otherId, 20240331, 1.0);

    const auto marks = dao().watchMarksForHabit(habitId);
    test::drainEvents();
    ASSERT_TRUE(marks->value().hasData());
    QList<qint64> days;
    for (const HabitMark& mark : marks->value().value())
        days << mark.dateKey;
    EXPECT_EQ(days, (QList<qint64>{20231231, 20240330, 20240331, 20240401}));
}

// Two of the three marks belong to the deleted habit, so the watch over all marks drops to one.
// Habits and marks are really removed, unlike rows that only get a deleted stamp.
TEST_F(HabitDaoTest, DeleteHabitTakesItsMarksAlong)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    const QString keptId = addHabit(QStringLiteral("Чтение"));
    dao().setMark(habitId, 20240101, 1.0);
    dao().setMark(habitId, 20240102, 1.0);
    dao().setMark(keptId, 20240101, 1.0);
    const auto allMarks = dao().watchAllMarks();
    test::drainEvents();
    ASSERT_EQ(allMarks->value().value().size(), 3);

    dao().deleteHabit(habitId);
    test::drainEvents();

    EXPECT_FALSE(dao().findHabit(habitId));
    ASSERT_EQ(allMarks->value().value().size(), 1);
    EXPECT_EQ(allMarks->value().value().first().habitId, keptId);
    // Deleted for real, not marked.
    EXPECT_TRUE(db().select(db().habitEntries(), QStringLiteral("WHERE habit_id = ?1"), {habitId}).isEmpty());

    // Deleting an unknown habit passes without an exception.
    dao().deleteHabit(QStringLiteral("missing"));
}

TEST_F(HabitDaoTest, FailedDeleteLeavesTheMarksInPlace)
{
    const QString habitId = addHabit(QStringLiteral("Бег"));
    dao().setMark(habitId, 20240101, 1.0);
    // The trigger makes the delete on habits fail, whichever order the DAO deletes in. INSTEAD OF
    // needs a view in SQLite, so habits is one here.
    db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_habit_delete INSTEAD OF DELETE ON habits "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_THROW(dao().deleteHabit(habitId), DatabaseError);

    // Habit and marks go together or not at all: if the marks were already deleted when the
    // refusal came, that deletion has to be rolled back.
    EXPECT_TRUE(dao().findHabit(habitId));
    EXPECT_EQ(marksOf(habitId, 20240101).size(), 1);
}

} // namespace
} // namespace korvane
