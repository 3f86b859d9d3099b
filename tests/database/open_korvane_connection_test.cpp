/*
 * Checks the steps that turn an older database file into one the sync layer can open. The
 * preparation tests build small files by hand, run the preparation or its stashing step, and look
 * at which objects and rows remain. The bootstrap test opens a new path twice to show that data
 * survives, and the last test pins down the sync schema that the views are made from.
 */
#include "database/migration/legacy_database_file.h"
#include "database/open_korvane_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct ObjectState
{
    QString name;
    QString type; // "" when the object is gone
    int rows = -1; // -1: not checked
};

// Each case runs on a file of its own, so the same table names can be used again. Objects that are
// not listed in after are not checked.
struct PreparationCase
{
    const char* name;
    QString before; // SQL that builds the older file
    QList<ObjectState> after;
};

// Empty when the file has no object of that name; otherwise a type such as "table", "view" or
// "index".
std::optional<QString> typeOf(Connection& connection, const QString& name)
{
    return sqliteObjectType(connection, name);
}

using test::rowCount;

TEST(PrepareDatabaseTest, ParksOrDropsTheTablesThatWouldBlockViews)
{
    // Row counts tell the outcomes apart. In the second case habits has one row and the backup
    // three, so 3 means the backup was kept; 1 would mean it was replaced and 4 that the two were
    // merged.
    const QList<PreparationCase> cases{
        {"habits becomes its backup with its rows",
         QStringLiteral("CREATE TABLE habits (id TEXT, name TEXT); INSERT INTO habits VALUES ('h1', 'Бег'), ('h2', 'Чтение');"),
         {{QStringLiteral("habits"), QString()}, {QStringLiteral("habits_backup_v18"), QStringLiteral("table"), 2}}},
        {"an existing backup is kept and the second table dropped",
         QStringLiteral("CREATE TABLE habits (id TEXT); INSERT INTO habits VALUES ('new');"
                        "CREATE TABLE habits_backup_v18 (id TEXT); INSERT INTO habits_backup_v18 VALUES ('a'), ('b'), ('c');"),
         {{QStringLiteral("habits"), QString()}, {QStringLiteral("habits_backup_v18"), QStringLiteral("table"), 3}}},
        {"a habits view is left alone",
         QStringLiteral("CREATE TABLE other (id TEXT); CREATE VIEW habits AS SELECT id FROM other;"),
         {{QStringLiteral("habits"), QStringLiteral("view")}, {QStringLiteral("habits_backup_v18"), QString()}}},
        {"a real activity_log is dropped with its rows",
         QStringLiteral("CREATE TABLE activity_log (id TEXT); INSERT INTO activity_log VALUES ('x');"),
         {{QStringLiteral("activity_log"), QString()}}},
        {"an activity_log view is not touched",
         QStringLiteral("CREATE TABLE other (id TEXT); CREATE VIEW activity_log AS SELECT id FROM other;"),
         {{QStringLiteral("activity_log"), QStringLiteral("view")}}},
        {"entries and filters get their own backup names",
         QStringLiteral("CREATE TABLE habit_entries (id TEXT); INSERT INTO habit_entries VALUES ('e');"
                        "CREATE TABLE filters (id TEXT, name TEXT); INSERT INTO filters VALUES ('f', 'Сегодня');"),
         {{QStringLiteral("habit_entries_backup_v18"), QStringLiteral("table"), 1},
          {QStringLiteral("filters_backup_v20"), QStringLiteral("table"), 1},
          {QStringLiteral("filters"), QString()}}},
        {"other tables are not touched",
         QStringLiteral("CREATE TABLE tasks (id TEXT); INSERT INTO tasks VALUES ('t');"),
         {{QStringLiteral("tasks"), QStringLiteral("table"), 1}}},
    };

    for (const PreparationCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDatabaseDir dir;
        {
            // The inner scope ends this connection before the preparation opens the file by its
            // path.
            Connection older(dir.path());
            older.execute(c.before);
        }
        prepareKorvaneDatabaseForPowerSync(dir.path());
        // Opened after the preparation, so it reads what was really stored in the file.
        Connection check(dir.path());
        for (const ObjectState& expected : c.after) {
            SCOPED_TRACE(expected.name.toStdString());
            // A missing object turns into an empty string, which equals the empty type in the
            // expectation.
            EXPECT_EQ(typeOf(check, expected.name).value_or(QString()), expected.type);
            // Skipped for objects that should be gone, as counting rows in a missing table would
            // fail.
            if (expected.rows >= 0) {
                EXPECT_EQ(rowCount(check, expected.name), expected.rows);
            }
        }
    }
}

