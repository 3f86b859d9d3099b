#pragma once

#include "database/sync/file_row_log.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>

namespace korvane {

class Connection;

// Rows of one table that a worker reads back on its own connection right after its
// commits, while the pages it wrote are still in that connection's cache: the
// window takes them instead of reading the same rows from the file, whose pages its
// own connection lost with the worker's commit.
struct WorkerRowReadBack
{
    // The table (view name) whose written rowids are read back.
    QString table;
    // The physical tables whose writes the file's row log must hold: the rows read
    // back are checked by it against later writes.
    QStringList loggedTables;
    // Reads the rows at the rowids; runs on the worker's thread, and what it returns
    // reaches the window as it is.
    std::function<std::any(Connection&, const QSet<qint64>& rowIds)> read;
};

// Rows a worker read back, with where the file's row log stood when it read them: a
// rowid the log names after that was written again since, and is read again instead.
struct ReadBackRows
{
    FileRowLog::Position logged;
    // Every rowid asked for; those without a row were not stored.
    QSet<qint64> rowIds;
    std::any rows;
};

} // namespace korvane
