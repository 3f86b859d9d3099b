/*
 * Writes database files as older schema versions left them, opens them through startUp, and checks
 * the schema, rows, errors, log lines and index use that result. startUp prepares the file and
 * already refuses one with a newer schema; the first connection() or query on the returned db then
 * runs the upgrade steps and the repair of missing values. Hooks meant to see that work are
 * therefore attached to started.raw() between the two. Two of them use SQLite callbacks, one to
 * record or refuse compiled actions and one to collect executed SQL, and a third replaces Qt's
 * message handler for a scope. The later tests ask SQLite for the plans of the collected SQL to
 * prove which index a read uses.
 */
#include "legacy_database_file.h"

#include "database/daos/task_dao.h"
#include "database/daos/task_filter.h"
#include "database/database_busy_error.h"
#include "database/migration/newer_schema_error.h"
#include "database/migration/schema_migrator.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/korvane_extension.h"
#include "database/sqlite/statement.h"
#include "support/database_fixture.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

namespace korvane {
namespace {

using test::LegacyFileKind;

// Sees every statement the connection prepares (and the trigger bodies compiled
// into it), and refuses the chosen kind of statement on one table.
class AuthorizerProbe
{
public:
    struct Action
    {
        int code;
        QString table;
        QString detail;
    };

    // Registers this object's address with SQLite, so the probe must stay where it is and go
    // before the connection closes. In the tests it is declared after the started database, which
    // gives that order. A connection has one authorizer, so a second probe on it would replace
    // this one.
    explicit AuthorizerProbe(Connection& connection)
        : m_handle(connection.handle())
    {
        sqlite3_set_authorizer(m_handle, &AuthorizerProbe::authorize, this);
    }
    // Without this the connection would call back into a destroyed probe the next time it compiles
    // a statement.
    ~AuthorizerProbe() { sqlite3_set_authorizer(m_handle, nullptr, nullptr); }

    // Holds a single refusal: another call replaces the earlier one. Both the code and the exact
    // table name must match.
    void deny(int code, const QString& table)
    {
        m_denyCode = code;
        m_denyTable = table;
    }

    // Counts actions, not statements, and does so at compile time: an UPDATE that sets two columns
    // is reported twice, and a statement compiled once but run often is counted once. With no
    // table given, actions on any table match.
    int count(int code, const QString& table = {}) const
    {
        return int(std::count_if(m_actions.cbegin(), m_actions.cend(), [&](const Action& action) {
            return action.code == code && (table.isEmpty() || action.table == table);
        }));
    }

    bool wroteUserVersion() const
    {
        return std::any_of(m_actions.cbegin(), m_actions.cend(), [](const Action& action) {
            return action.code == SQLITE_PRAGMA && action.table == QLatin1String("user_version") && !action.detail.isEmpty();
        });
    }

private:
    // SQLite calls this while compiling a statement, so SQLITE_DENY makes the statement fail to
    // prepare and nothing of it runs.
    static int authorize(void* self, int code, const char* first, const char* second, const char*, const char*)
    {
        auto* probe = static_cast<AuthorizerProbe*>(self);
        // For ALTER TABLE the first argument is the database, the second the table.
        const char* table = code == SQLITE_ALTER_TABLE ? second : first;
        const char* detail = code == SQLITE_ALTER_TABLE ? nullptr : second;
        // SQLite passes null for arguments an action does not have; fromUtf8 turns those into null
        // strings, for which isEmpty() holds.
        const Action action{code, QString::fromUtf8(table), QString::fromUtf8(detail)};
        // Recorded before the verdict, so refused actions are counted too.
        probe->m_actions.append(action);
        return code == probe->m_denyCode && action.table == probe->m_denyTable ? SQLITE_DENY : SQLITE_OK;
    }

    sqlite3* m_handle;
    QList<Action> m_actions;
    // No authorizer code is negative, so nothing is refused until deny() is called.
    int m_denyCode = -1;
    QString m_denyTable;
};

// Collects the messages logged while it lives.
class LogCapture
{
public:
    // s_current is set before the handler is installed because handle() dereferences it on the
    // first message, which may come at once.
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Undoes the constructor in reverse: the old handler comes back first, so no message can reach
    // handle() after s_current is null.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    bool hasLineStartingWith(const QString& start) const
    {
        return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const QString& line) { return line.startsWith(start); });
    }
    bool hasLineContaining(const QString& text) const
    {
        return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const QString& line) { return line.contains(text); });
    }

private:
    // Qt's handler is a plain function pointer without user data, hence the static route to the
    // object. Messages are kept and not passed on to m_previous, so they do not show in the test
    // output while a capture lives.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_current->m_lines << message; }

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    // A single slot, so captures must not overlap: the inner one would clear the pointer the outer
    // one still needs.
    static inline LogCapture* s_current = nullptr;
};

// "a b" -> "a:2 b:2": tables that kept the fixture's rows.
QString filled(const QString& names)
{
    QStringList entries;
    // Skipping empty parts lets callers join lists that begin with a space, as kBackups and the
    // kTablesOf… additions do.
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        entries << QStringLiteral("%1:%2").arg(name).arg(test::kFixtureRows);
    return entries.join(QLatin1Char(' '));
}

