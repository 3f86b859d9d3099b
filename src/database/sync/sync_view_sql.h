#pragma once

#include "database/sync/sync_schema.h"

#include <QStringList>

namespace korvane {

// The DDL that presents one synced table as a view over its storage, with the
// triggers that write the storage and the upload queue.
namespace SyncViewSql {

// The storage table's column definitions, id first: also the shape of a table that
// holds rows on their way into it.
QString storageColumns(const SyncTable& table);
QString storageTable(const SyncTable& table);
QString addStorageColumn(const SyncTable& table, const SyncColumn& column);
QStringList storageIndexes(const SyncTable& table);
QString view(const SyncTable& table);
QStringList triggers(const SyncTable& table);
QStringList triggerNames(const SyncTable& table);

} // namespace SyncViewSql

} // namespace korvane
