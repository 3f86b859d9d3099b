/*
 * Builds the CSV text of a project's tasks from the bottom up: a value is escaped, a row joins its
 * escaped values, and the table joins the rows. Dates become local text and ids are swapped for
 * names from the two maps before escaping, so looked-up names are escaped just as titles are.
 */
#include "features/projects/domain/project_csv.h"

namespace korvane {

namespace {

bool looksLikeFormula(const QString& field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

} // namespace

QString escapeCsvField(const QString& field)
{
    // The apostrophe goes on before the quoting test and so ends up inside the quotes: =A1;B1
    // becomes "'=A1;B1".
    QString value = looksLikeFormula(field) ? QLatin1Char('\'') + field : field;
    const bool quote = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quote)
        return value;
    // Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
    // would be doubled too.
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString encodeCsvRow(const QStringList& fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& field : fields)
        escaped.append(escapeCsvField(field));
    return escaped.join(QLatin1Char(';'));
}

QString formatCsvDate(const std::optional<QDateTime>& at)
{
    if (!at)
        return {};
    const QDateTime local = at->toLocalTime();
    const QTime time = local.time();
    QString text = local.date().toString(QStringLiteral("dd.MM.yyyy"));
    // Seconds are not looked at, so 00:00:30 still prints as a bare date.
    if (time.hour() != 0 || time.minute() != 0)
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
    return text;
}

QString buildProjectCsv(const QList<TaskEntry>& tasks, const QHash<QString, QString>& sectionNames,
                        const QHash<QString, QStringList>& labelNames)
{
    QStringList lines;
    lines.reserve(tasks.size() + 1);
    lines.append(encodeCsvRow({QStringLiteral("Название"), QStringLiteral("Описание"), QStringLiteral("Раздел"),
                               QStringLiteral("Приоритет"), QStringLiteral("Срок"), QStringLiteral("Дедлайн"),
                               QStringLiteral("Метки"), QStringLiteral("Выполнена")}));
    for (const TaskEntry& task : tasks) {
        // The values must keep the header's order. An id without an entry in its map gives an
        // empty field, as QHash::value then returns a default value.
        lines.append(encodeCsvRow({
            task.title,
            task.note.value_or(QString()),
            task.sectionId ? sectionNames.value(*task.sectionId) : QString(),
            QStringLiteral("P") + QString::number(task.priority),
            formatCsvDate(task.dueDate),
            formatCsvDate(task.deadline),
            labelNames.value(task.id).join(QStringLiteral(", ")),
            task.isCompleted ? QStringLiteral("да") : QStringLiteral("нет"),
        }));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace korvane
