#include "local_backend/row_access.h"

#include "local_backend/sql_params.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Projects the user belongs to; with `roles` only those where the membership has
// one of these roles (the owner always counts).
QString projectsOf(const QString& user, const QString& roles)
{
    QString members = u"SELECT project_id FROM project_members WHERE user_id = %1"_s.arg(user);
    if (!roles.isEmpty())
        members += u" AND role IN (%1)"_s.arg(roles);
    return u"(SELECT id FROM projects WHERE user_id = %1 UNION %2)"_s.arg(user, members);
}

bool hasColumn(const QString& table, const QString& column)
{
    const SyncTable* definition = TableCatalog::table(table);
    return definition && TableCatalog::hasColumn(*definition, column);
}

} // namespace

QString accessCondition(const QString& table, AccessMode mode, const QString& userId, SqlParams& params)
{
    const QString user = params.add(userId);
    const bool write = mode != AccessMode::Read;
    const QString projects = projectsOf(user, write ? u"'owner','admin','member'"_s : QString());
    const QString managed = projectsOf(user, u"'owner','admin'"_s);

    if (table == u"profiles"_s) {
        if (write)
            return u"id = %1"_s.arg(user);
        const QString shared = projectsOf(user, {});
        return u"(id = %1 OR id IN (SELECT user_id FROM project_members WHERE project_id IN %2 "
               "UNION SELECT user_id FROM projects WHERE id IN %2))"_s.arg(user, shared);
    }
    if (table == u"notification_prefs"_s)
        return u"id = %1"_s.arg(user);
    if (table == u"notifications"_s || table == u"task_edit_conflicts"_s)
        return u"user_id = %1"_s.arg(user);
    if (table == u"projects"_s)
        return u"(user_id = %1 OR id IN %2)"_s.arg(user, mode == AccessMode::Delete ? managed : projects);
    if (table == u"project_members"_s) {
        if (mode == AccessMode::Update)
            return u"project_id IN %1"_s.arg(managed);
        return u"(user_id = %1 OR project_id IN %2)"_s.arg(user, mode == AccessMode::Delete ? managed : projects);
    }
    if (table == u"task_labels"_s) {
        return u"task_id IN (SELECT id FROM tasks WHERE %1)"_s.arg(
            accessCondition(u"tasks"_s, mode, userId, params));
    }

    QString own;
    for (const QString& column : {u"user_id"_s, u"uploaded_by_user_id"_s, u"mentioned_by_user_id"_s, u"created_by"_s}) {
        if (hasColumn(table, column)) {
            own = u"%1 = %2"_s.arg(column, user);
            break;
        }
    }
    if (!hasColumn(table, u"project_id"_s))
        return own.isEmpty() ? u"0"_s : own;
    if (own.isEmpty())
        return u"project_id IN %1"_s.arg(projects);
    // Mentions follow their comment: only the project's members see them. The
    // mentioned member marks theirs read whatever their role there (the check of
    // the written row keeps them to that); once out of the project they lose it.
    if (hasColumn(table, u"mentioned_user_id"_s) && mode == AccessMode::Update)
        return u"((mentioned_user_id = %1 AND project_id IN %4) OR (project_id IS NULL AND %2) OR project_id IN %3)"_s.arg(
            user, own, projects, projectsOf(user, {}));
    // Owning a row grants nothing inside a project: leaving the project ends access
    // to the rows one created there as well.
    return u"((project_id IS NULL AND %1) OR project_id IN %2)"_s.arg(own, projects);
}

} // namespace korvane
