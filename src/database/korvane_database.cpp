/*
 * Builds and runs the SQL behind the typed tables, and tells watched queries which tables changed.
 * Statements take their connection from connection(), which first runs the migration. A write that
 * changed rows goes to markTablesUpdated, which announces it at once or, inside a transaction,
 * holds it until afterCommit. Each announced write is also counted per table, because the
 * connection later reports the same commit and onSyncTablesUpdated must tell it from a write made
 * elsewhere.
 */
#include "database/korvane_database.h"

#include "database/daos/project_dao.h"
#include "database/daos/label_dao.h"
#include "database/daos/task_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/members_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/check_item_dao.h"
#include "database/daos/comment_dao.h"
#include "database/daos/activity_log_dao.h"
#include "database/daos/filter_dao.h"
#include "database/daos/habit_dao.h"
#include "database/daos/mention_dao.h"
#include "database/daos/pinned_info_dao.h"
#include "database/daos/task_conflict_dao.h"
#include "database/daos/notification_dao.h"
#include "database/daos/attachment_dao.h"
#include "database/database_busy_error.h"
#include "database/migration/korvane_migration.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"

#include <QDebug>
#include <QRegularExpression>

namespace korvane {

namespace {

// Renumbers ?N parameters by `offset` so a caller's WHERE can follow the SET list.
// Plain "?" needs nothing: SQLite numbers it after the largest one seen.
QString shiftParameters(const QString& where, int offset)
{
    static const QRegularExpression numbered(QStringLiteral("\\?(\\d+)"));
    QString shifted;
    qsizetype last = 0;
    for (auto it = numbered.globalMatch(where); it.hasNext();) {
        const auto match = it.next();
        shifted += where.mid(last, match.capturedStart() - last);
        // With an offset of 2, "id = ?1 AND kind = ?2" becomes "id = ?3 AND kind = ?4".
        shifted += QLatin1Char('?') + QString::number(match.captured(1).toInt() + offset);
        last = match.capturedEnd();
    }
    // Adds the text after the last match, which is the whole clause when nothing matched.
    return shifted + where.mid(last);
}

} // namespace

KorvaneDatabase::KorvaneDatabase(QueryConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    // Rows the sync layer writes (downloads) reach the watchers as reported, without
    // the propagation rules.
    connect(&connection, &QueryConnection::tablesUpdated, this, &KorvaneDatabase::onSyncTablesUpdated);
}

// Defined here, where the data access classes are complete types, as their unique_ptr members
// require.
KorvaneDatabase::~KorvaneDatabase() = default;

// The accessor is const, yet fills its member on first use, which is why the table members are
// mutable.
#define KORVANE_TABLE_ACCESSOR(Class, field, sql)  \
    const Class& KorvaneDatabase::field() const    \
    {                                              \
        if (!m_##field)                            \
            m_##field = std::make_unique<Class>(); \
        return *m_##field;                         \
    }
KORVANE_SCHEMA_TABLES(KORVANE_TABLE_ACCESSOR)
#undef KORVANE_TABLE_ACCESSOR

#define KORVANE_DAO_ACCESSOR(Class, field, file)        \
    Class& KorvaneDatabase::field()                     \
    {                                                   \
        if (!m_##field)                                 \
            m_##field = std::make_unique<Class>(*this); \
        return *m_##field;                              \
    }
KORVANE_DATA_ACCESS_OBJECTS(KORVANE_DAO_ACCESSOR)
#undef KORVANE_DAO_ACCESSOR

QList<const TableInfo*> KorvaneDatabase::allSchemaEntities() const
{
    // Calling every accessor also builds the tables not used so far. The pointers belong to this
    // database and die with it.
    QList<const TableInfo*> tables;
#define KORVANE_TABLE_ENTRY(Class, field, sql) tables << &field();
    KORVANE_SCHEMA_TABLES(KORVANE_TABLE_ENTRY)
#undef KORVANE_TABLE_ENTRY
    return tables;
}

Connection& KorvaneDatabase::connection()
{
    ensureOpen();
    return m_connection.connection();
}

bool KorvaneDatabase::canAnswerNow() const
{
    // Asks m_connection directly, since going through connection() would start the migration that
    // this check is meant to avoid.
    return m_open && !m_connection.connection().inTransaction();
}

void KorvaneDatabase::ensureOpen()
{
    // The migration is handed this database, and a call it makes to connection() comes back here.
    // Returning while m_opening is set gives it the connection instead of starting a second
    // migration.
    if (m_open || m_opening)
        return;
    // The migration runs once per database object: after a failure every later
    // statement fails the same way, and the next start tries again.
    if (m_openFailure)
        std::rethrow_exception(m_openFailure);
    m_opening = true;
    try {
        try {
            KorvaneMigration(*this, m_connection.connection()).run();
        } catch (const DatabaseError& error) {
            // Translating in the inner try lets the outer one record the final error, so later
            // calls rethrow DatabaseBusyError too and not the raw failure.
            throwIfBusy(error);
            throw;
        }
    } catch (...) {
        // Left set, this flag would make later calls return early as if the file were open, and
        // the stored failure would never be rethrown.
        m_opening = false;
        m_openFailure = std::current_exception();
        throw;
    }
    m_opening = false;
    m_open = true;
}

qint64 KorvaneDatabase::deleteWhere(const TableInfo& table, const QString& where, const QList<SqlValue>& arguments)
{
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table.actualTableName()));
    // An empty `where` deletes every row of the table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    Statement statement(connection(), sql);
    statement.bindAll(arguments);
    const qint64 changed = statement.execute();
    // A delete that matched nothing stays silent, so no watched query runs again for it.
    if (changed > 0)
        markTablesUpdated({{table.actualTableName(), TableUpdate::Kind::Delete}});
    return changed;
}

QList<ResultRow> KorvaneDatabase::customSelectRows(const QString& sql, const QList<SqlValue>& arguments)
{
    QList<ResultRow> rows;
    customSelect(sql, arguments, [&rows](const Statement& statement) {
        ResultRow row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row.insert(statement.columnName(i), statement.value(i));
        rows.append(row);
    });
    return rows;
}

qint64 KorvaneDatabase::customStatement(const QString& sql, const QList<SqlValue>& arguments,
                                        const QList<TableUpdate>& updates)
{
    Statement statement(connection(), sql);
    statement.bindAll(arguments);
    const qint64 changed = statement.execute();
    // Without `updates` nothing is announced or counted as our own, so a report of this write from
    // the connection goes on as a foreign one.
    if (changed > 0 && !updates.isEmpty())
        markTablesUpdated(updates);
    return changed;
}

void KorvaneDatabase::markTablesUpdated(const QList<TableUpdate>& updates)
{
    // These rows may still be rolled back, so the updates wait for afterCommit; transaction()
    // clears them if the outermost one fails.
    if (m_connection.connection().transactionDepth() > 0) {
        m_pendingUpdates.append(updates);
        return;
    }
    // Counted before notifying, so that a report arriving while the listeners run already finds
    // the count.
    rememberOwnWrites(updates);
    notify(propagateWrites(updates));
}

void KorvaneDatabase::rememberOwnWrites(const QList<TableUpdate>& updates)
{
    // A set, because the count is per commit: two updates of tasks and one of labels in a
    // transaction add one to each table.
    QSet<QString> written;
    for (const TableUpdate& update : updates)
        written.insert(update.table);
    for (const QString& table : written)
        ++m_ownWritesToBeReported[table];
}

void KorvaneDatabase::afterCommit(bool outermost)
{
    // An inner commit can still be undone by the transaction around it, so its updates stay
    // pending.
    if (!outermost || m_pendingUpdates.isEmpty())
        return;
    // Emptied before anyone is told: a listener that opens its own transaction starts with a clean
    // list and does not announce these updates again.
    const QList<TableUpdate> updates = std::exchange(m_pendingUpdates, {});
    rememberOwnWrites(updates);
    notify(propagateWrites(updates));
}

void KorvaneDatabase::notify(const QSet<QString>& tables)
{
    if (tables.isEmpty())
        return;
    m_queries.tablesChanged(tables);
    Q_EMIT tablesUpdated(tables);
}

void KorvaneDatabase::onSyncTablesUpdated(const QStringList& tables)
{
    // The sync layer reports every commit, ours included. Ours were announced already
    // (with the propagation rules), so only what someone else wrote goes on.
    QSet<QString> foreign;
    for (const QString& table : tables) {
        auto own = m_ownWritesToBeReported.find(table);
        if (own == m_ownWritesToBeReported.end()) {
            foreign.insert(table);
            continue;
        }
        // After two commits of ours to a table, two reports take its count from 2 to 0 and a third
        // passes as foreign. The entry must go at 0, because its mere presence marks the next
        // report as ours.
        if (--own.value() == 0)
            m_ownWritesToBeReported.erase(own);
    }
    notify(foreign);
}

QString KorvaneDatabase::selectSql(const TableInfo& table, const QString& clause)
{
    // Naming the columns fixes their order in the result to that of columnNames(), whatever order
    // the table has in the file.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoteIdentifiers(table.columnNames()), quoteIdentifier(table.actualTableName()));
    if (!clause.isEmpty())
        sql += QLatin1Char(' ') + clause;
    return sql;
}

qint64 KorvaneDatabase::runInsert(const TableInfo& table, const ColumnValues& values, InsertMode mode)
{
    const QString verb = mode == InsertMode::InsertOrIgnore ? QStringLiteral("INSERT OR IGNORE")
        : mode == InsertMode::InsertOrReplace              ? QStringLiteral("INSERT OR REPLACE")
                                                           : QStringLiteral("INSERT");
    // SQL has no form with an empty column list, so a row without values takes the defaults of all
    // its columns.
    if (values.isEmpty()) {
        return Statement(connection(), QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(verb, quoteIdentifier(table.actualTableName()))).execute();
    }
    QStringList columns;
    QStringList placeholders;
    for (int i = 0; i < values.size(); ++i) {
        columns << quoteIdentifier(values.at(i).first);
        placeholders << QStringLiteral("?%1").arg(i + 1);
    }
    Statement statement(connection(), QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                                          .arg(verb, quoteIdentifier(table.actualTableName()), columns.join(QLatin1String(", ")),
                                               placeholders.join(QLatin1String(", "))));
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i).second);
    // insert() announces the write only if this count is above zero.
    return statement.execute();
}

