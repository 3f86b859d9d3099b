/*
 * Converts row fields between their C++ types and SQLite values, with one specialization for each
 * supported type; any other type fails to compile, as the general template has no definition.
 * fromSql takes a separate SqlValue, while fromStatement reads a column of the statement's current
 * row. The integer and boolean codecs read an integer column directly and fall back to fromSql for
 * other storage. The optional codec deals with NULL itself and leaves the rest to the codec of the
 * inner type.
 */
#pragma once

#include "database/converters/date_time_millis_converter.h"
#include "database/schema/column_info.h"
#include "database/schema/row_read_error.h"
#include "database/sqlite/sql_value.h"
#include "database/sqlite/statement.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <type_traits>

namespace korvane {

// How one field type of a row is stored, read back and written as text.
template<typename T>
struct FieldCodec;

template<>
struct FieldCodec<QString>
{
    static constexpr ColumnKind kind = ColumnKind::Text;
    static QString fromSql(const SqlValue& value) { return value.toText(); }
    static QString fromStatement(const Statement& statement, int column) { return statement.text(column); }
    static SqlValue toSql(const QString& value) { return SqlValue(value); }
    static QString text(const QString& value) { return value; }
};

template<>
struct FieldCodec<qint64>
{
    static constexpr ColumnKind kind = ColumnKind::Integer;
    static qint64 fromSql(const SqlValue& value)
    {
        // SQLite can keep text in an integer column, so digits are accepted as text: " 42 " reads
        // as 42. Empty text, "4.2" or a number beyond 64 bits fails the parse and throws.
        if (!value.isText())
            return value.toInteger();
        bool ok = false;
        const qint64 parsed = value.toText().trimmed().toLongLong(&ok);
        if (!ok)
            throw RowReadError(RowReadError::Kind::Format, QStringLiteral("not an integer: %1").arg(value.toText()));
        return parsed;
    }
    static qint64 fromStatement(const Statement& statement, int column)
    {
        // The common case avoids building an SqlValue.
        return statement.isInteger(column) ? statement.integer(column) : fromSql(statement.value(column));
    }
    static SqlValue toSql(qint64 value) { return SqlValue(value); }
    static QString text(qint64 value) { return QString::number(value); }
};

template<>
struct FieldCodec<double>
{
    static constexpr ColumnKind kind = ColumnKind::Real;
    static double fromSql(const SqlValue& value) { return value.toReal(); }
    static double fromStatement(const Statement& statement, int column) { return fromSql(statement.value(column)); }
    static SqlValue toSql(double value) { return SqlValue(value); }
    static QString text(double value)
    {
        // The shortest form that reads back as the same double can look like an integer, so 3.0
        // comes out as "3" and gets ".0" added. 0.5 and 1e+20 stay as they are, and qIsFinite
        // keeps the suffix off infinity and NaN.
        QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
        if (!shortest.contains(QLatin1Char('.')) && !shortest.contains(QLatin1Char('e')) && qIsFinite(value))
            shortest += QStringLiteral(".0");
        return shortest;
    }
};

template<>
struct FieldCodec<bool>
{
    static constexpr ColumnKind kind = ColumnKind::Boolean;
    // Any nonzero number reads as true, but toSql writes just 0 or 1, so a stored 2 becomes 1 once
    // the field is written back.
    static bool fromSql(const SqlValue& value) { return value.toInteger() != 0; }
    static bool fromStatement(const Statement& statement, int column)
    {
        return statement.isInteger(column) ? statement.integer(column) != 0 : fromSql(statement.value(column));
    }
    static SqlValue toSql(bool value) { return SqlValue(qint64(value ? 1 : 0)); }
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
};

template<>
struct FieldCodec<QDateTime>
{
    static constexpr ColumnKind kind = ColumnKind::DateTime;
    // Going through the integer codec means a time stored as digit text is read too, and malformed
    // text throws the same Format error.
    static QDateTime fromSql(const SqlValue& value) { return fromMillis(FieldCodec<qint64>::fromSql(value)); }
    static QDateTime fromStatement(const Statement& statement, int column)
    {
        return fromMillis(FieldCodec<qint64>::fromStatement(statement, column));
    }
    // A stored time beyond the converter's range is a bad value of that row, which
    // a list skips like any other.
    static QDateTime fromMillis(qint64 millis)
    {
        // Both limits are themselves accepted; negative values are times before 1970.
        if (millis > DateTimeMillisConverter::kMaxMillis || millis < -DateTimeMillisConverter::kMaxMillis)
            throw RowReadError(RowReadError::Kind::Format, QStringLiteral("date-time out of range: %1").arg(millis));
        return DateTimeMillisConverter::fromSql(millis);
    }
    static SqlValue toSql(const QDateTime& value) { return SqlValue(DateTimeMillisConverter::toSql(value)); }
    static QString text(const QDateTime& value) { return dateTimeText(value); }
};

// Lets template code tell nullable fields apart and reach the type inside: qint64 gives false and
// qint64, std::optional<qint64> gives true and qint64.
template<typename T>
struct IsOptional : std::false_type
{
    using Inner = T;
};

template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
    using Inner = T;
};

// A nullable column's field is std::optional of its kind.
template<typename T>
struct FieldCodec<std::optional<T>>
{
    // Nullability does not alter the kind, so the column keeps the SQL type of its inner type.
    static constexpr ColumnKind kind = FieldCodec<T>::kind;
    static std::optional<T> fromSql(const SqlValue& value)
    {
        // Tested first so that the inner codec is not handed a NULL, which it has no way to tell
        // from a real value.
        if (value.isNull())
            return std::nullopt;
        return FieldCodec<T>::fromSql(value);
    }
    static std::optional<T> fromStatement(const Statement& statement, int column)
    {
        if (statement.isNull(column))
            return std::nullopt;
        return FieldCodec<T>::fromStatement(statement, column);
    }
    static SqlValue toSql(const std::optional<T>& value) { return value ? FieldCodec<T>::toSql(*value) : SqlValue(); }
    // An empty optional and the string "null" give the same text, so this form cannot be turned
    // back into a value reliably.
    static QString text(const std::optional<T>& value) { return value ? FieldCodec<T>::text(*value) : QStringLiteral("null"); }
};

} // namespace korvane
