#pragma once

#include "database/sqlite/sql_value.h"
#include "database/sync/sync_schema.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace korvane {

class Statement;

// Conversions between JSON values of the wire and stored column values.
class JsonRow
{
public:
    // A request value for a column: booleans become 0/1, objects and arrays JSON
    // text; text that does not fit a numeric column throws RestError 22P02.
    static SqlValue toStored(const SyncTable& table, const QString& column, const QJsonValue& value);
    // A stored value as the table interface answers it (boolean columns as JSON booleans).
    static QJsonValue toJson(const SyncTable& table, const QString& column, const SqlValue& value);
    // A typed filter operand from its query text.
    static SqlValue filterOperand(const SyncTable& table, const QString& column, const QString& text);
    // The columns of the statement's current row, read from index 0 on, as JSON text
    // with the keys in the order of `columns`, as the hosted table interface writes
    // them (QJsonObject would sort them).
    static QByteArray readOrdered(const SyncTable& table, const QStringList& columns, const Statement& row);
    static QByteArray scalarText(const QJsonValue& value);
    // The row as the sync stream carries it: every column, booleans as 0/1.
    static QString syncData(const SyncTable& table, const Statement& row);
    // `value` as a JSON string, escaped as QJsonDocument escapes it, added to `text`.
    static void appendString(QString& text, const QString& value);
};

} // namespace korvane
