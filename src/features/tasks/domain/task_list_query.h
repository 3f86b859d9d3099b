#pragma once

#include "features/tasks/domain/task_list_scope.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace korvane {

// Names one task list; the key of the family of list providers. The project id is
// required for the Project scope and none otherwise.
struct TaskListQuery
{
    TaskListScope scope = TaskListScope::Inbox;
    std::optional<QString> projectId;

    bool operator==(const TaskListQuery&) const = default;
};

size_t qHash(const TaskListQuery& query, size_t seed = 0);

} // namespace korvane

template<>
struct std::hash<korvane::TaskListQuery>
{
    size_t operator()(const korvane::TaskListQuery& query) const { return korvane::qHash(query); }
};
