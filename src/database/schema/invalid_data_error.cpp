/*
 * Turns a list of broken column rules into one readable exception text and keeps the list itself,
 * so a handler can show the message or examine each report. The text is built first, because
 * std::runtime_error takes it only at construction.
 */
#include "database/schema/invalid_data_error.h"

#include <QStringList>

namespace korvane {

namespace {

QString reasonText(IntegrityReport::Reason reason)
{
    switch (reason) {
    case IntegrityReport::Reason::NotNullable:
        return QStringLiteral("must not be null");
    case IntegrityReport::Reason::TooShort:
        return QStringLiteral("is too short");
    case IntegrityReport::Reason::TooLong:
        return QStringLiteral("is too long");
    case IntegrityReport::Reason::NotFinite:
        return QStringLiteral("must be a finite number");
    case IntegrityReport::Reason::Missing:
        break;
    }
    return QStringLiteral("is required");
}

// For table "notes" with a too short title and a missing body this gives "Invalid data for notes:
// title is too short; body is required".
std::string describe(const QString& table, const QList<IntegrityReport>& reports)
{
    QStringList parts;
    for (const IntegrityReport& report : reports)
        parts << report.column + QLatin1Char(' ') + reasonText(report.reason);
    return QStringLiteral("Invalid data for %1: %2").arg(table, parts.join(QLatin1String("; "))).toStdString();
}

} // namespace

InvalidDataError::InvalidDataError(const QString& table, const QList<IntegrityReport>& reports)
    : std::runtime_error(describe(table, reports))
    , m_reports(reports)
{
}

// Gives one name per report, in report order, without removing duplicates.
QStringList InvalidDataError::columns() const
{
    QStringList names;
    for (const IntegrityReport& report : m_reports)
        names << report.column;
    return names;
}

} // namespace korvane
