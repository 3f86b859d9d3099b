#pragma once

#include "database/converters/date_time_millis_converter.h"
#include "database/schema/row_read_error.h"
#include "database/sqlite/statement.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

#include <QDebug>
#include <QDateTime>

#include <optional>

namespace korvane {

// The signed-in user for a "who did it" column, or none; never fails the write.
inline std::optional<QString> actingUserId()
{
    return tryBestEffortSync([] { return currentUserId(); }).value_or(std::nullopt);
}

// One reading of the clock, as a stored date-time, for every column a call stamps.
inline QDateTime stampNow()
{
    return DateTimeMillisConverter::fromSql(nowMillis());
}

// The row of a LEFT JOINed table that starts at column `first`, or none when the
// join found nothing (its id, the first column, is NULL) or the row cannot be read.
template<typename TableT>
std::optional<typename TableT::Entry> readJoinedRow(const TableT& table, const Statement& statement, int first)
{
    if (statement.isNull(first))
        return std::nullopt;
    try {
        return table.readRow(statement, first);
    } catch (const RowReadError& error) {
        qWarning() << "ignoring an unreadable joined row:" << error.what();
        return std::nullopt;
    }
}

// Reads one row; a row the server sent in a form we cannot read is skipped, as the
// plain selects do, so it never empties a whole list.
template<typename Read>
void readSkippingBadRow(Read read)
{
    try {
        read();
    } catch (const RowReadError& error) {
        qWarning() << "skipping an unreadable row:" << error.what();
    }
}

} // namespace korvane
