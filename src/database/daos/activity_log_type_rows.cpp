/*
 * Keeps the log rows of chosen types in memory and refreshes them on demand. The constructor turns
 * on change capture; catchUp() then asks the change log which rowids were touched, drops the kept
 * rows at those rowids and reads them afresh. Three containers must change together: m_entries and
 * m_rowIds share their indexes, and m_rowIdById leads from an entry's id to its rowid. The first
 * call, a very large or unspecified change, or an earlier failure leads to loadAll() instead.
 */
#include "database/daos/activity_log_type_rows.h"

#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace korvane {

namespace {

const QString kActivityLog = QStringLiteral("activity_log");

QString jsonList(const QJsonArray& values)
{
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

std::optional<QString> optionalText(const Statement& row, int column)
{
    // Keeps a NULL column distinct from an empty text.
    return row.isNull(column) ? std::nullopt : std::optional<QString>(row.text(column));
}

} // namespace

ActivityLogTypeRows::ActivityLogTypeRows(KorvaneDatabase& database, QStringList types)
    : m_db(database)
    , m_log(database.queryConnection().syncDatabase().rowChanges())
    , m_types(std::move(types))
{
    // Capture starts before catchUp() can take its first cursor, so later changes are there to be
    // asked for.
    database.queryConnection().syncDatabase().captureRowChanges(kActivityLog);
}

QString ActivityLogTypeRows::selectSql(const QString& where) const
{
    const QString table = quoteIdentifier(m_db.queryConnection().syncDatabase().physicalTableName(kActivityLog));
    // readEntry() takes columns 0 to 5 by position and the callers take the rowid from column 6,
    // so the list and those indexes must change together. The ordering lets loadAll() simply
    // append and still leave m_rowIds ascending for the binary searches.
    return QStringLiteral("SELECT id, type, task_id, project_id, user_id, created_at, rowid FROM %1 WHERE %2 ORDER BY rowid")
        .arg(table, where);
}

ActivityLogEntry ActivityLogTypeRows::readEntry(const Statement& row)
{
    ActivityLogEntry entry;
    entry.id = row.text(0);
    entry.type = row.text(1);
    entry.taskId = optionalText(row, 2);
    entry.projectId = optionalText(row, 3);
    entry.userId = optionalText(row, 4);
    entry.createdAt = DateTimeMillisConverter::fromSql(row.integer(5));
    return entry;
}

ActivityLogTypeRows::Update ActivityLogTypeRows::catchUp()
{
    // The schema is brought up to date (and may rewrite tables) before anything is read.
    m_db.connection();
    try {
        if (!m_loaded) {
            // The cursor is taken before the rows are read. A commit landing in between is then
            // reported by the next call instead of being missed, and reading its rows twice does
            // no harm because the kept copies are removed first.
            m_cursor = m_log.head(kActivityLog);
            loadAll();
            return {true, false, 0};
        }
        const RowChangeLog::Changes changes = m_log.changesSince(kActivityLog, m_cursor);
        if (changes.everything || changes.rowIds.size() > RowChangeLog::kMaxRowsReadOneByOne) {
            loadAll();
            return {true, false, 0};
        }
        if (changes.rowIds.isEmpty())
            return {};
        Update update;
        update.firstAppended = m_entries.size();
        // Taken before the removals below can shrink the list. With rowids 3, 7 and 9 kept, a new
        // row 12 gives firstAppended 3 and appendedOnly stays true. If 9 and 12 changed, 9 is
        // removed at index 2, so firstAppended becomes 2 and appendedOnly false.
        const qint64 lastKept = m_rowIds.empty() ? 0 : m_rowIds.back();
        // Rows gone or no longer of these types go; the rest are read again below.
        for (const qint64 rowId : changes.rowIds) {
            const qsizetype index = removeRow(rowId);
            if (index < 0)
                continue;
            update.changed = true;
            update.appendedOnly = false;
            update.firstAppended = std::min(update.firstAppended, index);
        }
        QJsonArray rowIds;
        for (const qint64 rowId : changes.rowIds)
            rowIds.append(rowId);
        // Read whatever their type: a row of another type may have replaced a kept one.
        m_db.customSelect(selectSql(QStringLiteral("rowid IN (SELECT value FROM json_each(?1))")), {jsonList(rowIds)},
                          [&](const Statement& row) {
                              const qint64 rowId = row.integer(6);
                              ActivityLogEntry entry = readEntry(row);
                              // A row replaced under its id left its old rowid unreported.
                              if (const auto before = m_rowIdById.constFind(entry.id); before != m_rowIdById.cend() && *before != rowId) {
                                  const qsizetype removed = removeRow(*before);
                                  update.appendedOnly = false;
                                  if (removed >= 0)
                                      update.firstAppended = std::min(update.firstAppended, removed);
                              }
                              if (!m_types.contains(entry.type))
                                  return;
                              const auto at = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
                              // The index is worked out before inserting, because inserting into
                              // m_rowIds invalidates the iterator. Likewise the id goes into the
                              // hash before the entry is moved from.
                              const qsizetype index = at - m_rowIds.begin();
                              if (rowId <= lastKept)
                                  update.appendedOnly = false;
                              m_rowIdById.insert(entry.id, rowId);
                              m_entries.insert(index, std::move(entry));
                              m_rowIds.insert(at, rowId);
                              update.changed = true;
                              update.firstAppended = std::min(update.firstAppended, index);
                          });
        if (!update.changed)
            return {};
        return update;
    } catch (...) {
        // The containers may be half updated here, so the next call must reload them rather than
        // patch them.
        m_loaded = false;
        throw;
    }
}

qsizetype ActivityLogTypeRows::removeRow(qint64 rowId)
{
    const auto at = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
    if (at == m_rowIds.end() || *at != rowId)
        return -1;
    const qsizetype index = at - m_rowIds.begin();
    // The hash entry goes only if it still points to this rowid; one that leads to another row
    // survives. This has to happen before the entry, which holds the id, is removed.
    if (const auto byId = m_rowIdById.find(m_entries.at(index).id); byId != m_rowIdById.end() && *byId == rowId)
        m_rowIdById.erase(byId);
    m_entries.remove(index);
    m_rowIds.erase(at);
    return index;
}

void ActivityLogTypeRows::loadAll()
{
    // Stays false until the query has finished, so a failure midway cannot pass for a complete
    // load.
    m_loaded = false;
    m_entries.clear();
    m_rowIds.clear();
    m_rowIdById.clear();
    QJsonArray types;
    for (const QString& type : std::as_const(m_types))
        types.append(type);
    m_db.customSelect(selectSql(QStringLiteral("type IN (SELECT value FROM json_each(?1))")), {jsonList(types)}, [&](const Statement& row) {
        m_entries.append(readEntry(row));
        m_rowIds.push_back(row.integer(6));
        m_rowIdById.insert(m_entries.constLast().id, m_rowIds.back());
    });
    m_loaded = true;
}

} // namespace korvane
