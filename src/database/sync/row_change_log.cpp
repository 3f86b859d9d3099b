/*
 * Keeps, for each captured table, a bounded run of numbered row changes that readers walk with a
 * cursor. Row writes collect in a pending set and become entries at commit, while changes from
 * other connections are appended at once. Every append moves the table's head up by one, and a
 * cursor equal to the head means there is nothing to read.
 */
#include "database/sync/row_change_log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

void RowChangeLog::capture(const QString& table)
{
    if (!m_tables.contains(table))
        m_tables.insert(table, TableLog());
}

void RowChangeLog::recordWrite(const QString& table, qint64 rowId)
{
    const auto log = m_tables.find(table);
    if (log != m_tables.end())
        log->pending.insert(rowId);
}

void RowChangeLog::commit()
{
    for (TableLog& log : m_tables) {
        if (log.pending.isEmpty())
            continue;
        // The position 0 is a placeholder that append() overwrites.
        for (const qint64 rowId : std::as_const(log.pending))
            append(log, {0, rowId, false});
        log.pending.clear();
    }
}

void RowChangeLog::rollback()
{
    for (TableLog& log : m_tables)
        log.pending.clear();
}

void RowChangeLog::recordCommitted(const QString& table, const QSet<qint64>& rowIds)
{
    const auto log = m_tables.find(table);
    if (log == m_tables.end())
        return;
    for (const qint64 rowId : rowIds)
        append(*log, {0, rowId, false});
}

void RowChangeLog::markUnknown(const QString& table)
{
    const auto log = m_tables.find(table);
    if (log != m_tables.end())
        append(*log, {0, 0, true});
}

void RowChangeLog::append(TableLog& log, Entry entry)
{
    // Positions start at 1 and have no gaps, and trimming at the front keeps it so; changesSince()
    // relies on this to tell whether a reader missed entries.
    entry.position = ++log.head;
    log.entries.push_back(entry);
    while (log.entries.size() > size_t(kKeptEntries))
        log.entries.pop_front();
}

qint64 RowChangeLog::head(const QString& table) const
{
    const auto log = m_tables.constFind(table);
    return log == m_tables.cend() ? 0 : log->head;
}

RowChangeLog::Changes RowChangeLog::changesSince(const QString& table, qint64& cursor) const
{
    const auto log = m_tables.constFind(table);
    if (log == m_tables.cend())
        return {true, {}};
    Changes changes;
    const qint64 from = cursor;
    // The cursor moves even when the answer is "everything", because the full read covers all up
    // to this head. With entries 5 to 9 kept, a cursor of 4 gets rowids, and a cursor of 3 has
    // lost entry 4 and reads everything.
    cursor = log->head;
    if (from == log->head)
        return changes;
    // Entries after `from` must all still be kept: the first kept one is `from + 1`
    // or earlier.
    if (log->entries.empty() || log->entries.front().position > from + 1 || from > log->head)
        return {true, {}};
    for (auto entry = log->entries.crbegin(); entry != log->entries.crend() && entry->position > from; ++entry) {
        if (entry->unknown)
            return {true, {}};
        changes.rowIds.insert(entry->rowId);
    }
    return changes;
}

QString rowIdsAsJsonArray(const QSet<qint64>& rowIds)
{
    QJsonArray ids;
    for (const qint64 rowId : rowIds)
        ids.append(rowId);
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

} // namespace korvane
