#pragma once

#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// One field as a spreadsheet reads it: a field that starts with "=", "+", "-",
// "@", TAB or CR gets a leading "'" so it shows as text instead of running as a
// formula; one holding ";", a quote, LF or CR is quoted with inner quotes doubled.
QString escapeCsvField(const QString& field);
QString encodeCsvRow(const QStringList& fields);
// "05.03.2026", or "05.03.2026 09:30" when the local time is not midnight; empty for none.
QString formatCsvDate(const std::optional<QDateTime>& at);

// The project's tasks as a table: a header and one line per task, ";" between
// fields and CR LF between lines, no line ending after the last.
QString buildProjectCsv(const QList<TaskEntry>& tasks, const QHash<QString, QString>& sectionNames,
                        const QHash<QString, QStringList>& labelNames);

} // namespace korvane
