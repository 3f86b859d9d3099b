#pragma once

#include "database/tables/activity_log_table.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

namespace korvane {

class KorvaneDatabase;
class RowChangeLog;

// The activity log's rows of a few types, kept in memory in the order they were
// stored (by rowid), without their payload. After a commit of this connection it
// reads only the rows the commit touched; other connections' writes and very large
// commits make it read everything again.
class ActivityLogTypeRows
{
public:
    // What the last catchUp() did to the rows.
    struct Update
    {
        bool changed = false;
        // Only rows were added, after every row kept before: they are the list's tail.
        bool appendedOnly = true;
        qsizetype firstAppended = 0;
    };

    ActivityLogTypeRows(KorvaneDatabase& database, QStringList types);

    // Reads what was committed since the last call. Throws DatabaseError; after a
    // failure the next call reads everything.
    Update catchUp();
    // id, type, task, project, user and creation time of each row; payload left empty.
    const QList<ActivityLogEntry>& entries() const { return m_entries; }

private:
    void loadAll();
    QString selectSql(const QString& where) const;
    static ActivityLogEntry readEntry(const class Statement& row);
    // Drops the kept row at `rowId`; returns where it was, or -1.
    qsizetype removeRow(qint64 rowId);

    KorvaneDatabase& m_db;
    RowChangeLog& m_log;
    QStringList m_types;
    bool m_loaded = false;
    qint64 m_cursor = 0;
    QList<ActivityLogEntry> m_entries;
    std::vector<qint64> m_rowIds; // parallel to m_entries, ascending
    QHash<QString, qint64> m_rowIdById;
};

} // namespace korvane
