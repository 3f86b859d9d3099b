#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace korvane {

// One broken rule of a partial update, under the column's verification name.
struct IntegrityReport
{
    enum class Reason { NotNullable, TooShort, TooLong, Missing, NotFinite };

    QString column;
    Reason reason;
    bool operator==(const IntegrityReport&) const = default;
};

// A write refused before any SQL ran because its values break the table's rules.
class InvalidDataError : public std::runtime_error
{
public:
    InvalidDataError(const QString& table, const QList<IntegrityReport>& reports);

    const QList<IntegrityReport>& reports() const { return m_reports; }
    QStringList columns() const;

private:
    QList<IntegrityReport> m_reports;
};

} // namespace korvane