// Turns "tasks:2 filters:0" into {filters: 0, tasks: 2}. A name listed twice keeps its last count,
// and a name without a count gets 0.
QMap<QString, int> parseTables(const QString& layout)
{
    QMap<QString, int> tables;
    for (const QString& entry : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tables.insert(entry.section(QLatin1Char(':'), 0, 0), entry.section(QLatin1Char(':'), 1, 1).toInt());
    return tables;
}

// Takes a copy so that temporaries and const lists can be passed; used where the order of names is
// not part of what is checked.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// What holds after any successful opening: the current version, the synced names
// as views or (in old files) real tables, the local-only tables real, and every
// real table of the schema with exactly the columns of its current definition.
void expectCurrentSchema(test::StartedDatabase& started)
{
    Connection& raw = started.raw();
    EXPECT_EQ(test::userVersion(raw), KorvaneDatabase::kSchemaVersion);
    for (const QString& name : test::syncedTableNames()) {
        // A missing object gives an empty type, which fails the check below and prints as "name is
        // " with nothing after it.
        const QString type = test::objectType(raw, name).value_or(QString());
        EXPECT_TRUE(type == QLatin1String("view") || type == QLatin1String("table")) << name.toStdString() << " is " << type.toStdString();
    }
    for (const QString& name : test::localOnlyTableNames())
        EXPECT_EQ(test::objectType(raw, name), QStringLiteral("table")) << name.toStdString();
    for (const TableInfo* table : started.db->allSchemaEntities()) {
        // Synced names that are views are passed over here; their columns are not compared.
        if (test::objectType(raw, table->actualTableName()) == QLatin1String("table")) {
            // Compared as sorted lists because ALTER TABLE ADD COLUMN appends: an upgraded table
            // has its columns in another order than one created from the current definition.
            EXPECT_EQ(sorted(test::columnNames(raw, table->actualTableName())), sorted(table->columnNames()))
                << table->actualTableName().toStdString();
        }
    }
}

// One row of the table-driven opening test: which file to write, and which real tables with how
// many rows must be there once it is open.
struct OpeningCase
{
    const char* name;
    int version;
    LegacyFileKind kind;
    // Every real table after the opening besides the six local-only ones, with its
    // row count; the local-only tables are real and empty unless listed.
    QString realTables;
    // Run on the legacy file for cases that need something a plain file of that version does not
    // have, such as a column or a backup table that is already present.
    QString extraSql = {};
};

// Begins with a space so it can be appended to another list; parseTables also accepts it on its
// own.
const QString kBackups = QStringLiteral(" habits_backup_v18:2 habit_entries_backup_v18:2 filters_backup_v20:2");
// Names without counts, to be passed through filled(). Each later constant extends the one before,
// and constants in one source file are initialized in the order they are written, so that order
// has to stay.
const QString kTablesOfV6 = QStringLiteral("projects labels tasks task_labels profiles project_members");
const QString kTablesOfV12 = kTablesOfV6 + QStringLiteral(" sections task_check_items task_comments");
const QString kTablesOfV20 = kTablesOfV12 + QStringLiteral(" task_comment_mentions project_pinned_info");
const QString kTablesOfV23 = kTablesOfV20 + QStringLiteral(" task_edit_conflicts notifications notification_prefs");

TEST(KorvaneMigrationTest, OpensEveryKindOfOlderFileAtTheCurrentVersion)
{
    // Counts tell how a table got there: 2 means the fixture's rows survived, 0 that the table was
    // rebuilt or created empty. In the last v20 Unparked case the planted backup has 3 rows, so a
    // result of 2 would mean it had been overwritten from filters. The v21 case plants
    // tasks.revision because SQLite rejects adding a column that already exists, so the step has
    // to look first.
    const QList<OpeningCase> cases{
        // Files from before the sync layer, through the real start-up.
        {"v1: rebuilt by step 6 without its rows; step 22 meets the re-created revision column", 1, LegacyFileKind::PreSync,
         QStringLiteral("projects:0 labels:0 tasks:0 task_labels:0")},
        {"v3: settings kept, filters parked, activity_log dropped", 3, LegacyFileKind::PreSync,
         QStringLiteral("projects:0 labels:0 tasks:0 task_labels:0 settings:2 filters_backup_v20:2")},
        {"v5: everything of step 6 rebuilt empty", 5, LegacyFileKind::PreSync,
         QStringLiteral("projects:0 labels:0 tasks:0 task_labels:0 profiles:0 project_members:0 settings:2 filters_backup_v20:2")},
        {"v6: rows kept while NOT NULL columns are added", 6, LegacyFileKind::PreSync,
         filled(kTablesOfV6) + QStringLiteral(" settings:2 filters_backup_v20:2")},
        {"v12: check items gain priority over their rows", 12, LegacyFileKind::PreSync,
         filled(kTablesOfV12) + QStringLiteral(" settings:2 filters_backup_v20:2")},
        {"v18: habits parked for their reader", 18, LegacyFileKind::PreSync,
         filled(kTablesOfV12) + QStringLiteral(" settings:2 member_profiles:2") + kBackups},
        {"v21 whose tasks already holds revision", 21, LegacyFileKind::PreSync,
         filled(kTablesOfV20) + QStringLiteral(" settings:2 member_profiles:2 mention_receipts:2") + kBackups,
         QStringLiteral("ALTER TABLE tasks ADD COLUMN revision INTEGER NOT NULL DEFAULT 7")},
        {"v23: only step 24 acts", 23, LegacyFileKind::PreSync,
         filled(kTablesOfV23) + QStringLiteral(" settings:2 member_profiles:2 mention_receipts:2 task_patch_intents:2 "
                                               "notification_receipts:2") + kBackups},
        {"v24: nothing to upgrade", 24, LegacyFileKind::PreSync,
         filled(kTablesOfV23 + QStringLiteral(" attachments")) + QStringLiteral(" settings:2 member_profiles:2 mention_receipts:2 "
                                               "task_patch_intents:2 notification_receipts:2 pending_attachment_uploads:2") + kBackups},

        // Real tables the preparation could not park: the steps that rebuild them act.
        {"v13: step 14 rebuilds a real activity_log without its entries, step 21 parks filters", 13, LegacyFileKind::Unparked,
         filled(kTablesOfV12) + QStringLiteral(" settings:2 activity_log:0 filters:0 filters_backup_v20:2")},
        {"v18: step 19 rebuilds real habits without their rows", 18, LegacyFileKind::Unparked,
         filled(kTablesOfV12) + QStringLiteral(" settings:2 member_profiles:2 activity_log:2 habits:0 habit_entries:0 "
                                               "filters:0 filters_backup_v20:2")},
        {"v20: step 21 parks a real filters with its rows", 20, LegacyFileKind::Unparked,
         filled(kTablesOfV20) + QStringLiteral(" settings:2 member_profiles:2 mention_receipts:2 activity_log:2 habits:2 "
                                               "habit_entries:2 filters:0 filters_backup_v20:2")},
        {"v20 with a backup already there: the backup stays, the second filters table goes", 20, LegacyFileKind::Unparked,
         filled(kTablesOfV20) + QStringLiteral(" settings:2 member_profiles:2 mention_receipts:2 activity_log:2 habits:2 "
                                               "habit_entries:2 filters:0 filters_backup_v20:3"),
         QStringLiteral("CREATE TABLE filters_backup_v20 (id TEXT); INSERT INTO filters_backup_v20 VALUES ('a'), ('b'), ('c');")},

        // Files the sync layer opened before: every synced name is a view.
        {"new file: exactly the six local-only tables", 0, LegacyFileKind::SyncViews, QString()},
        {"v1: steps 2 to 6 leave the views alone", 1, LegacyFileKind::SyncViews, kBackups},
        {"v5", 5, LegacyFileKind::SyncViews, QStringLiteral("settings:2") + kBackups},
        {"v13: step 14 leaves the activity_log view and its rows", 13, LegacyFileKind::SyncViews,
         QStringLiteral("settings:2") + kBackups},
        {"v17", 17, LegacyFileKind::SyncViews, QStringLiteral("settings:2 member_profiles:2") + kBackups},
        {"v21", 21, LegacyFileKind::SyncViews, QStringLiteral("settings:2 member_profiles:2 mention_receipts:2") + kBackups},
        {"v23: only step 24 acts, the attachments view stays", 23, LegacyFileKind::SyncViews,
         QStringLiteral("settings:2 member_profiles:2 mention_receipts:2 task_patch_intents:2 notification_receipts:2") + kBackups},
        {"v24", 24, LegacyFileKind::SyncViews,
         QStringLiteral("settings:2 member_profiles:2 mention_receipts:2 task_patch_intents:2 notification_receipts:2 "
                        "pending_attachment_uploads:2") + kBackups},
    };

    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 file, %2").arg(QLatin1String(test::kindName(c.kind)), QLatin1String(c.name)).toStdString());
        // A fresh directory for each case, declared before the started database so that the
        // database object is destroyed first.
        test::TempDatabaseDir dir;
        test::writeLegacyFile(dir.path(), c.version, c.kind, c.extraSql);
        test::StartedDatabase started = test::startUp(dir.path(), c.kind);
        // The upgrade runs inside this call. A failed ASSERT leaves the whole test function, so
        // the cases after it are not tried.
        ASSERT_NO_THROW(started.db->connection());
        expectCurrentSchema(started);

        Connection& raw = started.raw();
        const QMap<QString, int> expected = parseTables(c.realTables);
        // Local-only tables with rows, such as "settings:2", are in both lists; removing
        // duplicates leaves each name once for the comparison.
        QStringList expectedReal = expected.keys() + test::localOnlyTableNames();
        expectedReal.removeDuplicates();
        // Compares the complete list, so a leftover table that should have been dropped or parked
        // fails here just as a missing one does.
        EXPECT_EQ(test::realTables(raw), sorted(expectedReal));
        for (const QString& table : expectedReal) {
            // A table that is absent has been reported by the comparison above; its rows are not
            // counted as well.
            if (test::objectType(raw, table) == QLatin1String("table")) {
                // Local-only tables the case does not list fall back to 0, which is how "empty
                // unless listed" is checked.
                EXPECT_EQ(test::rowCount(raw, table), expected.value(table, 0)) << table.toStdString();
            }
        }
        // Synced names the case lists may be real tables; the remaining ones must have become
        // views.
        for (const QString& name : test::syncedTableNames()) {
            if (!expected.contains(name)) {
                EXPECT_EQ(test::objectType(raw, name), QStringLiteral("view")) << name.toStdString();
            }
        }
        // The rows the sync layer had stored must still be readable through the views after the
        // upgrade.
        if (c.kind == LegacyFileKind::SyncViews) {
            for (const QString& view : test::viewsWithDownloadedRows())
                EXPECT_EQ(test::rowCount(raw, view), test::kFixtureRows) << view.toStdString();
            // A write through a synced view is queued for upload, so an empty queue shows that
            // neither the steps nor the repair touched synced rows.
            EXPECT_EQ(started.sync->pendingUploadCount(), 0) << "nothing was written through the views";
        }
    }
}

