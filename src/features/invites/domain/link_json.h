#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace korvane {

// Lenient readers for the link rows the server lists.

// An integer; other numbers truncated toward zero; a decimal text parsed; else none.
std::optional<qint64> jsonAsInt(const QJsonValue& value);
// The trimmed text; none when missing, null or blank.
std::optional<QString> jsonTrimmedText(const QJsonValue& value);
// An ISO-8601 date or date-time, in local time; none when missing or unreadable.
std::optional<QDateTime> jsonLocalDateTime(const QJsonValue& value);
// An instant as UTC ISO-8601 with milliseconds and "Z".
QString utcIsoText(const QDateTime& moment);

} // namespace korvane
