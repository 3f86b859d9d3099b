/*
 * Brings the backend's file to the current layout: fixed server tables first, then columns that
 * older files lack, then one table for each entry of the catalogue. Each step checks for what is
 * already there, so it can run on a new file and on a filled one alike. Synced tables get their
 * columns from TableCatalog, while the server's own tables are spelled out in one script.
 */
#include "local_backend/server_schema.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/table_catalog.h"

#include <QStringList>

namespace korvane {

namespace {

// IF NOT EXISTS leaves an existing table untouched, so a column added to this script also needs an
// addMissingColumn call below. AUTOINCREMENT on sync_ops keeps op ids rising and never reused,
// even after rows are deleted; readers that resume after the last id they saw rely on that, and
// SyncOpLog::head reads the counter SQLite keeps for it. The key of sync_bucket_rows starts with
// the user and serves reads of one bucket, while its extra index finds every user who holds a
// given row.
constexpr const char* kServerTables = R"(
CREATE TABLE IF NOT EXISTS server_secrets (name TEXT PRIMARY KEY, value BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS auth_users (
    id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
    email_confirmed_at TEXT, last_sign_in_at TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_sessions (id TEXT PRIMARY KEY, user_id TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS auth_sessions_user ON auth_sessions (user_id);
CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
    token_digest TEXT PRIMARY KEY, session_id TEXT NOT NULL, user_id TEXT NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, token_id TEXT, parent_digest TEXT, revoked_at TEXT);
CREATE INDEX IF NOT EXISTS auth_refresh_tokens_session ON auth_refresh_tokens (session_id);
CREATE TABLE IF NOT EXISTS auth_codes (
    id INTEGER PRIMARY KEY, email TEXT NOT NULL, kind TEXT NOT NULL, code_digest TEXT NOT NULL,
    link_digest TEXT NOT NULL, code_challenge TEXT, code_challenge_method TEXT,
    expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0, failed_attempts INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS auth_codes_email ON auth_codes (email, kind);
CREATE TABLE IF NOT EXISTS auth_flow_codes (
    code_digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, kind TEXT NOT NULL, code_challenge TEXT NOT NULL,
    code_challenge_method TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS project_invite_codes (
    project_id TEXT PRIMARY KEY, code_digest TEXT NOT NULL UNIQUE, code_suffix TEXT NOT NULL,
    password_hash TEXT, use_count INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, last_used_at TEXT);
CREATE TABLE IF NOT EXISTS invite_links (
    id TEXT PRIMARY KEY, project_id TEXT NOT NULL, token_digest TEXT NOT NULL UNIQUE, token_suffix TEXT NOT NULL,
    label TEXT, role TEXT NOT NULL, password_hash TEXT, expires_at TEXT, max_uses INTEGER,
    use_count INTEGER NOT NULL DEFAULT 0, is_active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL, last_used_at TEXT);
CREATE INDEX IF NOT EXISTS invite_links_project ON invite_links (project_id);
CREATE TABLE IF NOT EXISTS guest_links (
    id TEXT PRIMARY KEY, project_id TEXT NOT NULL, token_digest TEXT NOT NULL UNIQUE, token_suffix TEXT NOT NULL,
    label TEXT, scope TEXT NOT NULL, password_hash TEXT, expires_at TEXT,
    show_completed INTEGER NOT NULL, show_task_notes INTEGER NOT NULL, show_assignees INTEGER NOT NULL,
    show_project_info INTEGER NOT NULL, section_ids TEXT NOT NULL, task_ids TEXT NOT NULL,
    is_active INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL, last_access_at TEXT);
CREATE INDEX IF NOT EXISTS guest_links_project ON guest_links (project_id);
CREATE TABLE IF NOT EXISTS sync_ops (
    op_id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, op TEXT NOT NULL,
    object_type TEXT NOT NULL, object_id TEXT NOT NULL, data TEXT, checksum INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sync_ops_user ON sync_ops (user_id, op_id);
CREATE TABLE IF NOT EXISTS sync_bucket_rows (
    user_id TEXT NOT NULL, object_type TEXT NOT NULL, object_id TEXT NOT NULL, data TEXT NOT NULL,
    PRIMARY KEY (user_id, object_type, object_id));
CREATE INDEX IF NOT EXISTS sync_bucket_rows_object ON sync_bucket_rows (object_type, object_id);
CREATE TABLE IF NOT EXISTS sync_buckets (
    user_id TEXT PRIMARY KEY, checksum INTEGER NOT NULL, op_count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sync_write_checkpoints (
    user_id TEXT NOT NULL, client_id TEXT NOT NULL, value INTEGER NOT NULL, PRIMARY KEY (user_id, client_id));
)";

// Files made by an older backend lack the newer columns.
void addMissingColumn(Connection& connection, const QString& table, const QString& column, const QString& definition)
{
    Statement columns(connection, QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2"));
    columns.bindAll({table, column});
    if (!columns.step())
        connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdentifier(table), quoteIdentifier(column), definition));
}

// Returns one CREATE TABLE statement followed by its index statements, to be run as a single
// script.
QString syncedTableSql(const SyncTable& table)
{
    // SQLite lets a text primary key hold null unless NOT NULL is written out. The id is added
    // here, so table.columns must not list it again: a column named twice makes the statement
    // fail.
    QStringList columns{QStringLiteral("\"id\" TEXT PRIMARY KEY NOT NULL")};
    for (const SyncColumn& column : table.columns)
        columns << quoteIdentifier(column.name) + QLatin1Char(' ') + sqliteTypeName(column.type);
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);\n")
                      .arg(quoteIdentifier(table.name), columns.join(QLatin1String(", ")));
    // These are the columns that lookups filter on, such as the labels of a task or the projects
    // of a member. A table gets an index just for those it has: tasks with a project_id gets one
    // named tasks_project_id.
    for (const QString& indexed : {QStringLiteral("user_id"), QStringLiteral("project_id"), QStringLiteral("task_id")}) {
        if (table.columnNames().contains(indexed)) {
            sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);\n")
                       .arg(quoteIdentifier(table.name + QLatin1Char('_') + indexed), quoteIdentifier(table.name),
                            quoteIdentifier(indexed));
        }
    }
    return sql;
}

} // namespace

void createServerSchema(Connection& connection)
{
    connection.execute(QString::fromUtf8(kServerTables));
    // SQLite adds a NOT NULL column to an existing table only with a default that is not null, so
    // older codes start with 0 failed attempts. The three token columns below allow null, which is
    // what older tokens then hold.
    addMissingColumn(connection, QStringLiteral("auth_codes"), QStringLiteral("failed_attempts"), QStringLiteral("INTEGER NOT NULL DEFAULT 0"));
    for (const char* column : {"token_id", "parent_digest", "revoked_at"})
        addMissingColumn(connection, QStringLiteral("auth_refresh_tokens"), QString::fromLatin1(column), QStringLiteral("TEXT"));
    // A table already in the file keeps its old columns, whatever the catalogue says now.
    for (const SyncTable& table : TableCatalog::tables())
        connection.execute(syncedTableSql(table));
}

} // namespace korvane