TEST(KorvaneMigrationTest, EveryVersionOfEveryKindOpens)
{
    for (const LegacyFileKind kind : {LegacyFileKind::PreSync, LegacyFileKind::Unparked, LegacyFileKind::SyncViews}) {
        // Includes the current version itself, where no step is left to run. A new file, version
        // 0, is among the cases of the test above.
        for (int version = 1; version <= KorvaneDatabase::kSchemaVersion; ++version) {
            SCOPED_TRACE(QStringLiteral("%1 file at version %2").arg(QLatin1String(test::kindName(kind))).arg(version).toStdString());
            test::TempDatabaseDir dir;
            test::writeLegacyFile(dir.path(), version, kind);
            test::StartedDatabase started = test::startUp(dir.path(), kind);
            ASSERT_NO_THROW(started.db->connection());
            expectCurrentSchema(started);
            // Adds a typed read, since expectCurrentSchema compares object types and column names
            // but maps no row.
            EXPECT_NO_THROW(started.db->select(started.db->settings()));
        }
    }
}

TEST(KorvaneMigrationTest, ColumnsAddedToFilledTablesTakeTheirClientDefaults)
{
    test::TempDatabaseDir dir;
    // Version 12 is old enough for the columns checked below to be added by later steps, and in a
    // PreSync file these tables are real and keep their rows.
    test::writeLegacyFile(dir.path(), 12, LegacyFileKind::PreSync);
    test::StartedDatabase started = test::startUp(dir.path());
    KorvaneDatabase& db = *started.db;

    // Ordered by id so that index 0 is the fixture's first row.
    const QList<TaskEntry> tasks = db.select(db.tasks(), QStringLiteral("ORDER BY id"));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks.at(0).title, QStringLiteral("title-0"));
    // The stored 2 differs from 4, the value the repair gives to a missing priority, so an
    // overwritten row would show.
    EXPECT_EQ(tasks.at(0).priority, 2) << "a stored value is not replaced";
    EXPECT_FALSE(tasks.at(0).isArchived);
    EXPECT_EQ(tasks.at(0).revision, 1);
    // Nullable columns have no client default and stay NULL, which the entry exposes as nullopt.
    EXPECT_EQ(tasks.at(0).location, std::nullopt);
    EXPECT_EQ(tasks.at(0).updatedByUserId, std::nullopt);

    const QList<ProjectEntry> projects = db.select(db.projects());
    ASSERT_EQ(projects.size(), 2);
    EXPECT_FALSE(projects.at(0).isEvent);
    // A stored true, unlike the false that the repair fills in, so this shows the old value was
    // kept.
    EXPECT_TRUE(projects.at(0).isFavorite);

    const QList<TaskCheckItemEntry> items = db.select(db.taskCheckItems());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).priority, 4);
    EXPECT_EQ(items.at(0).dueDate, std::nullopt);
}

TEST(KorvaneMigrationTest, DuplicateMembershipsGoBeforeTheUniqueIndex)
{
    test::TempDatabaseDir dir;
    // Three rows share one project and user. The expected survivor, pm-a, is inserted second, so
    // keeping either the first or the last inserted row would not pass.
    test::writeLegacyFile(dir.path(), 7, LegacyFileKind::PreSync,
                          QStringLiteral("INSERT INTO project_members (id, project_id, user_id, role, created_at) VALUES "
                                         "('pm-b', 'p-dup', 'u-dup', 'member', 1), ('pm-a', 'p-dup', 'u-dup', 'owner', 1), "
                                         "('pm-c', 'p-dup', 'u-dup', 'member', 1)"));
    test::StartedDatabase started = test::startUp(dir.path());
    started.db->connection();

    Connection& raw = started.raw();
    Statement kept(raw, QStringLiteral("SELECT id FROM project_members WHERE project_id = 'p-dup'"));
    QStringList ids;
    while (kept.step())
        ids << kept.text(0);
    EXPECT_EQ(ids, QStringList{QStringLiteral("pm-a")});
    // The fixture's own memberships stay, and the three planted rows shrink to one: 2 + 1 = 3.
    EXPECT_EQ(test::rowCount(raw, QStringLiteral("project_members")), test::kFixtureRows + 1);
    EXPECT_EQ(test::objectType(raw, QStringLiteral("project_members_project_id_user_id_unique")), QStringLiteral("index"));
    // The id pm-z is new, so the insert can only collide on the project and user pair, which
    // proves that the index enforces uniqueness and does not merely exist.
    EXPECT_THROW(raw.execute(QStringLiteral("INSERT INTO project_members (id, project_id, user_id, role, created_at) "
                                            "VALUES ('pm-z', 'p-dup', 'u-dup', 'member', 1)")),
                 DatabaseError);
}

