#pragma once

#include "database/sync/crud_entry.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace korvane {

// Queued changes next to each other that share table and operation.
using UploadGroup = QList<CrudEntry>;

// Local-only tables whose changes are never sent.
bool isNeverUploadedTable(const QString& table);
// Tables whose PUT rows get the signed-in user as owner when they have none.
bool isOwnedTable(const QString& table);
// Tables that have a user_id column on the server.
bool hasUserIdColumn(const QString& table);

// Splits the changes into runs of one table and one operation; changes of
// never-uploaded tables belong to no group and end the run before them.
QList<UploadGroup> groupConsecutiveUploadOps(const QList<CrudEntry>& changes);

// The table's 0/1 integer columns as true/false; other values are left alone.
QJsonObject coerceUploadBooleans(const QString& table, QJsonObject row);

} // namespace korvane
