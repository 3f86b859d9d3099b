/*
 * Holds the field changes of one edit as an ordered list and writes them out as JSON. fieldsJson
 * is the common source: encodeFields turns it into text, and toJson nests it under the task id and
 * base revision. A change to its shape therefore reaches both outputs.
 */
#include "features/tasks/domain/task_patch.h"

namespace korvane {

TaskPatch::TaskPatch(QString taskId, qint64 baseRevision, TaskFieldChanges fields)
    : m_taskId(std::move(taskId))
    , m_baseRevision(baseRevision)
    , m_fields(std::move(fields))
{
}

QStringList TaskPatch::keys() const
{
    QStringList keys;
    for (const auto& [key, change] : m_fields)
        keys << key;
    return keys;
}

std::optional<TaskFieldChange> TaskPatch::change(const QString& key) const
{
    // A linear search that returns a copy of the first match; none means the patch has no change
    // for that field.
    for (const auto& [fieldKey, change] : m_fields) {
        if (fieldKey == key)
            return change;
    }
    return std::nullopt;
}

OrderedJsonObject TaskPatch::fieldsJson() const
{
    OrderedJsonObject object;
    for (const auto& [key, change] : m_fields)
        object.insert(key, change.toJson());
    return object;
}

QString TaskPatch::encodeFields() const
{
    return fieldsJson().toJson();
}

OrderedJsonObject TaskPatch::toJson() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("task_id"), m_taskId);
    object.insert(QStringLiteral("base_revision"), m_baseRevision);
    object.insert(QStringLiteral("fields"), fieldsJson());
    return object;
}

} // namespace korvane
