#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

namespace korvane {

// The body of an upsert request and the column list a bulk write names, built
// apart from the request: any thread may build it, so that a caller can have the
// next request ready while the one before it is on its way.
struct UpsertBody
{
    QByteArray json;
    // For several rows, the union of their keys in first-seen order, quoted.
    std::optional<QString> columns;

    bool isEmpty() const { return json.isEmpty(); }

    // One row goes up as an object, several as an array; no rows, no body.
    static UpsertBody of(const QJsonArray& rows);
};

} // namespace korvane
