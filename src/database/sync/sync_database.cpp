#include "database/sync/sync_database.h"

#include "database/sync/sync_patch_json.h"

#include "database/sqlite/database_error.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_view_sql.h"
#include "database/sync/upload_queue_table.h"
#include "shared/util/ordered_json_object.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <sqlite3.h>

#include <cmath>

namespace korvane {

namespace {

// Version 2: REAL values are queued with full precision (the triggers changed).
// Version 4: the queue's ids are plain rowids kept growing by a stored mark.
// Version 5: the triggers read the queue's last id themselves (the triggers changed).
constexpr int kLayerVersion = 5;
const QString kStoragePrefix = QStringLiteral("sync_data__");

// sync_real_json(x): the JSON text of a REAL column's value with as many digits as
// the double needs to read back exactly. A non-finite number has no JSON form, so
// the write that would queue it fails instead.
void realJsonFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER: {
        const QByteArray text = QByteArray::number(sqlite3_value_int64(value));
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        if (!std::isfinite(number)) {
            sqlite3_result_error(context, "a non-finite number cannot be queued for upload", -1);
            return;
        }
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const QByteArray text = encodeJsonString(QString::fromUtf8(raw, sqlite3_value_bytes(value))).toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

std::optional<QString> metaValue(Connection& connection, const QString& key)
{
    Statement query(connection, QStringLiteral("SELECT value FROM sync_meta WHERE key = ?1"));
    query.bind(1, key);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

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

QString downloadedRowRemoveSql(const SyncTable& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?1").arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)));
}

// A row that already stands as sent (most often the echo of our own upload) is
// not written again: no rewrite of the row and its indexes, no change report.
QString downloadedRowWriteSql(const SyncTable& table)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    const QStringList columns = table.columnNames();
    QStringList placeholders;
    QStringList same;
    for (int i = 0; i <= columns.size(); ++i)
        placeholders << QStringLiteral("?%1").arg(i + 1);
    for (int i = 0; i < columns.size(); ++i)
        same << QStringLiteral("%1 IS ?%2").arg(quoteIdentifier(columns.at(i))).arg(i + 2);
    return QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %3 WHERE NOT EXISTS "
                          "(SELECT 1 FROM %1 WHERE \"id\" = ?1 AND %4)")
        .arg(storage, quoteIdentifiers(QStringList{QStringLiteral("id")} + columns),
             placeholders.join(QLatin1String(", ")), same.join(QLatin1String(" AND ")));
}

// Readable data is a JSON object; anything else is skipped with a warning, in the
// same pass that reads the rows.
QString readableData(const QString& table)
{
    return QStringLiteral("(json_valid(s.data) AND json_type(s.data) = 'object' OR sync_skip_unreadable(%1, s.row_id))")
        .arg(quoteLiteral(table));
}

void skipUnreadableFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto text = [](sqlite3_value* value) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(bytes ? bytes : "");
    };
    qWarning() << "sync: row" << text(values[0]) << text(values[1]) << "has unreadable data; skipped";
    sqlite3_result_int(context, 0);
}

QString jsonColumn(const QString& column)
{
    return QStringLiteral("json_extract(s.data, %1)").arg(quoteLiteral(QStringLiteral("$.\"%1\"").arg(column)));
}

// Extracts every column once (a materialized step), then writes only the rows that
// differ from what is stored.
QString downloadedJsonWriteSql(const SyncTable& table, const QString& rowsSql)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    const QStringList columns = table.columnNames();
    QStringList extracted{QStringLiteral("s.row_id")};
    QStringList same;
    for (const QString& column : columns) {
        extracted << jsonColumn(column);
        same << QStringLiteral("t.%1 IS n.%1").arg(quoteIdentifier(column));
    }
    const QString names = quoteIdentifiers(QStringList{QStringLiteral("id")} + columns);
    // Both steps materialized: inlined, the row query would run once per column.
    return QStringLiteral("WITH s AS MATERIALIZED (%3), n (%1) AS MATERIALIZED (SELECT %2 FROM s WHERE s.data IS NOT NULL AND %4) "
                          "INSERT OR REPLACE INTO %5 (%1) SELECT * FROM n WHERE NOT EXISTS "
                          "(SELECT 1 FROM %5 t WHERE t.\"id\" = n.\"id\" AND %6)")
        .arg(names, extracted.join(QLatin1String(", ")), rowsSql, readableData(table.name), storage,
             same.join(QLatin1String(" AND ")));
}

