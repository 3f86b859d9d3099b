/*
 * Settles a stored edit conflict in one of three ways, each recorded on the conflict rows as a
 * resolution text. Keeping the local values parses the attempted patch, then in one transaction
 * records an intent against the task's stored revision, maps the JSON fields onto a task edit
 * through the column tables, writes that edit and closes the task's conflicts. Keeping the
 * server's values or dismissing only marks conflicts and leaves the task alone.
 */
#include "features/tasks/application/task_conflict_controller.h"

#include "database/daos/task_conflict_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/tasks/domain/task_field_conflict.h"
#include "features/tasks/domain/task_priority.h"
#include "shared/util/ordered_json_object.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

const QString kKeepMine = QStringLiteral("keep_mine");
const QString kKeepServer = QStringLiteral("keep_server");
const QString kDismissed = QStringLiteral("dismissed");

// JSON numbers arrive as doubles, so 5.0 counts as an integer while 5.5, text and null do not.
bool isInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number;
}

// An undefined JSON value is neither null nor text, so it throws too instead of clearing the
// column.
Value<QString> textOrNull(const QString& key, const QJsonValue& value)
{
    if (value.isNull())
        return Value<QString>::null();
    if (!value.isString())
        throw std::invalid_argument("conflict value of " + key.toStdString() + " is not text");
    return value.toString();
}

// Epoch milliseconds set the time; anything else clears it.
Value<QDateTime> timeOrNull(const QJsonValue& value)
{
    if (!isInteger(value))
        return Value<QDateTime>::null();
    return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble()), Qt::LocalTime);
}

// The local values of a conflict as one edit of the task; unknown keys change nothing.
struct LocalValues
{
    TaskDetailsUpdate details;
    // Kept apart from the details because setAssignee() writes it. The outer optional is empty
    // when the conflict does not name the assignee; a null Value inside it unassigns the task.
    std::optional<Value<QString>> assignee;

};

// The columns a conflict can carry, by the server's key.
const QHash<QString, Value<QString> TaskDetailsUpdate::*> kTextColumns{
    {QStringLiteral("note"), &TaskDetailsUpdate::note},
    {QStringLiteral("recurrence_rule"), &TaskDetailsUpdate::recurrenceRule},
    {QStringLiteral("project_id"), &TaskDetailsUpdate::projectId},
    {QStringLiteral("section_id"), &TaskDetailsUpdate::sectionId},
    {QStringLiteral("location"), &TaskDetailsUpdate::location},
    {QStringLiteral("fee_currency"), &TaskDetailsUpdate::feeCurrency},
};
const QHash<QString, Value<QDateTime> TaskDetailsUpdate::*> kTimeColumns{
    {QStringLiteral("due_date"), &TaskDetailsUpdate::dueDate},
    {QStringLiteral("deadline"), &TaskDetailsUpdate::deadline},
    {QStringLiteral("reminder_at"), &TaskDetailsUpdate::reminderAt},
    {QStringLiteral("ends_at"), &TaskDetailsUpdate::endsAt},
};

void withField(LocalValues& values, const QString& key, const QJsonValue& value)
{
    TaskDetailsUpdate& update = values.details;
    if (const auto text = kTextColumns.constFind(key); text != kTextColumns.cend()) {
        update.*(*text) = textOrNull(key, value);
    } else if (const auto time = kTimeColumns.constFind(key); time != kTimeColumns.cend()) {
        update.*(*time) = timeOrNull(value);
    } else if (key == QLatin1String("assignee_user_id")) {
        values.assignee = textOrNull(key, value);
    } else if (key == QLatin1String("title")) {
        // A title that is not text is skipped: it neither clears the title nor fails the choice as
        // the text columns do.
        if (value.isString())
            update.title = value.toString();
    } else if (key == QLatin1String("priority")) {
        // A fractional or non-numeric priority is skipped; a whole number passes through
        // TaskPriority and back, so the edit carries a value of that scale.
        if (isInteger(value))
            update.priority = taskPriorityValue(taskPriorityFromValue(qint64(value.toDouble())));
    } else if (key == QLatin1String("fee_amount")) {
        if (value.isNull())
            update.feeAmount = Value<qint64>::null();
        else if (isInteger(value))
            update.feeAmount = qint64(value.toDouble());
        else
            throw std::invalid_argument("conflict value of fee_amount is not an integer");
    }
}

// The server's value becomes the base and the local one the next: a title "B" on the server and
// "C" here gives title with base "B" and next "C".
QString intentJson(const QList<TaskFieldConflict>& fields)
{
    OrderedJsonObject intent;
    for (const TaskFieldConflict& field : fields) {
        OrderedJsonObject member;
        member.insert(QStringLiteral("base"), field.server);
        member.insert(QStringLiteral("next"), field.next);
        intent.insert(field.field, member);
    }
    return intent.toJson();
}

} // namespace

void TaskConflictController::keepMine(const TaskEditConflictEntry& conflict) const
{
    const QList<TaskFieldConflict> fields = parseConflictFields(conflict.attemptedPatch);
    if (fields.isEmpty()) {
        dismiss(conflict);
        return;
    }
    const std::optional<TaskEntry> task = m_db.taskDao().findById(conflict.taskId);
    if (!task) {
        dismiss(conflict);
        return;
    }
    // A throw from withField() leaves the transaction, so the intent recorded just before is
    // undone with it and the conflicts stay open.
    m_db.transaction([&] {
        m_db.taskConflictDao().recordIntent(task->revision, intentJson(fields), conflict.taskId);
        LocalValues values;
        for (const TaskFieldConflict& field : fields)
            withField(values, field.field, field.next);
        // Written through the task store, which stamps updated_at like every other
        // edit, so lists and other devices see the row changed.
        if (values.details != TaskDetailsUpdate())
            m_db.taskDao().updateTaskDetails(conflict.taskId, values.details);
        if (values.assignee)
            m_db.taskDao().setAssignee(conflict.taskId, values.assignee->optional());
        // Resolved by task, not by conflict id, so the task's other open conflicts close as well,
        // while only this one's values are written.
        m_db.taskConflictDao().resolveAllForTask(conflict.taskId, kKeepMine);
    });
}

void TaskConflictController::keepServer(const TaskEditConflictEntry& conflict) const
{
    m_db.taskConflictDao().resolveAllForTask(conflict.taskId, kKeepServer);
}

void TaskConflictController::dismiss(const TaskEditConflictEntry& conflict) const
{
    m_db.taskConflictDao().resolveConflict(conflict.id, kDismissed);
}

} // namespace korvane
