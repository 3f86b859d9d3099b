/*
 * Moves saved filters from a backup table into the live one and checks which rows are kept,
 * renamed, shortened or skipped. Each test builds the backup by hand, runs the migration on the
 * same database, then reads back the filters, the presence of the table and the note left in the
 * settings. A user has to be signed in before the migration runs, otherwise it leaves everything
 * in place.
 */
#include "database/daos/filter_dao.h"
#include "features/filters/application/migrate_legacy_filters.h"
#include "features/settings/application/settings_repository.h"
#include "support/provider_fixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class MigrateLegacyFiltersTest : public ProviderFixture
{
protected:
    void createBackup(const QList<QList<SqlValue>>& rows)
    {
        // The middle columns have no type, so SQLite keeps each value as it was bound. With a TEXT
        // column the number 5 used as a name would turn into the text "5" and no longer test a
        // name that is not text.
        db().customStatement("CREATE TABLE filters_backup_v20 (id TEXT, name, query, created_at, updated_at, extra TEXT)");
        for (const QList<SqlValue>& row : rows)
            db().customStatement("INSERT INTO filters_backup_v20 (name, query, created_at, updated_at) VALUES (?, ?, ?, ?)", row);
    }

    bool backupExists()
    {
        return !db().customSelectRows("SELECT name FROM sqlite_master WHERE name = 'filters_backup_v20'").isEmpty();
    }

    QStringList filters()
    {
        // Name, query and sort order go into one string, so a single comparison covers content,
        // numbering and list order.
        QStringList found;
        for (const FilterEntry& filter : db().filterDao().getAll())
            found << QStringLiteral("%1=%2@%3").arg(filter.name, filter.query).arg(filter.sortOrder);
        return found;
    }

    std::optional<QString> note() { return SettingsRepository(db()).readValue("filters_migrated_v21"); }
};

TEST_F(MigrateLegacyFiltersTest, MovesMergesAndDropsTheBackup)
{
    setCurrentUserId(QStringLiteral("me"));
    db().filterDao().createFilter("Работа", "#работа");
    const qint64 created = QDateTime(QDate(2024, 5, 1), QTime(10, 0)).toMSecsSinceEpoch();
    createBackup({
        {"работа", " #работа ", created, created},            // duplicate
        {"Работа", "п1", QString::number(created), "вчера"},  // name taken
        {5, "п2", SqlValue(), SqlValue()},                    // name not text: counted nowhere
        {"Пусто", "  ", SqlValue(), SqlValue()},               // blank
        {"Личное", "@дом", SqlValue(), SqlValue()},
    });
    // Trimmed and compared without case, the first row equals the existing filter and is skipped.
    // The second shares only the name, so it is kept as "Работа (2)".
    migrateLegacyFilters(db());
    EXPECT_EQ(filters(), QStringList({"Работа=#работа@0", "Работа (2)=п1@1", "Личное=@дом@2"}));
    const FilterEntry moved = db().filterDao().getAll().at(1);
    // This row held its creation time as a string of digits, which is still read as milliseconds;
    // the unreadable update time beside it does not stop the move.
    EXPECT_EQ(moved.createdAt.toMSecsSinceEpoch(), created);
    EXPECT_EQ(moved.userId, QString("me"));
    EXPECT_FALSE(backupExists());
    ASSERT_TRUE(note());
    // The duplicate and the blank query make up the two skipped rows. The time at the end varies
    // from run to run, so only the beginning is compared.
    EXPECT_TRUE(note()->startsWith("moved=2;skipped=2;at=")) << note()->toStdString();

    migrateLegacyFilters(db()); // the backup is gone: nothing more happens
    EXPECT_EQ(filters().size(), 3);
}

TEST_F(MigrateLegacyFiltersTest, RowsOverTheLimitsDoNotStopTheMove)
{
    setCurrentUserId(QStringLiteral("me"));
    createBackup({{QString(120, QLatin1Char('n')), "п1", SqlValue(), SqlValue()},
                  {"Длинный", QString(600, QLatin1Char('q')), SqlValue(), SqlValue()},
                  {"Короткий", "п2", SqlValue(), SqlValue()}});
    migrateLegacyFilters(db());
    // A name that is too long is cut to 80 characters, while a query that is too long drops its
    // row. The dropped row uses up no sort order.
    EXPECT_EQ(filters(), QStringList({QString(80, QLatin1Char('n')) + "=п1@0", "Короткий=п2@1"}));
    EXPECT_FALSE(backupExists()); // the next start does not fail on the same row again
}

TEST_F(MigrateLegacyFiltersTest, DoesNothingSignedOutOrWithoutABackup)
{
    createBackup({{"X", "q", SqlValue(), SqlValue()}});
    migrateLegacyFilters(db());
    // Signed out, the backup has to survive, so that a later run with a user can still move it.
    EXPECT_TRUE(backupExists());
    EXPECT_TRUE(filters().isEmpty());
    EXPECT_FALSE(note());

    db().customStatement("DROP TABLE filters_backup_v20");
    setCurrentUserId(QStringLiteral("me"));
    migrateLegacyFilters(db());
    EXPECT_FALSE(note());
}

} // namespace
