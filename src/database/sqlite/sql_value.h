/*
 * Wraps a variant whose active alternative is the value's SQLite type. The constructors are
 * implicit, so plain C++ values can be passed wherever a SqlValue is expected, and the overload
 * chosen fixes the stored type.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

namespace korvane {

// One value as SQLite stores it: NULL, a 64-bit integer, a double, text or a blob.
class SqlValue
{
public:
    SqlValue() = default;
    // Without this overload nullptr would pick the const char* one and be stored as text.
    SqlValue(std::nullptr_t) { }
    SqlValue(qint64 value) : m_value(value) { }
    SqlValue(int value) : m_value(qint64(value)) { }
    // There is no boolean alternative: true is stored as the integer 1 and then equals
    // SqlValue(1).
    SqlValue(bool value) : m_value(qint64(value ? 1 : 0)) { }
    SqlValue(double value) : m_value(value) { }
    SqlValue(const QString& value) : m_value(value) { }
    // Without this overload a string literal would convert to bool and be stored as 1.
    SqlValue(const char* value) : m_value(QString::fromUtf8(value)) { }
    SqlValue(const QByteArray& value) : m_value(value) { }
    template<typename T>
    SqlValue(const std::optional<T>& value)
    {
        // An empty optional leaves the value NULL.
        if (value)
            *this = SqlValue(*value);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool isReal() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isBlob() const { return std::holds_alternative<QByteArray>(m_value); }

    qint64 toInteger() const;
    double toReal() const;
    QString toText() const;
    QByteArray toBlob() const;
    QVariant toVariant() const;
    static SqlValue fromVariant(const QVariant& value);

    const std::variant<std::monostate, qint64, double, QString, QByteArray>& variant() const { return m_value; }
    // The alternatives must match as well: integer 1 differs from real 1.0. Unlike in SQL, NULL
    // equals NULL.
    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> m_value;
};

} // namespace korvane
