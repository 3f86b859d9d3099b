/*
 * Checks at start whether the database file already matches the sync schema, and if it does not,
 * brings it up to date in one transaction. prepare() first asks currentViews(), which only reads;
 * nullopt from it means there is work to do, not that something failed. Both paths judge a synced
 * name through viewState(), so a name held by something else is left out of the returned set
 * either way. The sync_meta table carries the layer version and the schema fingerprint from run to
 * run, and a change in either has the views and triggers made anew.
 */
#include "database/sync/sync_file_setup.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_view_sql.h"
#include "database/sync/upload_queue_table.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

namespace {

// Version 2: REAL values are queued with full precision (the triggers changed).
// Version 4: the queue's ids are plain rowids kept growing by a stored mark.
// Version 5: the triggers read the queue's last id themselves (the triggers changed).
constexpr int kLayerVersion = 5;

// Nullopt means the key has no row. The table itself must exist, as SQLite refuses a SELECT on a
// missing one; layerVersion() checks for it before the first read.
std::optional<QString> metaValue(Connection& connection, const QString& key)
{
    Statement query(connection, QStringLiteral("SELECT value FROM sync_meta WHERE key = ?1"));
    query.bind(1, key);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

// REPLACE overwrites the earlier value only because key is the table's primary key.
void setMetaValue(Connection& connection, const QString& key, const QString& value)
{
    Statement write(connection, QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?1, ?2)"));
    write.bind(1, key);
    write.bind(2, value);
    write.execute();
}

QSet<QString> storageColumns(Connection& connection, const QString& storageTable)
{
    Statement query(connection, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    query.bind(1, storageTable);
    QSet<QString> names;
    while (query.step())
        names.insert(query.text(0));
    return names;
}

} // namespace

QSet<QString> SyncFileSetup::prepare()
{
    // The usual start finds everything in place and only reads: taking the write
    // lock would make the start wait for any other process that is writing.
    if (std::optional<QSet<QString>> views = currentViews())
        return *views;
    // SQLite's schema changes are transactional: tables, views, triggers and both sync_meta values
    // take effect together at commit().
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT);")
        + UploadQueueTable::createSql());

    // Read before layer_version is overwritten below, since the rebuild decision needs the version
    // the file came with. A new file gives 0, and a file from a newer layer throws here, before
    // the queue is migrated.
    const int storedVersion = layerVersion();
    UploadQueueTable::migrate(m_connection);
    setMetaValue(m_connection, QStringLiteral("layer_version"), QString::number(kLayerVersion));

    const QString fingerprint = m_schema.fingerprint();
    // A file at version 4 gets new views even with an unchanged schema. A missing fingerprint
    // compares unequal too, so it also forces the rebuild.
    const bool rebuildViews = storedVersion != kLayerVersion || metaValue(m_connection, QStringLiteral("schema")) != fingerprint;
    QSet<QString> views;
    for (const SyncTable& table : m_schema.tables) {
        if (prepareTable(table, rebuildViews))
            views.insert(table.name);
    }
    setMetaValue(m_connection, QStringLiteral("schema"), fingerprint);
    transaction.commit();
    return views;
}

int SyncFileSetup::layerVersion()
{
    if (sqliteObjectType(m_connection, QStringLiteral("sync_meta")) != QLatin1String("table"))
        return 0;
    // A missing row counts as version 0, the same as a missing table.
    const int stored = metaValue(m_connection, QStringLiteral("layer_version")).value_or(QStringLiteral("0")).toInt();
    if (stored > kLayerVersion)
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the sync storage was written by a newer version (%1)").arg(stored));
    return stored;
}

std::optional<QSet<QString>> SyncFileSetup::currentViews()
{
    // Has to come first: a matching version also proves that sync_meta exists, which the
    // metaValue() call below depends on.
    if (layerVersion() != kLayerVersion)
        return std::nullopt;
    const SchemaObjects objects = SchemaObjects::read(m_connection);
    if (objects.type(QStringLiteral("sync_crud")) != QLatin1String("table")
        || metaValue(m_connection, QStringLiteral("schema")) != m_schema.fingerprint()) {
        return std::nullopt;
    }
    QSet<QString> views;
    for (const SyncTable& table : m_schema.tables) {
        if (objects.type(SyncDatabase::storageTableName(table.name)) != QLatin1String("table"))
            return std::nullopt;
        switch (viewState(table, objects)) {
        case ViewState::Current:
            views.insert(table.name);
            break;
        // Counts as in place, because preparing would leave the name alone anyway; returning
        // nullopt would make each start take the write lock for nothing.
        case ViewState::Blocked:
            break;
        case ViewState::Missing:
        case ViewState::Incomplete:
            return std::nullopt;
        }
    }
    return views;
}

SyncFileSetup::ViewState SyncFileSetup::viewState(const SyncTable& table, const SchemaObjects& objects)
{
    const std::optional<QString> type = objects.type(table.name);
    if (!type)
        return ViewState::Missing;
    if (type == QLatin1String("table")) {
        // A real table under a synced name holds rows nobody else has: keep it.
        qWarning() << "sync: a real table stands under the synced name" << table.name << "- it gets no view";
        return ViewState::Blocked;
    }
    if (type != QLatin1String("view")) {
        qWarning() << "sync: a" << *type << "stands under the synced name" << table.name << "- it gets no view";
        return ViewState::Blocked;
    }
    const std::optional<QString> sql = objects.sql(table.name);
    // The view is taken as ours when its SQL names the quoted storage table. This guards
    // prepareTable(), which may drop a view that passes.
    const bool ours = sql && sql->contains(quoteIdentifier(SyncDatabase::storageTableName(table.name)));
    if (!ours) {
        qWarning() << "sync: a foreign view stands under the synced name" << table.name << "- left alone";
        return ViewState::Blocked;
    }
    for (const QString& trigger : SyncViewSql::triggerNames(table)) {
        if (objects.type(trigger) != QLatin1String("trigger"))
            return ViewState::Incomplete;
    }
    return ViewState::Current;
}

// The storage is brought up to date even when the name turns out to be blocked. Columns come
// before indexes, since an index may cover a column that was just added.
bool SyncFileSetup::prepareTable(const SyncTable& table, bool rebuildViews)
{
    const QString storage = SyncDatabase::storageTableName(table.name);
    m_connection.execute(SyncViewSql::storageTable(table));
    const QSet<QString> existing = storageColumns(m_connection, storage);
    for (const SyncColumn& column : table.columns) {
        if (!existing.contains(column.name))
            m_connection.execute(SyncViewSql::addStorageColumn(table, column));
    }
    for (const QString& index : SyncViewSql::storageIndexes(table))
        m_connection.execute(index);

    const ViewState state = viewState(table, SchemaObjects::read(m_connection));
    if (state == ViewState::Blocked)
        return false;
    if (state == ViewState::Current && !rebuildViews)
        return true;
    // Dropping a view in SQLite drops its triggers as well, so the full set can be created below
    // without name clashes, even from an incomplete state. The rows live in the storage table and
    // stay.
    if (state != ViewState::Missing)
        m_connection.execute(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(table.name)));
    m_connection.execute(SyncViewSql::view(table));
    for (const QString& trigger : SyncViewSql::triggers(table))
        m_connection.execute(trigger);
    return true;
}

} // namespace korvane