TEST(PrepareDatabaseTest, MissingFileIsNotCreated)
{
    test::TempDatabaseDir dir;
    // Opening a Connection creates the file, which the cases above depend on, so the preparation
    // has to notice a missing file before it opens one.
    prepareKorvaneDatabaseForPowerSync(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST(PrepareDatabaseTest, FailedRenameDropsTheTableAndGoesOn)
{
    test::TempDatabaseDir dir;
    Connection db(dir.path());
    // The backup name is taken by an index, so the rename cannot succeed... but an
    // existing object of that name means "backup present": the table is dropped.
    db.execute(QStringLiteral("CREATE TABLE habits (id TEXT); CREATE TABLE x (id TEXT); CREATE INDEX habits_backup_v18 ON x (id);"));
    // Called directly on an open connection, without the preparation around it, so that the backup
    // name can be chosen freely.
    stashLocalTable(db, QStringLiteral("habits"), QStringLiteral("habits_backup_v18"));
    EXPECT_FALSE(typeOf(db, QStringLiteral("habits")));

    // A rename that SQLite refuses (a reserved name) ends in a drop, and nothing throws.
    db.execute(QStringLiteral("CREATE TABLE filters (id TEXT)"));
    // Nothing named sqlite_reserved exists, so unlike above the rename is really tried. SQLite
    // refuses new names that start with "sqlite_".
    EXPECT_NO_THROW(stashLocalTable(db, QStringLiteral("filters"), QStringLiteral("sqlite_reserved")));
    // The table must go even though its rows were not saved, because a real table would block the
    // view of the same name.
    EXPECT_FALSE(typeOf(db, QStringLiteral("filters")));
}

TEST(BootstrapTest, CreatesTheDirectoryAndViewsThenReopens)
{
    test::TempDatabaseDir dir;
    // Neither nested nor deeper exists yet, so the bootstrap has to create both before SQLite can
    // create the file.
    const QString path = dir.path(QStringLiteral("nested/deeper/dunmarsh.sqlite"));
    {
        // Destroyed at the end of the block, so the second bootstrap opens a file that is no
        // longer in use here.
        auto sync = bootstrapPowerSync(powerSyncSchema(), path);
        sync->connection().execute(QStringLiteral("INSERT INTO projects (id, name) VALUES ('p1', 'Дом')"));
    }
    auto sync = bootstrapPowerSync(powerSyncSchema(), path);
    // The row was inserted through the projects view, so a count of 1 shows that both the view and
    // its data outlived the reopening.
    EXPECT_EQ(rowCount(sync->connection(), QStringLiteral("projects")), 1);
    EXPECT_TRUE(korvaneDatabaseFile().endsWith(QStringLiteral("/dunmarsh.sqlite")));
}

TEST(PowerSyncSchemaTest, DeclaresNineteenTablesInOrderWithQualifiedColumns)
{
    const SyncSchema& schema = powerSyncSchema();
    // Compares addresses, not contents: both calls must return the same object.
    EXPECT_EQ(&schema, &powerSyncSchema()) << "built once";
    // The list comparison also checks the order, so moving a table in the schema fails here just
    // as adding or removing one does.
    EXPECT_EQ(schema.tableNames(),
              QString("projects labels tasks sections task_labels profiles project_members task_check_items task_comments "
                      "habits habit_entries task_comment_mentions project_pinned_info attachments notifications "
                      "notification_prefs task_edit_conflicts filters activity_log")
                  .split(QLatin1Char(' ')));
    const SyncTable* tasks = schema.table(QStringLiteral("tasks"));
    // Stops the test on a null pointer, which the next lines would dereference.
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->columns.size(), 24);
    // Positions count from 0, so ends_at is the sixth column; inserting a column before it breaks
    // this check.
    EXPECT_EQ(tasks->columnNames().indexOf(QStringLiteral("ends_at")), 5);
    EXPECT_FALSE(schema.table(QStringLiteral("task_labels"))->columnNames().contains(QStringLiteral("user_id")));
    EXPECT_TRUE(schema.table(QStringLiteral("profiles"))->indexes.isEmpty());
    EXPECT_EQ(schema.table(QStringLiteral("habits"))->columns.at(5).type, SyncColumnType::Real);
    // The same six names as in localOnlyTableNames. They must stay out of the sync schema, because
    // the fixtures create them as real tables beside the views.
    for (const char* local : {"settings", "member_profiles", "mention_receipts", "task_patch_intents",
                                 "notification_receipts", "pending_attachment_uploads"})
        EXPECT_FALSE(schema.table(QString::fromUtf8(local))) << local;
}

} // namespace
} // namespace korvane
