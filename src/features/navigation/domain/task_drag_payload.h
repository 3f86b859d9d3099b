#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// A task being dragged out of a list: what drop targets need to decide and to
// name the move.
struct DraggedTask
{
    QString id;
    QString title;
    std::optional<QString> projectId;
    // Day targets (the upcoming feed and week strip) refuse a task already due that day.
    std::optional<QDateTime> dueDate = std::nullopt;

    bool operator==(const DraggedTask&) const = default;
};

// The MIME type a dragged task travels under.
QString taskDragMimeType();

QByteArray encodeDraggedTask(const DraggedTask& task);
// None for data that is not a dragged task (or has no id).
std::optional<DraggedTask> decodeDraggedTask(const QByteArray& data);

} // namespace korvane
