/*
 * Settles profile e-mails, deletes surplus project memberships and then adds the index that stops
 * new ones. Every row it changes or deletes is also named in the caller's ChangeSet. A second run
 * finds no duplicates and leaves the index as it is.
 */
#include "local_backend/rule_repair.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "local_backend/caller_projects.h"
#include "local_backend/change_set.h"
#include "local_backend/profile_email.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

void RuleRepair::run(Connection& connection, ChangeSet& changes)
{
    settleProfileEmails(connection, changes);
    removeDuplicateMemberships(connection, changes);
    // SQLite refuses a unique index over rows that already clash, so the duplicates must be gone
    // by now.
    connection.execute(u"CREATE UNIQUE INDEX IF NOT EXISTS project_members_one_per_member "
                       "ON project_members (project_id, user_id)"_s);
}

void RuleRepair::settleProfileEmails(Connection& connection, ChangeSet& changes)
{
    for (const QString& id : ProfileEmail::settleAll(connection))
        changes.rowChanged(u"profiles"_s, id);
}

void RuleRepair::removeDuplicateMemberships(Connection& connection, ChangeSet& changes)
{
    // The order puts one member's rows next to each other, oldest first; rowid settles equal
    // times.
    Statement rows(connection, u"SELECT m.id, m.project_id, m.user_id, lower(coalesce(m.role, '')) FROM project_members m "
                               "JOIN (SELECT project_id, user_id FROM project_members GROUP BY project_id, user_id "
                               "      HAVING count(*) > 1) d ON d.project_id = m.project_id AND d.user_id = m.user_id "
                               "ORDER BY m.project_id, m.user_id, m.created_at, m.rowid"_s);
    QStringList removed;
    QString member;
    QString keptId;
    int keptRank = -2;
    while (rows.step()) {
        const QString key = rows.text(1) + u'\n' + rows.text(2);
        const QString role = rows.text(3).isEmpty() ? u"member"_s : rows.text(3);
        const int rank = CallerProjects::rank(role);
        // A key holds at least the newline, so the first row always differs from the empty start
        // value and sets keptId and keptRank. Ranks 1, 3, 3 then remove the first row and the
        // third: the comparison is strict, so the older equal stays.
        if (key != member) {
            member = key;
            keptId = rows.text(0);
            keptRank = rank;
        } else if (rank > keptRank) {
            removed << keptId;
            keptId = rows.text(0);
            keptRank = rank;
        } else {
            removed << rows.text(0);
        }
    }
    Statement remove(connection, u"DELETE FROM project_members WHERE id = ?1"_s);
    for (const QString& id : std::as_const(removed)) {
        remove.reset();
        remove.bind(1, id);
        remove.execute();
        changes.rowChanged(u"project_members"_s, id);
    }
    if (!removed.isEmpty())
        qWarning("kept one membership per project and member: removed %lld duplicate rows", qlonglong(removed.size()));
}

} // namespace korvane
