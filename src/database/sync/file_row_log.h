#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class Connection;

// The rowids written in a few tables by every connection to the file, this process's
// and other programs' alike, kept by triggers inside each writer's own transaction in
// a local table of the file (never synced). A reader that keeps such a table in memory
// learns from it which rows a write from elsewhere touched, instead of reading every
// row again. Only the latest entries are kept; a reader further behind, or one that
// sees the schema changed since (triggers may have been dropped meanwhile), reads
// everything instead.
class FileRowLog
{
public:
    // Entries kept: the oldest go as new ones come.
    static constexpr qint64 kKeptEntries = 1 << 15;

    // Where a reader stands: the last entry it took in, under the schema it saw then.
    struct Position
    {
        qint64 entry = 0;
        qint64 schemaVersion = 0;
    };
    // The rows written after a position, by reported table name, and the position
    // after them.
    struct Written
    {
        Position upTo;
        QHash<QString, QSet<qint64>> rowIds;
    };

    // The statements that create the log and make `physicalTable`'s writes enter it
    // under `reportedName`; each may run again.
    static QStringList installSql(const QString& physicalTable, const QString& reportedName);

    // The log's last entry, if the log is kept for every one of `physicalTables`.
    // Read it before the rows it stands for (or in their read transaction): a read
    // of rows taken later is newer, which the next look only reads again.
    static std::optional<Position> position(Connection& connection, const QStringList& physicalTables);
    // The rows written after `from`, unless entries after it are gone, the schema
    // changed or more than `atMost` entries follow it: then every row must be read.
    static std::optional<Written> writtenSince(Connection& connection, const Position& from, int atMost);
};

} // namespace korvane
