// The habit values kept from the rows each write touched must always equal the marks
// read afresh, whatever writes come in between: local marks, second rows of a day
// from another device, rows replaced or removed by a download, whole habits deleted,
// several writes in one transaction, rolled-back transactions, other connections.
#include "database/daos/habit_dao.h"
#include "database/sync/table_change_watcher.h"
#include "database/uuid.h"
#include "parallel_connections.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

#include <QJsonObject>
#include <QRandomGenerator>

namespace korvane::test {
namespace {

const QDateTime kBase = QDateTime(QDate(2026, 3, 29), QTime(12, 0));

class RandomMarkWriter
{
public:
    RandomMarkWriter(KorvaneDatabase& db, SyncDatabase& sync, quint32 seed)
        : m_db(db)
        , m_sync(sync)
        , m_random(seed)
    {
    }

    void step()
    {
        switch (m_random.bounded(9)) {
        case 0:
        case 1:
        case 2:
            m_db.habitDao().setMark(habitId(), dateKey(), someValue());
            break;
        case 3:
            secondRowOfADay();
            break;
        case 4:
            download();
            break;
        case 5:
            m_db.deleteWhere(m_db.habitEntries(), QStringLiteral("habit_id = ?1 AND date_key = ?2"), {habitId(), dateKey()});
            break;
        case 6:
            if (m_random.bounded(4) == 0)
                m_db.habitDao().deleteHabit(habitId());
            else
                m_db.habitDao().setMark(habitId(), dateKey(), 1.0);
            break;
        case 7:
            m_db.transaction([&] {
                for (int i = m_random.bounded(2, 6); i > 0; --i)
                    m_db.habitDao().setMark(habitId(), dateKey(), someValue());
            });
            break;
        default:
            try {
                m_db.transaction([&] {
                    m_db.habitDao().setMark(habitId(), dateKey(), 7.0);
                    secondRowOfADay();
                    throw std::runtime_error("undone");
                });
            } catch (const std::runtime_error&) {
            }
            break;
        }
    }

private:
    QString habitId() { return QStringLiteral("h%1").arg(m_random.bounded(4)); }
    qint64 dateKey() { return 20260301 + m_random.bounded(6); }
    // Now and then not above zero, which removes the day.
    double someValue() { return m_random.bounded(5) == 0 ? 0.0 : double(1 + m_random.bounded(4)); }
    // Creation times collide on purpose: the id then decides which row counts.
    QDateTime someCreation() { return kBase.addSecs(60 * m_random.bounded(3)); }

    void secondRowOfADay()
    {
        HabitEntriesCompanion mark = HabitEntriesCompanion::insert(newUuid(), habitId(), dateKey());
        mark.value = double(1 + m_random.bounded(9));
        mark.createdAt = someCreation();
        mark.updatedAt = mark.createdAt;
        m_db.insert(m_db.habitEntries(), mark);
    }

    // A row from the server replaces the stored one under its id, or removes it.
    void download()
    {
        const QString id = QStringLiteral("remote-%1").arg(m_random.bounded(6));
        if (m_random.bounded(4) == 0) {
            m_sync.applyDownloadedRows({{QStringLiteral("habit_entries"), id, std::nullopt}});
            return;
        }
        const QJsonObject data{{QStringLiteral("habit_id"), habitId()},
                               {QStringLiteral("date_key"), dateKey()},
                               {QStringLiteral("value"), double(1 + m_random.bounded(9))},
                               {QStringLiteral("created_at"), someCreation().toMSecsSinceEpoch()},
                               {QStringLiteral("updated_at"), kBase.toMSecsSinceEpoch()}};
        m_sync.applyDownloadedRows({{QStringLiteral("habit_entries"), id, data}});
    }

    KorvaneDatabase& m_db;
    SyncDatabase& m_sync;
    QRandomGenerator m_random;
};

class IncrementalHabitValuesTest : public DatabaseFixture
{
};

TEST_F(IncrementalHabitValuesTest, ValuesEqualAFreshReadAfterEachRandomWrite)
{
    for (const quint32 seed : {1u, 2u, 3u}) {
        RandomMarkWriter writer(db(), sync(), seed);
        const auto values = db().habitDao().watchValuesByHabit();
        drainEvents();
        for (int step = 0; step < 200; ++step) {
            writer.step();
            drainEvents();
            ASSERT_TRUE(values->value().hasData());
            ASSERT_EQ(values->value().value(), db().habitDao().valuesByHabit()) << "seed " << seed << ", step " << step;
        }
    }
}

TEST_F(IncrementalHabitValuesTest, AWriteTouchesOnlyItsHabitsMapAndReportsOnlyRealChanges)
{
    db().habitDao().setMark(QStringLiteral("run"), 20260301, 1.0);
    db().habitDao().setMark(QStringLiteral("read"), 20260301, 1.0);
    const auto values = db().habitDao().watchValuesByHabit();
    drainEvents();
    const HabitValuesByHabit before = values->value().value();
    int reports = 0;
    QObject::connect(values.get(), &LiveQueryBase::changed, [&] { ++reports; });

    db().habitDao().setMark(QStringLiteral("run"), 20260302, 2.0);
    drainEvents();
    const HabitValuesByHabit after = values->value().value();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(after.value(QStringLiteral("read")).isSharedWith(before.value(QStringLiteral("read"))));
    EXPECT_EQ(after.value(QStringLiteral("run")), (QMap<qint64, double>{{20260301, 1.0}, {20260302, 2.0}}));

    // The same value again rewrites the row (a new stamp) but changes no value.
    db().habitDao().setMark(QStringLiteral("run"), 20260302, 2.0);
    drainEvents();
    EXPECT_EQ(reports, 1);

    // The last mark of a habit gone: the habit has no entry, as in a fresh read.
    db().habitDao().setMark(QStringLiteral("read"), 20260301, 0.0);
    drainEvents();
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(values->value().value().contains(QStringLiteral("read")));
}

// Another connection's commit names no rows: the values are read again in full.
TEST(IncrementalHabitValuesOnFile, WritesOfAnotherConnectionAreSeen)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    FileDatabase worker(dir.path());
    const auto values = window.database->habitDao().watchValuesByHabit();
    window.connection->changeWatcher().poll(); // its first look only sets itself up
    drainEvents();
    worker.database->habitDao().setMark(QStringLiteral("run"), 20260301, 3.0);
    window.connection->changeWatcher().poll();
    drainEvents();
    ASSERT_TRUE(values->value().hasData());
    EXPECT_EQ(values->value().value(), (HabitValuesByHabit{{QStringLiteral("run"), {{20260301, 3.0}}}}));
}

} // namespace
} // namespace korvane::test
