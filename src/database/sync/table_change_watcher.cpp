/*
 * Finds out which tables other connections have written by comparing per-table counters between
 * polls. The constructor installs the triggers and takes the baseline; the timer then calls
 * poll(), which reinstalls triggers after a schema change, subtracts the counter steps the
 * database can account for, and emits one tablesChanged() with the rest. The stored schema
 * version, data version and counters advance only as far as a poll got, so work cut short is taken
 * up again by a later one. Errors are logged and never leave the timer callback.
 */
#include "database/sync/table_change_watcher.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/file_row_log.h"
#include "database/sync/sync_database.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

namespace {

qint64 pragmaValue(Connection& connection, const QString& pragma)
{
    Statement query(connection, QStringLiteral("PRAGMA ") + pragma);
    return query.step() ? query.integer(0) : -1;
}

// The name watchers know a table by: a storage table under its view's name.
QString reportedName(const QString& table)
{
    const QString storagePrefix = SyncDatabase::storageTableName(QString());
    return table.startsWith(storagePrefix) ? table.mid(storagePrefix.size()) : table;
}

// SQLite refuses triggers on its own sqlite_ tables. The sync_ tables are left out too,
// sync_table_versions among them, so bumping a counter is not itself counted; only the storage
// tables are let back in.
bool isWatchedTable(const QString& table)
{
    if (table.startsWith(QLatin1String("sqlite_")) || table.contains(QLatin1String("_backup_v")))
        return false;
    return !table.startsWith(QLatin1String("sync_")) || table.startsWith(SyncDatabase::storageTableName(QString()));
}

} // namespace

