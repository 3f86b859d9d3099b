#pragma once

#include "local_backend/stored_row.h"

#include <optional>

namespace korvane {

class CallerProjects;
class Connection;
struct SyncTable;

// The check every written row must pass, as row-level security's WITH CHECK does:
// judged on the row after the write, with the caller's memberships as they were
// before it. Throws the 42501 refusal.
//  - owned columns (user_id, a mention's author, ...) name the caller, unless an
//    edit leaves them as they were;
//  - a row in a project needs a role there that may edit (not viewer); a row in no
//    project must be the caller's own;
//  - memberships are written by the project's owner or admins, never above their
//    own role; a project's owner never changes, and the owner's own membership is
//    theirs alone;
//  - a mention names only someone who shares its project.
class WrittenRowCheck
{
public:
    WrittenRowCheck(Connection& connection, const CallerProjects& caller) : m_connection(connection), m_caller(caller) { }

    void require(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const;
    // A row about to be deleted. Memberships follow the rules of changing them: a
    // member may leave, a manager removes no one above their own role, and nobody
    // removes the project's owner.
    void requireRemovable(const SyncTable& table, const StoredRow& row) const;

private:
    bool allowed(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool membershipAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool mayTouchMembership(const StoredRow& membership) const;
    bool isProjectOwner(const QString& userId, const QString& projectId) const;
    bool taskEditable(const QString& taskId) const;
    bool isMentionReadMark(const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool sharesProject(const QString& userId, const QString& projectId) const;

    Connection& m_connection;
    const CallerProjects& m_caller;
};

} // namespace korvane
