/*
 * Carries a dragged task as compact JSON, with absent optional fields left out. Decoding demands
 * an id and tolerates gaps elsewhere: a missing title becomes empty, and an unusable project or
 * date is dropped.
 */
#include "features/navigation/domain/task_drag_payload.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

QString taskDragMimeType()
{
    return QStringLiteral("application/x-korvane-task");
}

QByteArray encodeDraggedTask(const DraggedTask& task)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), task.id);
    object.insert(QStringLiteral("title"), task.title);
    if (task.projectId)
        object.insert(QStringLiteral("projectId"), *task.projectId);
    // Written as text because the decoder reads a string; a JSON number would lose the date there.
    // Just the instant travels, and decoding gives it in local time.
    if (task.dueDate)
        object.insert(QStringLiteral("dueMs"), QString::number(task.dueDate->toMSecsSinceEpoch()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<DraggedTask> decodeDraggedTask(const QByteArray& data)
{
    // Malformed JSON yields an empty object, so it fails the id check below.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    const QString id = object.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return std::nullopt;
    DraggedTask task{id, object.value(QStringLiteral("title")).toString(), std::nullopt};
    const QJsonValue project = object.value(QStringLiteral("projectId"));
    if (project.isString() && !project.toString().isEmpty())
        task.projectId = project.toString();
    bool ok = false;
    const qint64 dueMs = object.value(QStringLiteral("dueMs")).toString().toLongLong(&ok);
    if (ok)
        task.dueDate = QDateTime::fromMSecsSinceEpoch(dueMs);
    return task;
}

} // namespace korvane