TEST(KorvaneMigrationTest, AFailingStepIsRolledBackAndTheNextStartRetries)
{
    test::TempDatabaseDir dir;
    // At version 15 the first step to run is 16, so whatever is undone below belongs to that step
    // alone.
    test::writeLegacyFile(dir.path(), 15, LegacyFileKind::PreSync);
    {
        // The inner block bounds the failed start: the log capture, the probe and then the
        // database go at its end, so the restart opens the file with no refusal in place.
        test::StartedDatabase started = test::startUp(dir.path());
        // Step 16 adds four columns to tasks, then one to projects: refuse the last.
        AuthorizerProbe probe(started.raw());
        // Refusing the step's last ALTER lets the ones on tasks succeed first, so there is
        // something to roll back.
        probe.deny(SQLITE_ALTER_TABLE, QStringLiteral("projects"));
        LogCapture log;

        try {
            started.db->connection();
            ADD_FAILURE() << "the opening should fail";
        } catch (const DatabaseError& error) {
            // The error must name the version being upgraded to, not the version the file has.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("version 16"))) << error.what();
        }
        EXPECT_TRUE(log.hasLineContaining(QStringLiteral("schema upgrade step 16 failed")));

        Connection& raw = started.raw();
        // The version must go back together with the columns. If it stayed at 16, the next start
        // would skip the step and the columns would be missing for good.
        EXPECT_EQ(test::userVersion(raw), 15);
        EXPECT_FALSE(test::columnNames(raw, QStringLiteral("tasks")).contains(QStringLiteral("location")))
            << "the columns the step added before the failure are gone";
        EXPECT_FALSE(test::columnNames(raw, QStringLiteral("projects")).contains(QStringLiteral("is_event")));
        EXPECT_EQ(test::rowCount(raw, QStringLiteral("tasks")), test::kFixtureRows);

        // The database object does not try again: every later statement fails alike.
        const int altersTried = probe.count(SQLITE_ALTER_TABLE);
        // select() goes through the same opening and gets the failure again; the unchanged ALTER
        // count below proves the step was not run a second time.
        EXPECT_THROW(started.db->select(started.db->tasks()), DatabaseError);
        EXPECT_EQ(probe.count(SQLITE_ALTER_TABLE), altersTried);
    }

    test::StartedDatabase restarted = test::startUp(dir.path());
    ASSERT_NO_THROW(restarted.db->connection());
    expectCurrentSchema(restarted);
    // Reads through the typed layer, so the columns of the retried step are there and the rows
    // from before the failure are too.
    EXPECT_EQ(restarted.db->select(restarted.db->tasks()).size(), test::kFixtureRows);
}