TableChangeWatcher::TableChangeWatcher(SyncDatabase& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_connection(database.connection())
{
    connect(&m_timer, &QTimer::timeout, this, &TableChangeWatcher::poll);
    m_timer.start(kPollIntervalMs);
    // The baseline: without it the first poll would take as known whatever another
    // process wrote meanwhile.
    try {
        // If the write lock is taken, the members keep their initial -1 and empty set. The first
        // poll then sees a schema mismatch, installs the triggers and reports every watched table
        // as new.
        if (const auto watched = installTriggers()) {
            m_watched = *watched;
            // Read after the install, because creating triggers moves schema_version itself; an
            // earlier value would make the next poll install again for nothing.
            m_schemaVersion = pragmaValue(m_connection, QStringLiteral("schema_version"));
            m_versions = readVersions();
            // Steps taken before the baseline are in it already.
            m_database.takeCounterSteps();
            m_dataVersion = pragmaValue(m_connection, QStringLiteral("data_version"));
        }
    } catch (const std::exception& error) {
        qWarning() << "change watcher: no baseline yet:" << error.what();
    }
}

void TableChangeWatcher::poll()
{
    // Inside an open transaction the counters would include writes not committed yet, and
    // installTriggers() needs to open a transaction of its own.
    if (m_connection.inTransaction())
        return;
    try {
        m_database.absorbWorkerCommits();
        const qint64 schemaVersion = pragmaValue(m_connection, QStringLiteral("schema_version"));
        QSet<QString> newlyWatched;
        if (schemaVersion != m_schemaVersion || m_logPending) {
            const auto watched = installTriggers();
            // Nothing is stored on this path, so the mismatch or the pending log request is still
            // there at the next poll, which tries again.
            if (!watched)
                return;
            // Rows written before a table had its counter are unseen: the table counts as changed.
            newlyWatched = *watched - m_watched;
            m_watched = *watched;
            m_schemaVersion = pragmaValue(m_connection, QStringLiteral("schema_version"));
        }
        // Read before the counters: a commit landing between the two reads leaves the older number
        // stored, so the next poll looks again instead of missing it.
        const qint64 dataVersion = pragmaValue(m_connection, QStringLiteral("data_version"));
        // This connection's own commits do not move data_version, so after them alone the poll
        // ends here and their counter steps are not taken yet.
        if (dataVersion == m_dataVersion && newlyWatched.isEmpty())
            return;
        const QHash<QString, Counter> versions = readVersions();
        // A worker commit that landed but is not absorbed yet would look foreign:
        // look again at the next poll, when it is.
        if (!m_database.workerCommitsSettled())
            return;
        m_dataVersion = dataVersion;
        const QHash<qint64, int> knownSteps = m_database.takeCounterSteps();
        QStringList changed(newlyWatched.cbegin(), newlyWatched.cend());
        for (auto version = versions.cbegin(); version != versions.cend(); ++version) {
            // With 40 at the last reading and 3 known steps, 43 is expected; a counter at 45 means
            // two row writes came from elsewhere. A table without an earlier reading starts from
            // 0.
            const qint64 expected = m_versions.value(version.key()).version + knownSteps.value(version->rowId);
            if (expected != version->version && !newlyWatched.contains(version.key()))
                changed << version.key();
        }
        // Stored even when nothing is reported: the known steps have been taken and will not come
        // again, so the old counters would make them look foreign next time.
        m_versions = versions;
        if (changed.isEmpty())
            return;
        // The names come out of a set and a hash, whose order is arbitrary; sorting gives
        // listeners a stable one.
        changed.sort();
        Q_EMIT tablesChanged(changed);
    } catch (const std::exception& error) {
        qWarning() << "change watcher: poll failed:" << error.what();
    }
}

// Safe to repeat, since every CREATE has IF NOT EXISTS: a run that finds all in place leaves the
// schema version alone. A DatabaseError, such as a busy file, gives no set at all rather than a
// partial one.
std::optional<QSet<QString>> TableChangeWatcher::installTriggers()
{
    // Another process may hold the write lock; never wait for it on this thread.
    const int busyTimeout = int(pragmaValue(m_connection, QStringLiteral("busy_timeout")));
    sqlite3_busy_timeout(m_connection.handle(), 0);
    std::optional<QSet<QString>> watched = QSet<QString>();
    try {
        Transaction transaction(m_connection);
        m_connection.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS sync_table_versions (table_name TEXT PRIMARY KEY NOT NULL,"
            " version INTEGER NOT NULL)"));
        QStringList tables;
        {
            // The names are collected first and the query is closed before any trigger is made,
            // because CREATE TRIGGER writes to the very sqlite_master table being read.
            Statement query(m_connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (query.step())
                tables << query.text(0);
        }
        for (const QString& table : tables) {
            if (!isWatchedTable(table))
                continue;
            watched->insert(reportedName(table));
            // The first write to a table inserts its counter at 1 and later ones add 1, so a table
            // never written since has no row.
            const QString bump = QStringLiteral(
                "INSERT INTO sync_table_versions (table_name, version) VALUES (%1, 1)"
                " ON CONFLICT (table_name) DO UPDATE SET version = version + 1")
                .arg(quoteLiteral(reportedName(table)));
            // A SQLite trigger takes a single event, so each table gets three, named like
            // changes__tasks__insert. The name uses the real table, while the counter uses the
            // reported one.
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                const QString name = QStringLiteral("changes__%1__%2").arg(table, QString::fromLatin1(event).toLower());
                m_connection.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN %4; END")
                                         .arg(quoteIdentifier(name), QString::fromLatin1(event), quoteIdentifier(table), bump));
            }
            if (m_logged.contains(reportedName(table))) {
                for (const QString& statement : FileRowLog::installSql(table, reportedName(table)))
                    m_connection.execute(statement);
            }
        }
        transaction.commit();
        // Cleared only after the commit, so a failed install leaves the request for poll() to pick
        // up.
        m_logPending = false;
    } catch (const DatabaseError& error) {
        qWarning() << "change watcher: triggers not installed yet:" << error.what();
        watched.reset();
    }
    // Reached after success and after a DatabaseError alike, so the connection's other statements
    // get their usual wait back.
    sqlite3_busy_timeout(m_connection.handle(), busyTimeout);
    return watched;
}

// The flag is raised before anything is tried: if a transaction is open or the file is locked,
// poll() sees it and installs even though the schema has not moved.
void TableChangeWatcher::logRowsOf(const QString& table)
{
    if (m_logged.contains(table))
        return;
    m_logged.insert(table);
    m_logPending = true;
    if (m_connection.inTransaction())
        return;
    // The next poll sees the schema moved and installs again (nothing new by then),
    // telling which tables are new as it always does.
    try {
        installTriggers();
    } catch (const std::exception& error) {
        qWarning() << "change watcher: row log not installed yet:" << error.what();
    }
}

// The rowid is kept beside each version because takeCounterSteps() names counters by rowid, not by
// table.
QHash<QString, TableChangeWatcher::Counter> TableChangeWatcher::readVersions()
{
    QHash<QString, Counter> versions;
    Statement query(m_connection, QStringLiteral("SELECT rowid, table_name, version FROM sync_table_versions"));
    while (query.step())
        versions.insert(query.text(1), Counter{query.integer(0), query.integer(2)});
    return versions;
}

} // namespace korvane
