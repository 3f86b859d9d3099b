/*
 * Holds the schema changes that carry an older file forward, one function per version reached,
 * each paired with its version in the list at the end. KorvaneMigration::onUpgrade walks that list
 * and picks the entries above the file's version; runStep wraps each one in a transaction or
 * savepoint and stores the version, so a step neither commits nor sets the version itself. Steps
 * pass table and column names to SchemaMigrator, mostly asking only for what is missing.
 */
#include "database/migration/migration_steps.h"

#include "database/migration/schema_migrator.h"

namespace korvane {

namespace {

using M = SchemaMigrator;

// Each column is checked on its own, so a table that already has some of them gains just the rest.
void addColumns(M& m, const QString& table, const QStringList& columns)
{
    for (const QString& column : columns)
        m.addColumnIfMissing(table, column);
}

void createTables(M& m, const QStringList& tables)
{
    for (const QString& table : tables)
        m.createTableIfMissing(table);
}

void step2(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("deleted_at"));
    m.addColumnIfMissing(QStringLiteral("projects"), QStringLiteral("is_favorite"));
}

void step3(M& m)
{
    createTables(m, {QStringLiteral("filters"), QStringLiteral("settings"), QStringLiteral("activity_log")});
}

void step4(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("recurrence_rule"));
}

void step5(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("user_id"));
    m.addColumnIfMissing(QStringLiteral("projects"), QStringLiteral("user_id"));
    addColumns(m, QStringLiteral("labels"), {QStringLiteral("user_id"), QStringLiteral("updated_at")});
    // The link table is rebuilt; its rows do not carry over.
    m.dropTableIfReal(QStringLiteral("task_labels"));
    // This has to follow the drop: a create-if-missing call would otherwise find the old link
    // table and leave it as it is.
    createTables(m, {QStringLiteral("task_labels"), QStringLiteral("profiles"), QStringLiteral("project_members")});
}

void step6(M& m)
{
    // Files this old are rebuilt from the current definitions; their rows do not
    // carry over.
    for (const char* table : {"task_labels", "project_members", "tasks", "labels", "projects", "profiles", "activity_log"})
        m.dropTableIfReal(QString::fromLatin1(table));
    // Tables made here already have their current shape, so for a file coming from version 5 or
    // lower, many of the later steps find their columns and tables in place and add nothing.
    m.createAllTables();
}

void step7(M& m)
{
    m.createTableIfMissing(QStringLiteral("sections"));
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("section_id"));
}

void step8(M& m)
{
    // SQLite can neither index a view nor delete from one without a trigger, so the step applies
    // only where the name is a real table.
    if (!m.isRealTable(QStringLiteral("project_members")))
        return;
    // Of the rows sharing a project and user, the one with the smallest id stays.
    m.execute(QStringLiteral("DELETE FROM project_members WHERE id NOT IN ("
                             "SELECT MIN(id) FROM project_members GROUP BY project_id, user_id)"));
    // A unique index cannot be built while duplicates remain, so the delete above has to run
    // first. From here on a second row for the same project and user is rejected.
    m.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS project_members_project_id_user_id_unique "
                             "ON project_members(project_id, user_id)"));
}

void step9(M& m)
{
    m.addColumnIfMissing(QStringLiteral("profiles"), QStringLiteral("email"));
}

void step10(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("deadline"));
}

void step11(M& m)
{
    m.addColumnIfMissing(QStringLiteral("profiles"), QStringLiteral("view_prefs"));
}

void step12(M& m)
{
    createTables(m, {QStringLiteral("task_check_items"), QStringLiteral("task_comments")});
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("assignee_user_id"));
}

void step13(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("reminder_at"));
    addColumns(m, QStringLiteral("task_check_items"), {QStringLiteral("due_date"), QStringLiteral("priority")});
}

void step14(M& m)
{
    // The local log is rebuilt; its entries are not kept.
    m.dropTableIfReal(QStringLiteral("activity_log"));
    m.createTableIfMissing(QStringLiteral("activity_log"));
}

void step15(M& m)
{
    m.addColumnIfMissing(QStringLiteral("tasks"), QStringLiteral("is_archived"));
}

void step16(M& m)
{
    addColumns(m, QStringLiteral("tasks"),
               {QStringLiteral("location"), QStringLiteral("ends_at"), QStringLiteral("fee_amount"), QStringLiteral("fee_currency")});
    m.addColumnIfMissing(QStringLiteral("projects"), QStringLiteral("is_event"));
}

void step17(M& m)
{
    m.createTableIfMissing(QStringLiteral("member_profiles"));
}

void step18(M& m)
{
    createTables(m, {QStringLiteral("habits"), QStringLiteral("habit_entries")});
}

void step19(M& m)
{
    // Where habits is not a real table, neither table is touched, not even habit_entries.
    // Otherwise both are rebuilt empty.
    if (!m.isRealTable(QStringLiteral("habits")))
        return;
    m.dropTableIfReal(QStringLiteral("habit_entries"));
    m.dropTableIfReal(QStringLiteral("habits"));
    createTables(m, {QStringLiteral("habits"), QStringLiteral("habit_entries")});
}

void step20(M& m)
{
    createTables(m, {QStringLiteral("task_comment_mentions"), QStringLiteral("project_pinned_info"), QStringLiteral("mention_receipts")});
}

void step21(M& m)
{
    // Old rows are parked by renaming the table, which also frees its name. With a backup already
    // present the rename would clash, so the current filters table is dropped with its rows
    // instead.
    const QString filters = QStringLiteral("filters");
    const QString backup = QStringLiteral("filters_backup_v20");
    if (m.isRealTable(filters)) {
        // The saved-filter migration copies the parked rows into the new table later.
        // A backup from an earlier start is older data and is kept as it is.
        if (m.sqliteObjectExists(backup))
            m.dropTableIfReal(filters);
        else
            m.renameTable(filters, backup);
    }
    // Both branches above leave the name free, so a real table is always replaced by a new, empty
    // one.
    m.createTableIfMissing(filters);
}

void step22(M& m)
{
    addColumns(m, QStringLiteral("tasks"), {QStringLiteral("revision"), QStringLiteral("updated_by_user_id")});
    createTables(m, {QStringLiteral("task_edit_conflicts"), QStringLiteral("task_patch_intents")});
}

void step23(M& m)
{
    createTables(m, {QStringLiteral("notifications"), QStringLiteral("notification_prefs"), QStringLiteral("notification_receipts")});
}

void step24(M& m)
{
    createTables(m, {QStringLiteral("attachments"), QStringLiteral("pending_attachment_uploads")});
}

} // namespace

const QList<MigrationStep>& migrationSteps()
{
    // Keep the versions ascending. runStep skips a step whose version the file has already
    // reached, so with 8 listed before 7, step 7 would never run. A file at version 22 runs just
    // 23 and 24.
    static const QList<MigrationStep> steps{
        {2, &step2},   {3, &step3},   {4, &step4},   {5, &step5},   {6, &step6},   {7, &step7},
        {8, &step8},   {9, &step9},   {10, &step10}, {11, &step11}, {12, &step12}, {13, &step13},
        {14, &step14}, {15, &step15}, {16, &step16}, {17, &step17}, {18, &step18}, {19, &step19},
        {20, &step20}, {21, &step21}, {22, &step22}, {23, &step23}, {24, &step24},
    };
    return steps;
}

} // namespace korvane