// Everything a file holds, for comparing before and after.
QStringList snapshot(Connection& connection)
{
    // Kept as plain text lines so that a failed comparison prints the exact object or row that
    // changed.
    QStringList lines{QStringLiteral("user_version %1").arg(test::userVersion(connection))};
    // Sorted by type and name, so two snapshots of an unchanged file list their objects in the
    // same order. The sql column makes a changed definition visible even when names stay.
    Statement objects(connection, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (objects.step()) {
        lines << objects.text(0) + QLatin1Char(' ') + objects.text(1) + QLatin1Char(' ') + objects.text(2);
        // Indexes and triggers cannot be selected from; their definition line is enough.
        if (objects.text(0) == QLatin1String("table") || objects.text(0) == QLatin1String("view")) {
            Statement rows(connection, QStringLiteral("SELECT * FROM \"%1\"").arg(objects.text(1)));
            while (rows.step()) {
                QStringList values;
                for (int i = 0; i < rows.columnCount(); ++i)
                    values << rows.text(i);
                lines << QStringLiteral("  ") + values.join(QLatin1Char('|'));
            }
        }
    }
    return lines;
}

// The refusal comes before anything that could change the file: the parking of
// old tables, the sync layer's storage, views and meta rows, the migration.
TEST(KorvaneMigrationTest, AFileFromANewerVersionIsRefusedUntouched)
{
    for (LegacyFileKind kind : {LegacyFileKind::PreSync, LegacyFileKind::SyncViews}) {
        SCOPED_TRACE(test::kindName(kind));
        test::TempDatabaseDir dir;
        // A file from before the sync layer has real habits, filters and activity_log
        // tables, which an accepted start would park or drop.
        test::writeLegacyFile(dir.path(), 25, kind);
        QStringList before;
        {
            // The block closes this connection before startUp opens the file, so the refusal is
            // tested on a file nobody else holds.
            Connection raw(dir.path());
            before = snapshot(raw);
        }

        LogCapture log;
        try {
            // The refusal has to come from startUp itself. Waiting for connection() would be too
            // late, because startUp already prepares the file.
            test::startUp(dir.path());
            ADD_FAILURE() << "a newer file must be refused";
        } catch (const NewerSchemaError& error) {
            // The exact text is checked because it is meant for the user: it says that a newer
            // version of Korvane created the file and asks to update the application.
            EXPECT_EQ(error.message(), QStringLiteral("Файл базы данных создан более новой версией Korvane. Обновите приложение."));
            EXPECT_EQ(error.fileVersion(), 25);
        }
        EXPECT_TRUE(log.hasLineContaining(QStringLiteral("schema version 25")));
        Connection raw(dir.path());
        EXPECT_EQ(snapshot(raw), before) << "neither a table, a view, the version nor a row was written";
    }
}

// A second process in the middle of a write must not stop a start that has
// nothing to write; a start that must write says why it cannot.
TEST(KorvaneMigrationTest, AnotherProcessWritingBlocksOnlyAStartThatMustWrite)
{
    test::TempDatabaseDir dir;
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews);
    // The temporary lives until the end of the statement, so the database object is gone again
    // before the other connection takes its lock.
    test::startUp(dir.path()).db->connection(); // brings the file fully up to date

    // Affects connections opened from now on, so it must come before the starts below. A blocked
    // start then gives up after 100 ms and not after the default wait.
    setBusyTimeoutForNewConnections(100);
    Connection other(dir.path());
    // BEGIN IMMEDIATE takes the write lock at once and the transaction is left open: other
    // connections can still read but cannot write.
    other.execute(QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE other_process_work (x)"));
    {
        test::StartedDatabase started = test::startUp(dir.path());
        // Succeeds with the lock still held, so this start wrote nothing to the file.
        EXPECT_NO_THROW(started.db->connection());
        EXPECT_NO_THROW(started.db->select(started.db->tasks()));
    }

    struct Case
    {
        const char* name;
        QString sql;
    };
    // Each entry makes the current file look out of date in one way: a version of 23 leaves step
    // 24 to run, and an older layer_version makes the sync layer update its own storage.
    const QList<Case> mustWrite{
        {"a schema upgrade", QStringLiteral("PRAGMA user_version = 23")},
        {"an older sync layer", QStringLiteral("UPDATE sync_meta SET value = '1' WHERE key = 'layer_version'")},
    };
    for (const Case& c : mustWrite) {
        SCOPED_TRACE(c.name);
        // The open transaction has to end first: inside it the change in c.sql would stay
        // uncommitted and the start would not see it. The lock is then taken again before the
        // start.
        other.execute(QStringLiteral("ROLLBACK"));
        other.execute(c.sql);
        other.execute(QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE other_process_work (x)"));
        try {
            // Both calls are inside the try, since either of them may be the first to need the
            // write lock.
            test::startUp(dir.path()).db->connection();
            ADD_FAILURE() << "the start needs the write lock";
        } catch (const DatabaseBusyError& error) {
            // The user is told that another Korvane process is using the database and to close it
            // and start the application again.
            EXPECT_EQ(error.message(),
                      QStringLiteral("База данных занята другим процессом Korvane. Закройте его и запустите приложение снова."));
        }
    }
    other.execute(QStringLiteral("ROLLBACK"));
    // The timeout is global to the process, so it is restored for the tests that follow.
    setBusyTimeoutForNewConnections(kDefaultBusyTimeoutMs);
    // With the lock released the same file opens. Both pending updates are done now, as the
    // blocked starts could write neither.
    EXPECT_NO_THROW(test::startUp(dir.path()).db->connection());
}

TEST(KorvaneMigrationTest, AFileAtTheCurrentVersionOnlyChecksForRepairs)
{
    test::TempDatabaseDir dir;
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews);
    test::StartedDatabase started = test::startUp(dir.path());
    // Attached after startUp, so the counts below cover the opening alone and not the preparation
    // of the file.
    AuthorizerProbe probe(started.raw());
    started.db->connection();

    EXPECT_EQ(probe.count(SQLITE_CREATE_TABLE), 0);
    EXPECT_EQ(probe.count(SQLITE_ALTER_TABLE), 0);
    EXPECT_EQ(probe.count(SQLITE_DROP_TABLE), 0);
    EXPECT_EQ(probe.count(SQLITE_UPDATE), 0) << "no row lacks a value, so nothing takes the write lock";
    // BEGIN and COMMIT are reported under this code, so zero means that the opening did not even
    // start a transaction.
    EXPECT_EQ(probe.count(SQLITE_TRANSACTION), 0);
    EXPECT_FALSE(probe.wroteUserVersion());
    // Guards against an empty pass: the zeros above would also hold if the repair check had not
    // run, so each of the six tables it covers must have been read.
    for (const char* table : {"tasks", "projects", "sections", "task_check_items", "labels", "project_members"})
        EXPECT_GT(probe.count(SQLITE_READ, QString::fromLatin1(table)), 0) << table;
}

// Adds the two timestamps to a row's data, so that they are not among the missing values.
QJsonObject times(QJsonObject data)
{
    // The cast selects one QJsonValue constructor; where the literal has type long, the call would
    // otherwise be ambiguous.
    data.insert(QStringLiteral("created_at"), qint64(1700000000000));
    data.insert(QStringLiteral("updated_at"), qint64(1700000000000));
    return data;
}

// Rows from the server that lack every value the repair fills in.
QList<DownloadedRow> rowsWithNulls()
{
    // Ids ending in -null set these rows apart from the fixture's. The section and the member
    // refer to p-null and the check item to t-null, so the rows form one connected project.
    return {
        {QStringLiteral("tasks"), QStringLiteral("t-null"), times({{"title", "Без приоритета"}})},
        {QStringLiteral("projects"), QStringLiteral("p-null"), times({{"name", "Без цвета"}})},
        {QStringLiteral("sections"), QStringLiteral("s-null"), times({{"project_id", "p-null"}, {"name", "Секция"}})},
        {QStringLiteral("task_check_items"), QStringLiteral("c-null"), times({{"task_id", "t-null"}, {"title", "Пункт"}})},
        {QStringLiteral("labels"), QStringLiteral("l-null"), times({{"name", "Метка"}})},
        {QStringLiteral("project_members"), QStringLiteral("m-null"), times({{"project_id", "p-null"}, {"user_id", "u1"}})},
    };
}

// Gives "table/id" for the rows waiting to be uploaded, which stands for the rows written through
// the views. Nothing is merged, so a row queued twice is listed twice; an empty queue gives an
// empty list.
QStringList queuedRows(SyncDatabase& sync)
{
    QStringList rows;
    if (const auto batch = sync.nextCrudBatch(1000)) {
        for (const CrudEntry& entry : batch->entries)
            rows << entry.table + QLatin1Char('/') + entry.id;
    }
    return sorted(rows);
}

TEST(KorvaneMigrationTest, RepairFillsMissingValuesAndLeavesCompleteRowsUnwritten)
{
    test::TempDatabaseDir dir;
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews);
    test::StartedDatabase started = test::startUp(dir.path());
    // Downloaded rows are stored without being queued for upload, so what queuedRows() returns
    // later comes from the repair. They must be in place before the database is first used,
    // because the repair runs then.
    started.sync->applyDownloadedRows(rowsWithNulls());
    KorvaneDatabase& db = *started.db;

    // The first use of db in this test, so the opening and its repair happen inside this call.
    const auto task = db.selectOne(db.tasks(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("t-null")});
    ASSERT_TRUE(task);
    EXPECT_EQ(task->priority, 4);
    EXPECT_EQ(task->revision, 1);
    EXPECT_FALSE(task->isCompleted);
    EXPECT_FALSE(task->isArchived);
    EXPECT_EQ(task->sortOrder, 0);

    const auto project = db.selectOne(db.projects(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("p-null")});
    ASSERT_TRUE(project);
    EXPECT_EQ(project->color, QStringLiteral("#33C3B8"));
    EXPECT_FALSE(project->isFavorite || project->isArchived || project->isEvent);
    EXPECT_EQ(project->sortOrder, 0);

    const auto section = db.selectOne(db.sections(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("s-null")});
    ASSERT_TRUE(section);
    EXPECT_EQ(section->sortOrder, 0);
    EXPECT_FALSE(section->isCollapsed);

    const auto item = db.selectOne(db.taskCheckItems(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("c-null")});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->priority, 4);
    EXPECT_FALSE(item->isCompleted);

    EXPECT_EQ(db.selectOne(db.labels(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("l-null")})->color, QStringLiteral("#FF6B4A"));
    EXPECT_EQ(db.selectOne(db.projectMembers(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("m-null")})->role, QStringLiteral("member"));

    const auto complete = db.selectOne(db.tasks(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("tasks-1")});
    ASSERT_TRUE(complete);
    // The fixture's second row has 3 for both priority and revision; the defaults 4 and 1 would
    // show up here if complete rows were rewritten.
    EXPECT_EQ(complete->priority, 3);
    EXPECT_EQ(complete->revision, 3);
    // Only the repaired rows were written (and so queued for upload).
    EXPECT_EQ(queuedRows(*started.sync),
              (QStringList{"labels/l-null", "project_members/m-null", "projects/p-null", "sections/s-null",
                           "task_check_items/c-null", "tasks/t-null"}));
}

