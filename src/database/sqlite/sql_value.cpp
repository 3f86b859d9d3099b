/*
 * Converts a stored value to the C++ type a reader asks for, and to and from QVariant. Each getter
 * tries its own alternative first and then converts the others. None of them reports a failed
 * conversion: NULL, a blob, or text that is no number reads as 0 in the numeric getters.
 */
#include "database/sqlite/sql_value.h"

#include <cmath>
#include <limits>

namespace korvane {

namespace {

// As SQLite reads a real as an integer: beyond the 64-bit range it is held at the
// nearest end, so every path reads a stored value as the same number.
qint64 integerFromReal(double real)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    if (std::isnan(real))
        return 0;
    if (real <= double(smallest))
        return smallest;
    // As a double the largest qint64 rounds up to 2^63, one past the range, so the test must be
    // >=: a real of exactly 2^63 would otherwise reach the cast below, which is undefined for it.
    if (real >= double(largest))
        return largest;
    // Drops the fraction towards zero: -2.7 gives -2.
    return qint64(real);
}

} // namespace

qint64 SqlValue::toInteger() const
{
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return *integer;
    if (const auto* real = std::get_if<double>(&m_value))
        return integerFromReal(*real);
    // The whole trimmed text has to be a decimal integer: " 42 " gives 42, but "3.5" gives 0.
    if (const auto* text = std::get_if<QString>(&m_value))
        return text->trimmed().toLongLong();
    return 0;
}

double SqlValue::toReal() const
{
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return double(*integer);
    if (const auto* real = std::get_if<double>(&m_value))
        return *real;
    if (const auto* text = std::get_if<QString>(&m_value))
        return text->trimmed().toDouble();
    return 0.0;
}

QString SqlValue::toText() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    if (const auto* integer = std::get_if<qint64>(&m_value))
        return QString::number(*integer);
    // 17 significant digits let any finite double be read back exactly, at the price of 0.1
    // becoming "0.10000000000000001".
    if (const auto* real = std::get_if<double>(&m_value))
        return QString::number(*real, 'g', 17);
    if (const auto* blob = std::get_if<QByteArray>(&m_value))
        return QString::fromUtf8(*blob);
    return {};
}

QByteArray SqlValue::toBlob() const
{
    if (const auto* blob = std::get_if<QByteArray>(&m_value))
        return *blob;
    // Numbers become the bytes of their decimal text, so 12 gives the two bytes "12"; NULL gives
    // an empty array.
    return toText().toUtf8();
}

QVariant SqlValue::toVariant() const
{
    return std::visit(
        [](const auto& value) -> QVariant {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else
                return QVariant::fromValue(value);
        },
        m_value);
}

SqlValue SqlValue::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return SqlValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return SqlValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return SqlValue(value.toDouble());
    case QMetaType::QByteArray:
        return SqlValue(value.toByteArray());
    default:
        // A type with no string conversion ends up as empty text, not as NULL.
        return SqlValue(value.toString());
    }
}

} // namespace korvane
