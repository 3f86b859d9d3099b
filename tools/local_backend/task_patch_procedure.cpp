#include "local_backend/task_patch_procedure.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/caller_projects.h"
#include "local_backend/json_row.h"
#include "local_backend/rest_error.h"
#include "local_backend/row_access.h"
#include "local_backend/sql_params.h"
#include "local_backend/table_catalog.h"
#include "local_backend/written_row_check.h"

#include <QJsonDocument>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameValue(const SqlValue& stored, const SyncTable& table, const QString& column, const QJsonValue& base)
{
    try {
        const SqlValue expected = JsonRow::toStored(table, column, base);
        if (stored.isNull() || expected.isNull())
            return stored.isNull() && expected.isNull();
        if ((stored.isInteger() || stored.isReal()) && (expected.isInteger() || expected.isReal()))
            return stored.toReal() == expected.toReal();
        return stored.toText() == expected.toText();
    } catch (const RestError&) {
        return false;
    }
}

// Every patched field holds the patch's "base" (the value the caller's edit started
// from) or its "next" value, as `side` says.
bool fieldsMatch(const Statement& current, const QStringList& columns, const SyncTable& tasks, const QJsonObject& fields,
                 const QString& side)
{
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!sameValue(current.value(int(columns.indexOf(it.key()))), tasks, it.key(), it.value().toObject().value(side)))
            return false;
    }
    return true;
}

} // namespace

RpcResult applyTaskPatch(const RpcCall& call)
{
    const SyncTable& tasks = *TableCatalog::table(u"tasks"_s);
    const QString taskId = call.text("p_task_id");
    const qint64 baseRevision = call.args.value("p_base_revision").toVariant().toLongLong();
    const QJsonObject fields = call.args.value("p_fields").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!TableCatalog::hasColumn(tasks, it.key()) || it.key() == u"id"_s || it.key() == u"revision"_s)
            throw RestError{400, u"42703"_s, u"column tasks.%1 cannot be patched"_s.arg(it.key())};
    }

    // Memberships as they stand before the patch, for the check of the patched row.
    const CallerProjects roles(call.connection, call.caller.userId);
    const std::optional<StoredRow> before = StoredRow::read(call.connection, tasks, taskId);
    SqlParams params;
    const QString id = params.add(taskId);
    const QString access = accessCondition(u"tasks"_s, AccessMode::Update, call.caller.userId, params);
    const QStringList& columns = TableCatalog::columns(tasks);
    Statement current(call.connection,
                      u"SELECT %1, (%2) FROM tasks WHERE id = %3"_s.arg(TableCatalog::quotedColumns(tasks), access, id));
    current.bindAll(params.values());
    if (!current.step())
        throw RestError::raised(u"task_not_found"_s);
    if (current.integer(int(columns.size())) == 0)
        throw RestError::rowSecurity(u"tasks"_s, true);
    const qint64 revision = current.integer(int(columns.indexOf(u"revision"_s)));

    // A patch sent again (its answer was lost on the way) finds its own values in
    // place: it is applied already, and neither applies twice nor conflicts.
    if (revision != baseRevision && !fields.isEmpty() && fieldsMatch(current, columns, tasks, fields, u"next"_s))
        return QJsonValue(QJsonObject{{"status", "applied"}, {"revision", revision}});
    const bool untouched = revision == baseRevision || fieldsMatch(current, columns, tasks, fields, u"base"_s);
    if (!untouched) {
        // The refused edit keeps, beside its own base and next, what the server holds
        // now: the editor shows both versions and lets the person choose.
        QJsonObject attempted;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            QJsonObject field = it.value().toObject();
            field.insert(u"server"_s, JsonRow::toJson(tasks, it.key(), current.value(int(columns.indexOf(it.key())))));
            attempted.insert(it.key(), field);
        }
        const QString conflictId = newUuid();
        Statement insert(call.connection,
                         u"INSERT INTO task_edit_conflicts (id, task_id, project_id, user_id, base_revision, current_revision, "
                         "attempted_patch, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"_s);
        insert.bindAll({conflictId, taskId, current.value(int(columns.indexOf(u"project_id"_s))), call.caller.userId,
                        baseRevision, revision, QString::fromUtf8(QJsonDocument(attempted).toJson(QJsonDocument::Compact)),
                        nowMs()});
        insert.execute();
        call.changes.rowChanged(u"task_edit_conflicts"_s, conflictId);
        return QJsonValue(QJsonObject{{"status", "conflict"}, {"revision", revision}});
    }

    QStringList assignments{u"revision = ?2"_s, u"updated_at = ?3"_s, u"updated_by_user_id = ?4"_s};
    QList<SqlValue> values{taskId, revision + 1, nowMs(), call.caller.userId};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == u"updated_at"_s || it.key() == u"updated_by_user_id"_s)
            continue;
        values << JsonRow::toStored(tasks, it.key(), it.value().toObject().value("next"));
        assignments << u"%1 = ?%2"_s.arg(quoteIdentifier(it.key())).arg(values.size());
    }
    Statement update(call.connection, u"UPDATE tasks SET %1 WHERE id = ?1"_s.arg(assignments.join(u", "_s)));
    update.bindAll(values);
    update.execute();
    // The patched row must pass the same check as a table write: a patch must not
    // move the task into someone else's project or lists.
    WrittenRowCheck(call.connection, roles).require(tasks, before, *StoredRow::read(call.connection, tasks, taskId));
    call.changes.rowChanged(u"tasks"_s, taskId);
    return QJsonValue(QJsonObject{{"status", "applied"}, {"revision", revision + 1}});
}

} // namespace korvane
