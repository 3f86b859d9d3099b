#include "database/sync/file_row_log.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"

namespace korvane {

namespace {

const QString kLogTable = QStringLiteral("sync_row_writes");
const char* const kEvents[] = {"insert", "update", "delete"};

QString triggerName(const QString& physicalTable, const char* event)
{
    return QStringLiteral("sync_row_writes__%1__%2").arg(physicalTable, QString::fromLatin1(event));
}

// The trigger body entering the rowid `row` ("NEW" or "OLD") of a write.
QString entry(const QString& reportedName, const char* row)
{
    return QStringLiteral("INSERT INTO %1 (table_name, row_id) VALUES (%2, %3.rowid);")
        .arg(quoteIdentifier(kLogTable), quoteLiteral(reportedName), QString::fromLatin1(row));
}

} // namespace

QStringList FileRowLog::installSql(const QString& physicalTable, const QString& reportedName)
{
    const QString log = quoteIdentifier(kLogTable);
    // AUTOINCREMENT: an entry number is never given twice, even if the log is emptied.
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (entry INTEGER PRIMARY KEY AUTOINCREMENT, table_name TEXT NOT NULL,"
                       " row_id INTEGER NOT NULL)")
            .arg(log),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN DELETE FROM %2 WHERE entry <= NEW.entry - %3; END")
            .arg(quoteIdentifier(kLogTable + QStringLiteral("__trim")), log)
            .arg(kKeptEntries)};
    // An update that moves a row to another rowid enters both.
    const QString bodies[] = {entry(reportedName, "NEW"),
                              entry(reportedName, "NEW")
                                  + QStringLiteral(" INSERT INTO %1 (table_name, row_id) SELECT %2, OLD.rowid WHERE OLD.rowid <> NEW.rowid;")
                                        .arg(log, quoteLiteral(reportedName)),
                              entry(reportedName, "OLD")};
    for (int event = 0; event < 3; ++event) {
        statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN %4 END")
                          .arg(quoteIdentifier(triggerName(physicalTable, kEvents[event])),
                               QString::fromLatin1(kEvents[event]).toUpper(), quoteIdentifier(physicalTable), bodies[event]);
    }
    return statements;
}

std::optional<FileRowLog::Position> FileRowLog::position(Connection& connection, const QStringList& physicalTables)
{
    QStringList triggers;
    for (const QString& table : physicalTables) {
        for (const char* event : kEvents)
            triggers << quoteLiteral(triggerName(table, event));
    }
    try {
        // One statement, one snapshot: the triggers stood when the last entry was given.
        Statement query(connection, QStringLiteral("SELECT (SELECT schema_version FROM pragma_schema_version),"
                                                   " (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%1)),"
                                                   " (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = %2),"
                                                   " ifnull((SELECT seq FROM sqlite_sequence WHERE name = %2), 0)")
                                        .arg(triggers.join(QLatin1Char(',')), quoteLiteral(kLogTable)));
        if (!query.step() || query.integer(1) != triggers.size() || query.integer(2) != 1)
            return std::nullopt;
        return Position{query.integer(3), query.integer(0)};
    } catch (const DatabaseError&) {
        // No table of entry numbers in this file: no log yet.
        return std::nullopt;
    }
}

std::optional<FileRowLog::Written> FileRowLog::writtenSince(Connection& connection, const Position& from, int atMost)
{
    try {
        // The schema's version and the last entry number given come with the entries,
        // from the same snapshot, even when there are none.
        Statement query(connection, QStringLiteral("SELECT v.schema_version, ifnull(s.seq, 0), w.entry, w.table_name, w.row_id"
                                                   " FROM pragma_schema_version AS v"
                                                   " LEFT JOIN sqlite_sequence AS s ON s.name = %1"
                                                   " LEFT JOIN (SELECT entry, table_name, row_id FROM %2 WHERE entry > ?1"
                                                   " ORDER BY entry LIMIT ?2) AS w ORDER BY w.entry")
                                        .arg(quoteLiteral(kLogTable), quoteIdentifier(kLogTable)));
        query.bindAll({from.entry, atMost});
        Written written{from, {}};
        qint64 lastGiven = from.entry;
        while (query.step()) {
            lastGiven = query.integer(1);
            // The triggers may have been dropped meanwhile, or too many rows written
            // to read here, or the numbering begun again.
            if (query.integer(0) != from.schemaVersion || lastGiven - from.entry > atMost || lastGiven < from.entry)
                return std::nullopt;
            if (query.isNull(2))
                break;
            const qint64 entry = query.integer(2);
            // A gap: entries after `from` were dropped (to make room, or by someone else).
            if (entry != written.upTo.entry + 1)
                return std::nullopt;
            written.upTo.entry = entry;
            written.rowIds[query.text(3)].insert(query.integer(4));
        }
        // Entries given but no longer there (the newest ones too) leave rows unknown.
        if (written.upTo.entry != lastGiven)
            return std::nullopt;
        return written;
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

} // namespace korvane