SqlValue toSqlValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return SqlValue(value.toBool());
    case QJsonValue::Double:
        // Qt keeps a JSON integer as a 64-bit integer; going through double would
        // round anything beyond 2^53.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return SqlValue(value.toInteger());
        return SqlValue(value.toDouble());
    case QJsonValue::String:
        return SqlValue(value.toString());
    case QJsonValue::Array:
        return SqlValue(QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Object:
        return SqlValue(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    default:
        return {};
    }
}

std::optional<CrudEntry::Op> parseOp(const QString& op)
{
    if (op == QLatin1String("PUT"))
        return CrudEntry::Op::Put;
    if (op == QLatin1String("PATCH"))
        return CrudEntry::Op::Patch;
    if (op == QLatin1String("DELETE"))
        return CrudEntry::Op::Delete;
    return std::nullopt;
}

// A queue entry that cannot be read stops the upload where it stands: sending it
// as an empty change would lose the write on the server.
[[noreturn]] void unreadableEntry(qint64 clientId, const QString& problem)
{
    qWarning() << "sync: queued write" << clientId << "cannot be read (" << problem << ") - upload stops, the entry is kept";
    throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("queued write %1 cannot be read: %2").arg(clientId).arg(problem));
}

QJsonObject entryData(qint64 clientId, const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        unreadableEntry(clientId, error.errorString());
    if (!document.isObject())
        unreadableEntry(clientId, QStringLiteral("the data is not a JSON object"));
    return document.object();
}

} // namespace

QString CrudEntry::opName(Op op)
{
    switch (op) {
    case Op::Patch:
        return QStringLiteral("PATCH");
    case Op::Delete:
        return QStringLiteral("DELETE");
    case Op::Put:
        break;
    }
    return QStringLiteral("PUT");
}

void installSyncFunctions(Connection& connection)
{
    UploadQueueTable::registerIdFunctions(connection);
    const int realRc = sqlite3_create_function_v2(connection.handle(), "sync_real_json", 1,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &realJsonFunction,
                                                  nullptr, nullptr, nullptr);
    if (realRc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), realRc, QStringLiteral("register sync_real_json"));
    const int skipRc = sqlite3_create_function_v2(connection.handle(), "sync_skip_unreadable", 2, SQLITE_UTF8, nullptr,
                                                  &skipUnreadableFunction, nullptr, nullptr, nullptr);
    if (skipRc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), skipRc, QStringLiteral("register sync_skip_unreadable"));
    registerSyncPatchJson(connection);
}

QString SyncDatabase::storageTableName(const QString& table)
{
    return kStoragePrefix + table;
}

SyncDatabase::SyncDatabase(std::unique_ptr<Connection> connection, const SyncSchema& schema)
    : m_connection(std::move(connection))
    , m_schema(schema)
{
    for (const SyncTable& table : m_schema.tables)
        m_viewForStorage.insert(storageTableName(table.name), table.name);
}

SyncDatabase::~SyncDatabase()
{
    // Committed rows must still reach the window's lists.
    postWorkerCommits();
    m_workerCommits->setOnPosted({});
}

std::unique_ptr<SyncDatabase> SyncDatabase::open(const QString& path, const SyncSchema& schema)
{
    auto connection = std::make_unique<Connection>(path);
    installSyncFunctions(*connection);
    // A checkpoint writes thousands of rows in one transaction; with the default
    // 2 MB cache SQLite spills dirty pages to the file midway and writes them twice.
    connection->execute(QStringLiteral("PRAGMA cache_size = -32768"));
    std::unique_ptr<SyncDatabase> database(new SyncDatabase(std::move(connection), schema));
    database->prepareFile();
    database->installHooks();
    WorkerCommitMailbox& mailbox = *database->m_workerCommits;
    SyncDatabase* primary = database.get();
    // Runs on the worker's thread; the primary outlives its workers and clears this
    // when it goes.
    mailbox.setOnPosted([primary] {
        QMetaObject::invokeMethod(primary, &SyncDatabase::absorbWorkerCommits, Qt::QueuedConnection);
    });
    return database;
}

std::unique_ptr<SyncDatabase> SyncDatabase::openWorker(const QString& path, const SyncSchema& schema,
                                                       std::shared_ptr<WorkerCommitMailbox> reportTo)
{
    auto connection = std::make_unique<Connection>(path, Connection::OpenMode::ReadWrite);
    installSyncFunctions(*connection);
    connection->execute(QStringLiteral("PRAGMA cache_size = -32768"));
    std::unique_ptr<SyncDatabase> database(new SyncDatabase(std::move(connection), schema));
    // The primary prepared the file; a worker only reads what stands.
    if (!database->fileIsCurrent())
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the sync storage is not prepared for a worker"));
    database->m_reportTo = std::move(reportTo);
    for (const QString& view : std::as_const(database->m_views))
        database->m_reportedTables.insert(storageTableName(view).toUtf8(), view);
    database->installHooks();
    return database;
}

