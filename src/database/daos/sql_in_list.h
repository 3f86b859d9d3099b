#pragma once

#include "database/sqlite/sql_value.h"

#include <QList>
#include <QStringList>

namespace korvane {

// SQLite refuses statements with more host parameters than its limit (32,766 by
// default, 999 in older builds), so long IN lists are split into slices of this size.
constexpr qsizetype kMaxInListValues = 500;

// The values in order, in slices of at most `size`.
inline QList<QStringList> inListChunks(const QStringList& values, qsizetype size = kMaxInListValues)
{
    QList<QStringList> chunks;
    for (qsizetype start = 0; start < values.size(); start += size)
        chunks.append(values.mid(start, size));
    return chunks;
}

// "?, ?, ?" for `count` values.
inline QString inListPlaceholders(qsizetype count)
{
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(QLatin1String(", "));
}

inline QList<SqlValue> toSqlValues(const QStringList& values)
{
    QList<SqlValue> bound;
    bound.reserve(values.size());
    for (const QString& value : values)
        bound.append(value);
    return bound;
}

} // namespace korvane