void KorvaneDatabase::runUpsert(const TableInfo& table, const ColumnValues& values, const ColumnValues& updates)
{
    QStringList columns;
    QStringList placeholders;
    for (int i = 0; i < values.size(); ++i) {
        columns << quoteIdentifier(values.at(i).first);
        placeholders << QStringLiteral("?%1").arg(i + 1);
    }
    QStringList assignments;
    // Only the names of `updates` are used. `excluded` is the row that the INSERT proposed, so a
    // column updated here must also be in `values` to carry its new value.
    for (const auto& [name, value] : updates)
        assignments << QStringLiteral("%1 = excluded.%1").arg(quoteIdentifier(name));
    // The conflict target is the primary key alone: breaking another unique constraint still fails
    // the statement.
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO ")
                      .arg(quoteIdentifier(table.actualTableName()), columns.join(QLatin1String(", ")),
                           placeholders.join(QLatin1String(", ")), quoteIdentifier(table.primaryKey()));
    // UPDATE SET needs at least one assignment, so with none an existing row is left as it is.
    sql += assignments.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + assignments.join(QLatin1String(", "));
    Statement statement(connection(), sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i).second);
    statement.execute();
}

// `values` must not be empty, as SET needs an assignment; update() returns before calling this
// when no column is present.
qint64 KorvaneDatabase::runUpdate(const TableInfo& table, const ColumnValues& values, const QString& where,
                                  const QList<SqlValue>& arguments)
{
    // Assignments take the first parameter numbers; the caller's WHERE uses ?1.. and
    // is renumbered by binding its arguments after them.
    QStringList assignments;
    for (int i = 0; i < values.size(); ++i)
        assignments << QStringLiteral("%1 = ?%2").arg(quoteIdentifier(values.at(i).first)).arg(i + 1);
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(table.actualTableName()), assignments.join(QLatin1String(", ")));
    // With two values, a caller's "id = ?1" becomes "id = ?3". An empty `where` updates every row.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + shiftParameters(where, int(values.size()));
    Statement statement(connection(), sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i).second);
    // Follows the same shift: after two values, the first argument is bound to parameter 3.
    for (int i = 0; i < arguments.size(); ++i)
        statement.bind(int(values.size()) + i + 1, arguments.at(i));
    return statement.execute();
}

} // namespace korvane