std::unique_ptr<Connection> SyncDatabase::openWorkerConnection() const
{
    auto connection = std::make_unique<Connection>(m_connection->path(), Connection::OpenMode::ReadWrite);
    installSyncFunctions(*connection);
    QSet<QByteArray> targets;
    for (const QString& storage : m_viewForStorage.keys())
        targets.insert(storage.toUtf8());
    connection->setTriggerTargets(targets);
    return connection;
}

void SyncDatabase::prepareFile()
{
    // The usual start finds everything in place and only reads: taking the write
    // lock would make the start wait for any other process that is writing.
    if (fileIsCurrent())
        return;
    Connection& connection = *m_connection;
    Transaction transaction(connection);
    connection.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_meta (key TEXT PRIMARY KEY NOT NULL, value TEXT);")
        + UploadQueueTable::createSql());

    const int storedVersion = layerVersion();
    UploadQueueTable::migrate(connection);
    setMetaValue(connection, QStringLiteral("layer_version"), QString::number(kLayerVersion));

    const QString fingerprint = m_schema.fingerprint();
    const bool rebuildViews = storedVersion != kLayerVersion || metaValue(connection, QStringLiteral("schema")) != fingerprint;
    m_views.clear();
    for (const SyncTable& table : m_schema.tables)
        prepareTable(table, rebuildViews);
    setMetaValue(connection, QStringLiteral("schema"), fingerprint);
    transaction.commit();
}

int SyncDatabase::layerVersion()
{
    Connection& connection = *m_connection;
    if (sqliteObjectType(connection, QStringLiteral("sync_meta")) != QLatin1String("table"))
        return 0;
    const int stored = metaValue(connection, QStringLiteral("layer_version")).value_or(QStringLiteral("0")).toInt();
    if (stored > kLayerVersion)
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the sync storage was written by a newer version (%1)").arg(stored));
    return stored;
}

bool SyncDatabase::fileIsCurrent()
{
    Connection& connection = *m_connection;
    if (layerVersion() != kLayerVersion)
        return false;
    const SchemaObjects objects = SchemaObjects::read(connection);
    if (objects.type(QStringLiteral("sync_crud")) != QLatin1String("table")
        || metaValue(connection, QStringLiteral("schema")) != m_schema.fingerprint()) {
        return false;
    }
    QSet<QString> views;
    for (const SyncTable& table : m_schema.tables) {
        if (objects.type(storageTableName(table.name)) != QLatin1String("table"))
            return false;
        switch (viewState(table, objects)) {
        case ViewState::Current:
            views.insert(table.name);
            break;
        case ViewState::Blocked:
            break;
        case ViewState::Missing:
        case ViewState::Incomplete:
            return false;
        }
    }
    m_views = views;
    return true;
}

SyncDatabase::ViewState SyncDatabase::viewState(const SyncTable& table, const SchemaObjects& objects)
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
    const std::optional<QString> sql = objects.viewSql(table.name);
    const bool ours = sql && sql->contains(quoteIdentifier(storageTableName(table.name)));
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

void SyncDatabase::prepareTable(const SyncTable& table, bool rebuildViews)
{
    Connection& connection = *m_connection;
    const QString storage = storageTableName(table.name);
    connection.execute(SyncViewSql::storageTable(table));
    const QSet<QString> existing = storageColumns(connection, storage);
    for (const SyncColumn& column : table.columns) {
        if (!existing.contains(column.name))
            connection.execute(SyncViewSql::addStorageColumn(table, column));
    }
    for (const QString& index : SyncViewSql::storageIndexes(table))
        connection.execute(index);

    const ViewState state = viewState(table, SchemaObjects::read(connection));
    if (state == ViewState::Blocked)
        return;
    if (state == ViewState::Current && !rebuildViews) {
        m_views.insert(table.name);
        return;
    }
    if (state != ViewState::Missing)
        connection.execute(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(table.name)));
    connection.execute(SyncViewSql::view(table));
    for (const QString& trigger : SyncViewSql::triggers(table))
        connection.execute(trigger);
    m_views.insert(table.name);
}

