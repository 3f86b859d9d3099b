#pragma once

#include <QString>

namespace korvane {

class SqlParams;

// Read: what a user may see. Update and Delete: which existing rows a user may
// change or remove, judged on the rows as they are before the write.
enum class AccessMode { Read, Update, Delete };

// The row rules of one user as an SQL condition on the named table's own columns.
// Read: own rows outside any project (user_id), rows of projects the user owns or
// is a member of, the profiles of the user and co-members, the user's notification
// preferences.
// Update/Delete: the same, except that a viewer changes no project rows, only
// owners and administrators manage memberships or delete a project, and anyone may
// leave a project by deleting their own membership.
QString accessCondition(const QString& table, AccessMode mode, const QString& userId, SqlParams& params);

} // namespace korvane
