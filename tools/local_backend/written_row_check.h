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
//  - a profile is the caller's own, and its e-mail is the account's address;
//  - memberships are written by the project's owner or admins, never above their
//    own role nor on a member ranked above them (judged on the member's role before
//    the write; the project's creator is its owner whatever a row says); a row's
//    member and project never change; a project's owner never changes, and the
//    creator's own membership is theirs alone;
//  - a comment's author never changes, and only the author changes it; a project's
//    owner or admin may hide or restore another's comment, nothing more;
//  - the pinned note is written by the project's owner or admins only, and names
//    its writer;
//  - a mention names only someone who shares its project.
class WrittenRowCheck
{
public:
    WrittenRowCheck(Connection& connection, const CallerProjects& caller) : m_connection(connection), m_caller(caller) { }

    void require(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const;
    // A row about to be deleted. Memberships follow the rules of changing them: a
    // member may leave, a manager removes no one above their own role, and nobody
    // removes the project's owner. A comment goes by its author or the project's
    // owner or admin; the pinned note by the project's owner or admin.
    void requireRemovable(const SyncTable& table, const StoredRow& row) const;

private:
    bool allowed(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool membershipAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const;
    // The member's role before the write: owner for the project's creator, else the
    // role of their row as it was (none for a new member).
    QString currentRole(const QString& projectId, const QString& member, const std::optional<StoredRow>& row) const;
    bool mayTouchMember(const QString& projectId, const QString& member, const QString& currentRole) const;
    bool commentChangeAllowed(const SyncTable& table, const StoredRow& before, const StoredRow& after) const;
    bool pinnedNoteAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool isProjectOwner(const QString& userId, const QString& projectId) const;
    bool taskEditable(const QString& taskId) const;
    bool isMentionReadMark(const std::optional<StoredRow>& before, const StoredRow& after) const;
    bool sharesProject(const QString& userId, const QString& projectId) const;

    Connection& m_connection;
    const CallerProjects& m_caller;
};

} // namespace korvane