void SyncDatabase::installHooks()
{
    QSet<QByteArray> targets;
    for (const QString& storage : m_viewForStorage.keys())
        targets.insert(storage.toUtf8());
    m_connection->setTriggerTargets(targets);
    m_connection->setRowHook([this](const char* table, qint64 rowId) { onRowWritten(table, rowId); });
    m_connection->setCommitHook([this] {
        m_rowChanges.commit();
        onCommit();
    });
    m_connection->setRollbackHook([this] {
        m_rowChanges.rollback();
        m_pending.clear();
        m_pendingRowIds.clear();
        m_pendingCounterSteps.clear();
    });
}

QString SyncDatabase::physicalTableName(const QString& table) const
{
    return hasView(table) ? storageTableName(table) : table;
}

void SyncDatabase::captureRowChanges(const QString& table)
{
    m_rowChanges.capture(table);
    m_capturedTables.insert(physicalTableName(table).toUtf8(), table);
    m_writtenTables.clear();
}

SyncDatabase::WrittenTable& SyncDatabase::writtenTable(const char* table)
{
    // A handful of tables, looked up on every row written: a scan beats hashing.
    for (WrittenTable& written : m_writtenTables) {
        if (qstrcmp(written.physical.constData(), table) == 0)
            return written;
    }
    WrittenTable written;
    written.physical = QByteArray(table);
    const QString name = QString::fromUtf8(written.physical);
    written.countsSteps = name == QLatin1String("sync_table_versions");
    if (const auto view = m_viewForStorage.constFind(name); view != m_viewForStorage.cend())
        written.reported = *view;
    else if (!name.startsWith(QLatin1String("sync_")) && !name.startsWith(QLatin1String("sqlite_")))
        written.reported = name;
    written.captured = m_capturedTables.value(written.physical);
    written.rowIdsReportedAs = m_reportedTables.value(written.physical);
    m_writtenTables.push_back(written);
    return m_writtenTables.back();
}

void SyncDatabase::onRowWritten(const char* table, qint64 rowId)
{
    WrittenTable& written = writtenTable(table);
    if (written.countsSteps) {
        ++m_pendingCounterSteps[rowId];
        return;
    }
    if (!written.captured.isEmpty())
        m_rowChanges.recordWrite(written.captured, rowId);
    if (!written.rowIdsReportedAs.isEmpty())
        m_pendingRowIds[written.rowIdsReportedAs].insert(rowId);
    // The transaction serial moves on at each commit and rollback, which empty the
    // pending set: one insert per table and transaction is enough.
    const quint64 transaction = m_connection->transactionSerial();
    if (written.reported.isEmpty() || written.pendingInTransaction == transaction)
        return;
    written.pendingInTransaction = transaction;
    m_pending.insert(written.reported);
}

void SyncDatabase::onCommit()
{
    // Runs inside SQLite's commit: nothing may touch the connection here, so the
    // report goes out from the event loop.
    QStringList tables(m_pending.cbegin(), m_pending.cend());
    tables.sort();
    m_pending.clear();
    if (m_reportTo) {
        reportWorkerCommit(tables);
    } else {
        for (auto step = m_pendingCounterSteps.cbegin(); step != m_pendingCounterSteps.cend(); ++step)
            m_counterSteps[step.key()] += step.value();
        m_pendingCounterSteps.clear();
    }
    if (tables.isEmpty())
        return;
    m_committed.append(tables);
    scheduleFlush();
}

void SyncDatabase::reportWorkerCommit(const QStringList& tables)
{
    CommittedChanges changes{tables, std::exchange(m_pendingRowIds, {}), std::exchange(m_pendingCounterSteps, {})};
    if (changes.isEmpty())
        return;
    // Announced before the commit is visible; posted once it has landed.
    m_reportTo->announce();
    m_unposted.append(std::move(changes));
    scheduleFlush();
}

void SyncDatabase::postWorkerCommits()
{
    if (!m_reportTo || m_unposted.isEmpty())
        return;
    const int announced = int(m_unposted.size());
    m_reportTo->post(std::exchange(m_unposted, {}), announced);
}

void SyncDatabase::absorbWorkerCommits()
{
    for (const CommittedChanges& changes : m_workerCommits->take()) {
        for (auto rows = changes.rowIds.cbegin(); rows != changes.rowIds.cend(); ++rows)
            m_rowChanges.recordCommitted(rows.key(), rows.value());
        for (auto step = changes.counterSteps.cbegin(); step != changes.counterSteps.cend(); ++step)
            m_counterSteps[step.key()] += step.value();
        if (!changes.tables.isEmpty())
            m_committed.append(changes.tables);
    }
    if (!m_committed.isEmpty())
        scheduleFlush();
}

void SyncDatabase::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &SyncDatabase::flushCommitted, Qt::QueuedConnection);
}