TEST(KorvaneMigrationTest, AFailedRepairIsLoggedAndTheOthersStillRun)
{
    test::TempDatabaseDir dir;
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews);
    test::StartedDatabase started = test::startUp(dir.path());
    started.sync->applyDownloadedRows(rowsWithNulls());
    AuthorizerProbe probe(started.raw());
    // The repair updates through the view, so the name to refuse is that of the view, sections,
    // and not of the sync_data__ table behind it.
    probe.deny(SQLITE_UPDATE, QStringLiteral("sections"));
    LogCapture log;

    // A failed repair does not stop the opening, whereas a failed schema step does.
    ASSERT_NO_THROW(started.db->connection());
    EXPECT_TRUE(log.hasLineStartingWith(QStringLiteral("null-default repair skipped: ")));

    // Raw SQL, so that the stored NULL itself can be seen.
    Statement section(started.raw(), QStringLiteral("SELECT sort_order FROM sections WHERE id = 's-null'"));
    ASSERT_TRUE(section.step());
    EXPECT_TRUE(section.isNull(0)) << "the refused repair changed nothing";
    // The same list as after a full repair, minus sections/s-null.
    EXPECT_EQ(queuedRows(*started.sync),
              (QStringList{"labels/l-null", "project_members/m-null", "projects/p-null", "task_check_items/c-null", "tasks/t-null"}))
        << "the repairs after the refused one ran";
}

// Collects the text of every statement the connection runs that starts with `start`.
class StatementTrace
{
public:
    // Hands its own address to SQLite, so like the probe it must not move and must go before the
    // connection. SQLite keeps one trace callback per connection: a later trace takes over from an
    // earlier one.
    StatementTrace(Connection& connection, QString start)
        : m_handle(connection.handle())
        , m_start(std::move(start))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementTrace::trace, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }

    // In the order they ran; a statement that runs twice is listed twice.
    QStringList statements;

private:
    // For this event the last argument is the SQL as it was prepared, with placeholders such as ?1
    // unfilled, so it can be planned again without bound values.
    static int trace(unsigned, void* self, void*, void* text)
    {
        auto* probe = static_cast<StatementTrace*>(self);
        const QString sql = QString::fromUtf8(static_cast<const char*>(text));
        // The prefix also keeps the test's own plan queries out: they begin with EXPLAIN, so
        // queryPlan() can run while a caller loops over the collected statements without adding to
        // that list.
        if (sql.startsWith(probe->m_start))
            probe->statements << sql;
        return 0;
    }

    sqlite3* m_handle;
    QString m_start;
};

// Asks SQLite how it would run the statement. The answer depends on the indexes this connection
// sees now, so it has to be the connection that ran the original.
QStringList queryPlan(Connection& connection, const QString& sql)
{
    QStringList details;
    Statement plan(connection, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // Column 3 holds the readable step, such as "SEARCH t USING INDEX i (a=?)"; the ids before it
    // only describe nesting, which is dropped here.
    while (plan.step())
        details << plan.text(3);
    return details;
}

// The check at every open reads an index that holds only the rows to repair, never a
// table, also where an older definition of the index stood; rows with NULLs that
// arrive after the index was made are still found and repaired at the next open.
TEST(KorvaneMigrationTest, TheRepairCheckReadsOnlyItsIndexAndStillFindsLaterRows)
{
    test::TempDatabaseDir dir;
    // Plants an index under the name the repair uses but with a narrower definition, over priority
    // alone, so a plain "create if missing" would leave the old one in place.
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews,
                          QStringLiteral("CREATE INDEX korvane_null_check__sync_data__tasks ON sync_data__tasks (priority)"
                                         " WHERE priority IS NULL"));
    // This first start brings the index to its current definition; the rows with NULLs arrive only
    // after it.
    test::startUp(dir.path()).db->connection();

    test::StartedDatabase started = test::startUp(dir.path());
    started.sync->applyDownloadedRows(rowsWithNulls());
    // Attached before connection() so that the existence checks of this opening are caught.
    StatementTrace checks(started.raw(), QStringLiteral("SELECT EXISTS"));
    started.db->connection();

    QStringList checked;
    for (const QString& check : std::as_const(checks.statements)) {
        SCOPED_TRACE(check.toStdString());
        const QStringList plan = queryPlan(started.raw(), check);
        for (const QString& step : plan) {
            // The other steps are the EXISTS around the lookup.
            const bool readsRows = (step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH ")))
                && step != QLatin1String("SCAN CONSTANT ROW");
            if (!readsRows)
                continue;
            // "COVERING" means the index alone answers the lookup, so the cost does not grow with
            // the table when there is nothing to repair.
            EXPECT_TRUE(step.contains(QStringLiteral("USING COVERING INDEX korvane_null_check__sync_data__"))) << step.toStdString();
            // Takes the second word, the table: "SCAN sync_data__tasks USING COVERING INDEX …"
            // gives sync_data__tasks.
            checked << step.section(QLatin1Char(' '), 1, 1);
        }
    }
    // Each table appears exactly once, so no check is left out and none needs a second lookup. It
    // also fails if no check was traced and the loop above did nothing.
    EXPECT_EQ(sorted(checked),
              (QStringList{"sync_data__labels", "sync_data__project_members", "sync_data__projects", "sync_data__sections",
                           "sync_data__task_check_items", "sync_data__tasks"}));
    EXPECT_EQ(queuedRows(*started.sync),
              (QStringList{"labels/l-null", "project_members/m-null", "projects/p-null", "sections/s-null",
                           "task_check_items/c-null", "tasks/t-null"}))
        << "every row with a NULL was repaired";
    const auto task = started.db->selectOne(started.db->tasks(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("t-null")});
    ASSERT_TRUE(task);
    // revision is a column that the planted index did not hold.
    EXPECT_EQ(task->revision, 1);
}

// The list of tasks completed on a day runs after every task write: it reads the
// completed tasks of that day through a local index on the storage table, made once
// per file (the synced schema stays as declared).
TEST(KorvaneMigrationTest, TasksCompletedOnADayAreReadThroughTheCompletionTimeIndex)
{
    test::TempDatabaseDir dir;
    test::writeLegacyFile(dir.path(), 24, LegacyFileKind::SyncViews);
    // Opens the file once so that the index exists; the second start below must then find it and
    // create nothing.
    test::startUp(dir.path()).db->connection();

    test::StartedDatabase started = test::startUp(dir.path());
    StatementTrace creates(started.raw(), QStringLiteral("CREATE INDEX"));
    started.db->connection();
    EXPECT_TRUE(creates.statements.isEmpty()) << "made once per file: " << creates.statements.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(test::objectType(started.raw(), QStringLiteral("korvane_completed_at__sync_data__tasks")), QStringLiteral("index"));

    TaskDao dao(*started.db);
    const QString id = dao.createTask(TasksCompanion::insert(QStringLiteral("done-today"), QStringLiteral("Сделано")), {});
    // Marks the task completed now, so its completion time falls on the day queried below.
    dao.toggleTask(id, true);
    // Takes the connection's single trace callback over from creates, whose check is finished by
    // this point.
    StatementTrace reads(started.raw(), QStringLiteral("SELECT"));
    const auto completed = dao.watchCompletedOn(QDateTime::currentDateTime());
    // Runs the query at once, so the value can be read in the next line without an event loop.
    completed->runNow();
    ASSERT_TRUE(completed->value().hasData());
    EXPECT_EQ(completed->value().value().size(), 1);

    QStringList listReads;
    for (const QString& sql : std::as_const(reads.statements)) {
        // Picks the list's own query by its day condition, in case other SELECTs are traced as
        // well.
        if (sql.contains(QLatin1String("completed_at >=")))
            listReads << sql;
    }
    // Must hold before first() is used below.
    ASSERT_EQ(listReads.size(), 1);
    bool usesIndex = false;
    for (const QString& step : queryPlan(started.raw(), listReads.first())) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN sync_data__tasks"))) << "no scan of every task";
        // One step of the plan naming the index is enough, while the check above applies to all of
        // them. Plain "USING INDEX" is expected because whole task rows are read, which the index
        // does not hold.
        usesIndex = usesIndex || step.contains(QLatin1String("USING INDEX korvane_completed_at__sync_data__tasks"));
    }
    EXPECT_TRUE(usesIndex);
}

