#pragma once

#include "database/tables/tasks_table.h"

namespace korvane {

// The whole stored task from a compact copy of it (the rows in memory, a list's rows),
// each field made once, in place: lists make one of these for every row they measure
// and paint. The copy gives each field through an accessor of the field's name; its id
// and title are passed as the copy keeps them.
template <typename CompactTask>
TaskEntry wholeTaskOf(const CompactTask& task, const QString& id, const QString& title)
{
    return {.id = id,
            .title = title,
            .note = task.note(),
            .dueDate = task.dueDate(),
            .deadline = task.deadline(),
            .reminderAt = task.reminderAt(),
            .recurrenceRule = task.recurrenceRule(),
            .projectId = task.projectId(),
            .sectionId = task.sectionId(),
            .priority = task.priority(),
            .isCompleted = task.isCompleted(),
            .isArchived = task.isArchived(),
            .sortOrder = task.sortOrder(),
            .createdAt = task.createdAt(),
            .updatedAt = task.updatedAt(),
            .completedAt = task.completedAt(),
            .deletedAt = task.deletedAt(),
            .userId = task.userId(),
            .assigneeUserId = task.assigneeUserId(),
            .location = task.location(),
            .endsAt = task.endsAt(),
            .feeAmount = task.feeAmount(),
            .feeCurrency = task.feeCurrency(),
            .revision = task.revision(),
            .updatedByUserId = task.updatedByUserId()};
}

} // namespace korvane
