/*
 * Turns the same tables of a device's local database and of the server's answer into comparable
 * text lines. Both sides read the columns named by a SnapshotTable, format each value by the same
 * conventions and pass through line(), so equal rows give equal strings. isSettled() tells whether
 * the device has come to rest, which matters before its rows are compared with the server's.
 */
#include "sync_faults/sync_snapshot.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "support/await_task.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvane::test {

namespace {

// Booleans become 1 or 0 and whole numbers lose their fraction, since JSON has just one number
// type: 3.0 gives "3", as does a real 3.0 in formatSql(). A missing column arrives as Undefined
// and reads "null", like a stored null.
QString formatJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
    }
    default:
        return value.toString();
    }
}

QString formatSql(const SqlValue& value)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isReal()) {
        const double number = value.toReal();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
    }
    return value.toText();
}

// For projects this gives "projects|id=p1|name=Home|is_archived=0". It reads values at each
// column's index, so the two lists must run in the same order, with a value for each column.
QString line(const QString& table, const QStringList& columns, const QStringList& values)
{
    QStringList parts{table};
    for (qsizetype i = 0; i < columns.size(); ++i)
        parts << columns.at(i) + QLatin1Char('=') + values.at(i);
    return parts.join(QLatin1Char('|'));
}

} // namespace

const QList<SnapshotTable>& snapshotTables()
{
    // Built once on first use and kept until the program ends, so the returned reference, also
    // used as a default argument, stays valid.
    static const QList<SnapshotTable> tables{
        {QStringLiteral("projects"), {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("is_archived")}},
        {QStringLiteral("tasks"),
         {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("note"), QStringLiteral("project_id"),
          QStringLiteral("priority"), QStringLiteral("is_completed"), QStringLiteral("completed_at"),
          QStringLiteral("revision"), QStringLiteral("updated_at")}},
        {QStringLiteral("task_edit_conflicts"), {QStringLiteral("id"), QStringLiteral("task_id")}},
    };
    return tables;
}

QStringList localSnapshot(SyncDevice& device, const SnapshotTable& table)
{
    Statement query(device.sync().connection(), QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
                                                    .arg(quoteIdentifiers(table.columns), quoteIdentifier(table.name)));
    QStringList rows;
    while (query.step()) {
        QStringList values;
        for (int i = 0; i < table.columns.size(); ++i)
            values << formatSql(query.value(i));
        rows << line(table.name, table.columns, values);
    }
    // Line order can differ from id order: id "a" precedes "a-1" in SQL, but "a-1" comes first
    // here because '-' sorts before '|'. Sorting whole lines on both sides makes the lists match.
    rows.sort();
    return rows;
}

QStringList fullLocalSnapshot(SyncDevice& device, const QList<SnapshotTable>& tables)
{
    QStringList rows;
    for (const SnapshotTable& table : tables)
        rows += localSnapshot(device, table);
    return rows;
}

// Describes just the moment of the call. An idle device that is disconnected does not count as
// settled.
bool isSettled(SyncDevice& device)
{
    const SyncStatus& status = device.client().status();
    SyncBucketStorage& storage = device.client().storage();
    return device.sync().pendingUploadCount() == 0 && !status.uploading && status.connected
        && !storage.localTargetPending() && !storage.hasValidatedCheckpointWaiting();
}

ServerObserver::ServerObserver(const LocalBackendProcess& backend, const QString& email, const QString& password)
{
    BackendConfig config;
    config.baseUrl = QUrl(backend.baseUrl());
    config.publicKey = LocalBackendProcess::publicKey();
    m_client = std::make_unique<BackendClient>(config, nullptr);
    // Waits for the sign-in to finish, so that no read starts before it.
    await(m_client->auth().signInWithPassword(email, password));
}

ServerObserver::~ServerObserver() = default;

QJsonArray ServerObserver::rows(const QString& table, const QStringList& columns)
{
    return await(m_client->rest().select(table, columns));
}

QStringList ServerObserver::snapshot(const SnapshotTable& table)
{
    // Read before the local list below is declared, since that list hides the rows() method.
    const QJsonArray answer = rows(table.name, table.columns);
    QStringList rows;
    for (const QJsonValue& row : answer) {
        QStringList values;
        for (const QString& column : table.columns)
            values << formatJson(row.toObject().value(column));
        rows << line(table.name, table.columns, values);
    }
    rows.sort();
    return rows;
}

QStringList ServerObserver::fullSnapshot(const QList<SnapshotTable>& tables)
{
    QStringList rows;
    for (const SnapshotTable& table : tables)
        rows += snapshot(table);
    return rows;
}

qint64 ServerObserver::count(const QString& table)
{
    return await(m_client->rest().select(table, {QStringLiteral("id")})).size();
}

} // namespace korvane::test
