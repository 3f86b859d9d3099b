#include "shared/backend/upsert_body.h"

#include "shared/backend/rest_filter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace korvane {

namespace {

bool hasEveryKey(const QJsonObject& row, const QStringList& keys)
{
    for (const QString& key : keys) {
        if (!row.contains(key))
            return false;
    }
    return true;
}

// The server reads a bulk insert by these columns (a row without one of them writes
// NULL there), not by the first row's keys.
QString columnList(const QJsonArray& rows)
{
    QStringList columns;
    QSet<QString> seen;
    QStringList previousKeys;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // Rows of a bulk write nearly always share their keys: a row with the keys of
        // the row before brings no new column, and is checked without building its
        // key list.
        if (!previousKeys.isEmpty() && row.size() == previousKeys.size() && hasEveryKey(row, previousKeys))
            continue;
        previousKeys = row.keys();
        for (const QString& key : std::as_const(previousKeys)) {
            if (!seen.contains(key)) {
                seen.insert(key);
                columns << quotedFilterValue(key);
            }
        }
    }
    return columns.join(QLatin1Char(','));
}

} // namespace

UpsertBody UpsertBody::of(const QJsonArray& rows)
{
    UpsertBody body;
    if (rows.isEmpty())
        return body;
    if (rows.size() == 1) {
        body.json = QJsonDocument(rows.first().toObject()).toJson(QJsonDocument::Compact);
        return body;
    }
    body.columns = columnList(rows);
    body.json = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    return body;
}

} // namespace korvane
