#pragma once

#include <QString>

namespace korvane {

class SqlParams;

enum class AccessMode { Read, Write };

// The row rules of one user as an SQL condition on the named table's own columns.
// Read: own rows (user_id), rows of projects the user owns or is a member of, the
// profiles of the user and co-members, the user's notification preferences.
// Write: the same, except that a viewer changes no project rows and only owners and
// administrators manage memberships.
QString accessCondition(const QString& table, AccessMode mode, const QString& userId, SqlParams& params);

} // namespace korvane