// A file of the sync layer's views, started up as the app starts it (its local read
// indexes made), for the reads of the task lists at start.
class TaskReadIndexTest : public testing::Test
{
protected:
    // Static because it runs while the fixture's members are still being initialized.
    static test::StartedDatabase startedSyncViewsFile(const QString& path)
    {
        test::writeLegacyFile(path, 24, LegacyFileKind::SyncViews);
        return test::startUp(path);
    }

    // The order of these members matters: the file is written into dir, started opens it, and dao
    // refers to the open database. They are destroyed in reverse.
    test::TempDatabaseDir dir;
    test::StartedDatabase started = startedSyncViewsFile(dir.path());
    TaskDao dao{*started.db};
    // Taken once per test, so due dates and filters are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
};

// The sidebar's Today (the overdue included) and upcoming counts are read at start
// while the task rows load: from a local index of the open tasks' dates alone, never
// a task's row.
TEST_F(TaskReadIndexTest, TheDateListCountsReadOnlyTheOpenTaskDatesIndex)
{
    TasksCompanion overdue = TasksCompanion::insert(QStringLiteral("overdue"), QStringLiteral("Просрочено"));
    // Three days away in either direction, so neither task can count as due today, whatever the
    // time of the run.
    overdue.dueDate = Value<QDateTime>(now.addDays(-3));
    dao.createTask(overdue, {});
    TasksCompanion later = TasksCompanion::insert(QStringLiteral("later"), QStringLiteral("Потом"));
    later.dueDate = Value<QDateTime>(now.addDays(3));
    dao.createTask(later, {});

    // One task is overdue and one upcoming, so today gives 0 and the Today screen 0 + 1 = 1. The
    // numbers also imply that the fixture's own tasks fall under none of these filters.
    const struct
    {
        const char* name;
        TaskFilter filter;
        int count;
    } counts[] = {{"today", TaskFilter::today(now, true), 0},
                  {"overdue", TaskFilter::overdue(now, true), 1},
                  {"upcoming", TaskFilter::upcoming(now), 1},
                  {"today and overdue, as the Today screen", TaskFilter::todayAndOverdue(now), 1}};
    for (const auto& count : counts) {
        SCOPED_TRACE(count.name);
        StatementTrace reads(started.raw(), QStringLiteral("SELECT"));
        EXPECT_EQ(dao.countFiltered(count.filter), count.count);
        // The count has to be a single statement; a second one could read task rows without being
        // looked at here.
        ASSERT_EQ(reads.statements.size(), 1);
        const QStringList plan = queryPlan(started.raw(), reads.statements.first());
        // "COVERING" is the point of the check: the count is answered from the index without
        // visiting the tasks table.
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(QLatin1String("USING COVERING INDEX korvane_open_task_dates__sync_data__tasks")))
            << plan.join(QLatin1Char('\n')).toStdString();
    }
}

