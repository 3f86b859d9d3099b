/*
 * Reads loosely typed JSON values into optionals, giving none instead of an error for what cannot
 * be read, and writes instants back as UTC text.
 */
#include "features/invites/domain/link_json.h"


#include <cmath>

namespace korvane {

std::optional<qint64> jsonAsInt(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Infinity and NaN have no integer value, so they must be turned away before the cast.
        if (!std::isfinite(number))
            return std::nullopt;
        // 3.9 becomes 3 and -3.9 becomes -3.
        return static_cast<qint64>(std::trunc(number));
    }
    if (value.isString()) {
        bool ok = false;
        // " 12 " gives 12, but "12.5" gives none: texts are not truncated as numbers are.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> jsonTrimmedText(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    // Values that are not strings go through their variant form, so the number 42 reads as "42".
    const QString text = (value.isString() ? value.toString() : value.toVariant().toString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QDateTime> jsonLocalDateTime(const QJsonValue& value)
{
    const std::optional<QString> text = jsonTrimmedText(value);
    if (!text)
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(*text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // Text readable only as a date stands for the start of that day, local time.
        moment = date.startOfDay();
    }
    return moment.toLocalTime();
}

QString utcIsoText(const QDateTime& moment)
{
    // The pattern writes no zone, so the conversion must come first for "Z" to be true: 15:00 at
    // UTC+3 becomes 12:00:00.000Z.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace korvane
