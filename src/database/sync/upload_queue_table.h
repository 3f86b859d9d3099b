#pragma once

#include <QString>

namespace korvane {

class Connection;

// The upload queue's table, sync_crud. Its ids only ever grow, also across an
// emptied queue: a write checkpoint is trusted only when it covers our last id, so
// an id handed out twice could make the client take a checkpoint that lacks a
// write. The ids are plain rowids (no AUTOINCREMENT, whose sequence table costs a
// read and a write per entry); the last id of an emptied queue is kept in
// sync_meta.
namespace UploadQueueTable {

QString createSql();
// Rebuilds a queue table of the older AUTOINCREMENT form, keeping its entries and
// its last id. Does nothing to a table of the current form.
void migrate(Connection& connection);
// An SQL expression: the last id ever handed out, 0 for a queue never used.
QString lastIdSql();
// An INSERT of one queue entry for a trigger body: `rowIdSql` and `dataSql` are SQL
// expressions (NEW."id", a JSON text or NULL); the entry is numbered after the
// queue's last id and shares the transaction's id.
QString insertEntrySql(const QString& op, const QString& table, const QString& rowIdSql, const QString& dataSql);
// Records that the entries up to `lastId` left the queue.
void recordCompleted(Connection& connection, qint64 lastId);

// Registers the functions the triggers number entries with: sync_tx_id(last), the
// id all entries of the current transaction share (that of its first entry) given
// the queue's last id, and sync_crud_id(), the id of the entry about to be queued.
void registerIdFunctions(Connection& connection);

} // namespace UploadQueueTable

} // namespace korvane
