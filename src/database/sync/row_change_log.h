#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <deque>

namespace korvane {

// The rowids the committed writes of one connection touched, per table, for readers
// that keep a copy of a table in memory and would rather re-read a few rows than
// everything. Only tables asked for are kept. A reader holds a cursor; when it has
// fallen behind what is kept, or a write came from elsewhere (no rowids known), it
// is told to read everything again.
class RowChangeLog
{
public:
    struct Changes
    {
        bool everything = false;
        QSet<qint64> rowIds;
    };

    // Entries kept per table; a reader further behind reads everything. Room for a
    // download of tens of thousands of rows, read back one by one.
    static constexpr int kKeptEntries = 1 << 15;
    // Past this many changed rows, one full read of a table is cheaper for a reader
    // than reading each row by its rowid (the task rows allow more: up to half of
    // the rows they hold).
    static constexpr int kMaxRowsReadOneByOne = 2000;

    // Starts keeping rowids of `table` (a view name for synced tables).
    void capture(const QString& table);
    bool captures(const QString& table) const { return m_tables.contains(table); }

    // Called for each row write as it happens; kept pending until the commit.
    void recordWrite(const QString& table, qint64 rowId);
    void commit();
    void rollback();
    // Rows another connection of this process committed, with their rowids known.
    void recordCommitted(const QString& table, const QSet<qint64>& rowIds);
    // Someone else (another connection) changed the table: readers read it all again.
    void markUnknown(const QString& table);

    // The position after everything committed so far.
    qint64 head(const QString& table) const;
    // What changed in `table` after `cursor` (a head() value); moves the cursor on.
    Changes changesSince(const QString& table, qint64& cursor) const;

private:
    struct Entry
    {
        qint64 position = 0;
        qint64 rowId = 0;
        bool unknown = false;
    };
    struct TableLog
    {
        std::deque<Entry> entries;
        qint64 head = 0;
        QSet<qint64> pending;
    };

    void append(TableLog& log, Entry entry);

    QHash<QString, TableLog> m_tables;
};

// The rowids as a JSON array, bound to a re-read query that walks them with json_each.
QString rowIdsAsJsonArray(const QSet<qint64>& rowIds);

} // namespace korvane