// The first screenful of the overdue tasks, read at start ahead of the whole list,
// walks a local index in the manual order and stops after its rows: no sort of every
// overdue task.
TEST_F(TaskReadIndexTest, TheOverdueFirstScreenfulWalksTheManualTaskOrderIndex)
{
    // For i = 0 to 4 the sort orders are 0, 1, 0, 1, 0 and the priorities 4, 3, 2, 1, 4. The three
    // tasks with sort order 0, overdue-0, overdue-2 and overdue-4, make up the first three, and
    // their different due dates and priorities test the order among equals.
    for (int i = 0; i < 5; ++i) {
        TasksCompanion overdue = TasksCompanion::insert(QStringLiteral("overdue-%1").arg(i), QStringLiteral("Просрочено"));
        overdue.dueDate = Value<QDateTime>(now.addDays(-1 - i));
        overdue.priority = Value<qint64>(4 - i % 4);
        overdue.sortOrder = Value<qint64>(i % 2);
        dao.createTask(overdue, {});
    }
    const TaskFilter filter = TaskFilter::overdue(now, true);
    StatementTrace reads(started.raw(), QStringLiteral("SELECT"));
    // The filter returns a callable query, which is then run on the raw connection.
    const QList<TaskEntry> first = filter.firstInManualOrderQuery(started.db->tasks(), 3)(started.raw());
    QList<TaskEntry> byHand = dao.selectFiltered(filter);
    // Builds the expected order independently. The sort must be stable: tasks with the same
    // sortOrder keep the order selectFiltered gave them, and the query has to match that too.
    std::stable_sort(byHand.begin(), byHand.end(), [](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
    EXPECT_EQ(first, byHand.mid(0, 3));
    QStringList limited;
    // selectFiltered is traced as well; the limit tells the query under test from it.
    for (const QString& sql : std::as_const(reads.statements)) {
        if (sql.contains(QLatin1String("LIMIT 3")))
            limited << sql;
    }
    ASSERT_EQ(limited.size(), 1);
    const QString plan = queryPlan(started.raw(), limited.first()).join(QLatin1Char('\n'));
    EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX korvane_manual_task_order__sync_data__tasks"))) << plan.toStdString();
    // SQLite reports a separate sorting step as "TEMP B-TREE". Its absence means the rows come out
    // of the index already in order, so the read can stop after three.
    EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
}

// Upcoming's first days, read before its list: every task due through the day of the
// count-th one, none after, in the list's order, through the open tasks' date index
// rather than a walk of every task.
TEST_F(TaskReadIndexTest, TheUpcomingFirstDaysAreWholeDaysReadThroughTheOpenTaskDatesIndex)
{
    const QDate today = now.date();
    // Adds a task due on a given day and hour relative to today; the id doubles as the title.
    const auto addDue = [this, &today](const QString& id, int days, int hour, qint64 priority, bool completed = false) {
        TasksCompanion task = TasksCompanion::insert(id, id);
        task.dueDate = Value<QDateTime>(QDateTime(today.addDays(days), QTime(hour, 0)));
        task.priority = Value<qint64>(priority);
        task.isCompleted = Value<bool>(completed);
        dao.createTask(task, {});
    };
    addDue(QStringLiteral("yesterday"), -1, 9, 1);
    addDue(QStringLiteral("d1-late-p1"), 1, 18, 1);
    addDue(QStringLiteral("d1-early-p4"), 1, 8, 4);
    // Due at 10:00 on the first day but completed. If it were counted, the third task by time
    // would still be on day 1, and the case with count 3 would return two tasks and not four.
    addDue(QStringLiteral("d1-done"), 1, 10, 1, true);
    addDue(QStringLiteral("d2-a"), 2, 9, 2);
    addDue(QStringLiteral("d2-b"), 2, 23, 3);
    addDue(QStringLiteral("d5"), 5, 9, 1);
    // By due time the open tasks are d1-early-p4, d1-late-p1, d2-a, d2-b, d5. Count 3 lands on
    // d2-a, so all of day 2 is taken, d2-b at 23:00 included, which makes four. Count 1 lands on
    // day 1 and gives both its tasks, and 50 is more than there are and gives all five. The result
    // is ordered by priority, then due time: d5 with priority 1 comes right after d1-late-p1.
    const struct
    {
        int count;
        QStringList ids;
    } cases[] = {
        {1, {QStringLiteral("d1-late-p1"), QStringLiteral("d1-early-p4")}},
        {3, {QStringLiteral("d1-late-p1"), QStringLiteral("d2-a"), QStringLiteral("d2-b"), QStringLiteral("d1-early-p4")}},
        {4, {QStringLiteral("d1-late-p1"), QStringLiteral("d2-a"), QStringLiteral("d2-b"), QStringLiteral("d1-early-p4")}},
        {5, {QStringLiteral("d1-late-p1"), QStringLiteral("d5"), QStringLiteral("d2-a"), QStringLiteral("d2-b"),
             QStringLiteral("d1-early-p4")}},
        {50, {QStringLiteral("d1-late-p1"), QStringLiteral("d5"), QStringLiteral("d2-a"), QStringLiteral("d2-b"),
              QStringLiteral("d1-early-p4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        StatementTrace reads(started.raw(), QStringLiteral("SELECT"));
        QStringList ids;
        for (const TaskEntry& task : dao.upcomingFirstDays(now, c.count))
            ids << task.id;
        EXPECT_EQ(ids, c.ids);
        // Without this the loop below would pass when nothing had been traced.
        ASSERT_FALSE(reads.statements.isEmpty());
        for (const QString& sql : std::as_const(reads.statements)) {
            const QString plan = queryPlan(started.raw(), sql).join(QLatin1Char('\n'));
            // Matches a plain as well as a covering use of the index, and applies to each SELECT
            // the call makes, including one that looks up the last day.
            EXPECT_TRUE(plan.contains(QLatin1String("INDEX korvane_open_task_dates__sync_data__tasks"))) << plan.toStdString();
        }
    }
}

// Runs on the database of the shared fixture, in which tasks is a view and settings a real table;
// the test needs both kinds.
class SchemaMigratorTest : public test::DatabaseFixture
{
};

TEST_F(SchemaMigratorTest, ColumnLookupIsExactAndNamesAreNeverSpliced)
{
    Connection& raw = db().connection();
    SchemaMigrator migrator(db(), raw);
    EXPECT_TRUE(migrator.columnExists(QStringLiteral("tasks"), QStringLiteral("section_id")));
    // SQLite itself ignores case in column names, so an exact answer has to come from the
    // migrator's own comparison.
    EXPECT_FALSE(migrator.columnExists(QStringLiteral("tasks"), QStringLiteral("Section_Id")));
    EXPECT_FALSE(migrator.columnExists(QStringLiteral("tasks"), QStringLiteral("section")));
    // An unknown table gives false and no error.
    EXPECT_FALSE(migrator.columnExists(QStringLiteral("no_such_table"), QStringLiteral("id")));

    // A legal table name that contains a quote and further SQL. Pasted into a statement without
    // quoting, it would end the name early and drop settings, so the check that settings is still
    // a real table covers that.
    const QString odd = QStringLiteral("odd\"name); DROP TABLE settings; --");
    raw.execute(QStringLiteral("CREATE TABLE %1 (c TEXT)").arg(quoteIdentifier(odd)));
    EXPECT_TRUE(migrator.columnExists(odd, QStringLiteral("c")));
    EXPECT_EQ(migrator.sqliteObjectType(odd), QStringLiteral("table"));
    migrator.dropTableIfReal(odd);
    EXPECT_FALSE(migrator.sqliteObjectExists(odd));
    EXPECT_TRUE(migrator.isRealTable(QStringLiteral("settings")));

    // A view is never altered or dropped.
    EXPECT_NO_THROW(migrator.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("revision")));
    // SQLite rejects DROP TABLE on a view with an error, so returning without a throw shows that
    // the object type was looked at first.
    EXPECT_NO_THROW(migrator.dropTableIfReal(QStringLiteral("tasks")));
    EXPECT_EQ(migrator.sqliteObjectType(QStringLiteral("tasks")), QStringLiteral("view"));
}

} // namespace
} // namespace korvane