void SyncDatabase::flushCommitted()
{
    m_flushScheduled = false;
    // Runs after the commits have landed: the worker's reach the window now.
    postWorkerCommits();
    const QList<QStringList> committed = std::exchange(m_committed, {});
    for (const QStringList& tables : committed)
        Q_EMIT tablesUpdated(tables);
}

std::optional<CrudBatch> SyncDatabase::nextCrudBatch(int limit)
{
    return readCrudBatch(*m_connection, limit);
}

std::optional<CrudBatch> SyncDatabase::readCrudBatch(Connection& connection, int limit, qint64 afterId)
{
    Statement query(connection, QStringLiteral(
        "SELECT id, tx_id, op, table_name, row_id, data FROM sync_crud WHERE id > ?2 ORDER BY id LIMIT ?1"));
    query.bind(1, qint64(limit) + 1);
    query.bind(2, afterId);
    CrudBatch batch;
    while (query.step()) {
        if (batch.entries.size() == limit) {
            batch.hasMore = true;
            break;
        }
        CrudEntry entry;
        entry.clientId = query.integer(0);
        entry.transactionId = query.integer(1);
        const std::optional<CrudEntry::Op> op = parseOp(query.text(2));
        if (!op)
            unreadableEntry(entry.clientId, QStringLiteral("unknown operation %1").arg(query.text(2)));
        entry.op = *op;
        entry.table = query.text(3);
        entry.id = query.text(4);
        if (!query.isNull(5))
            entry.data = entryData(entry.clientId, query.text(5));
        batch.entries.append(entry);
    }
    if (batch.entries.isEmpty())
        return std::nullopt;
    return batch;
}

void SyncDatabase::complete(const CrudBatch& batch)
{
    if (batch.entries.isEmpty())
        return;
    // A batch is always the oldest entries, so everything up to its last one is it.
    const qint64 lastId = batch.entries.last().clientId;
    Transaction transaction(*m_connection);
    Statement remove(*m_connection, QStringLiteral("DELETE FROM sync_crud WHERE id <= ?1"));
    remove.bind(1, lastId);
    remove.execute();
    UploadQueueTable::recordCompleted(*m_connection, lastId);
    transaction.commit();
}

qint64 SyncDatabase::pendingUploadCount()
{
    Statement query(*m_connection, QStringLiteral("SELECT COUNT(*) FROM sync_crud"));
    query.step();
    return query.integer(0);
}

void SyncDatabase::applyDownloadedRowsFrom(const QString& tableName, const QString& rowsSql,
                                           const QList<SqlValue>& values)
{
    const SyncTable* table = m_schema.table(tableName);
    if (!table) {
        qWarning() << "sync: downloaded rows for an unknown table" << tableName << "skipped";
        return;
    }
    Transaction transaction(*m_connection);
    Statement write(*m_connection, downloadedJsonWriteSql(*table, rowsSql));
    write.bindAll(values);
    write.execute();
    Statement remove(*m_connection, QStringLiteral("DELETE FROM %1 WHERE \"id\" IN (SELECT s.row_id FROM (%2) s WHERE s.data IS NULL)")
                                        .arg(quoteIdentifier(storageTableName(table->name)), rowsSql));
    remove.bindAll(values);
    remove.execute();
    transaction.commit();
}

void SyncDatabase::applyDownloadedRows(const QList<DownloadedRow>& rows)
{
    // The statements' text is built once per table, not once per row.
    QHash<QString, QString> writeSql;
    QHash<QString, QString> removeSql;
    Transaction transaction(*m_connection);
    for (const DownloadedRow& row : rows) {
        const SyncTable* table = m_schema.table(row.table);
        if (!table) {
            qWarning() << "sync: downloaded row for an unknown table" << row.table << "skipped";
            continue;
        }
        if (!row.data) {
            auto sql = removeSql.find(table->name);
            if (sql == removeSql.end())
                sql = removeSql.insert(table->name, downloadedRowRemoveSql(*table));
            Statement remove(*m_connection, *sql);
            remove.bind(1, row.id);
            remove.execute();
            continue;
        }
        auto sql = writeSql.find(table->name);
        if (sql == writeSql.end())
            sql = writeSql.insert(table->name, downloadedRowWriteSql(*table));
        Statement write(*m_connection, *sql);
        write.bind(1, row.id);
        for (qsizetype i = 0; i < table->columns.size(); ++i)
            write.bind(int(i) + 2, toSqlValue(row.data->value(table->columns.at(i).name)));
        write.execute();
    }
    transaction.commit();
}

} // namespace korvane
