#pragma once

#include "features/tasks/domain/task_field_change.h"
#include "shared/util/ordered_json_object.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// What one edit of a task meant, field by field, against the revision it was made on.
class TaskPatch
{
public:
    TaskPatch(QString taskId, qint64 baseRevision, TaskFieldChanges fields);

    const QString& taskId() const { return m_taskId; }
    qint64 baseRevision() const { return m_baseRevision; }
    const TaskFieldChanges& fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    QStringList keys() const;
    std::optional<TaskFieldChange> change(const QString& key) const;

    // {"title": {"base": …, "next": …}, …} in field order: the stored `fields` text.
    OrderedJsonObject fieldsJson() const;
    QString encodeFields() const;
    // {"task_id": …, "base_revision": …, "fields": {…}}
    OrderedJsonObject toJson() const;

    bool operator==(const TaskPatch&) const = default;

private:
    QString m_taskId;
    qint64 m_baseRevision = 0;
    TaskFieldChanges m_fields;
};

} // namespace korvane
