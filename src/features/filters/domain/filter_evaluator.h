#pragma once

#include "database/tables/tasks_table.h"
#include "features/filters/domain/filter_query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// Decides whether one task satisfies a FilterQuery. Reads no storage and no clock:
// the caller supplies what the row does not hold. Stateless.
class FilterEvaluator
{
public:
    // `currentUserId`: the signed-in user, none when signed out.
    // `labelNames`: names of the task's labels (empty when it has none).
    // `projectName`: name of the task's project, none without a project or when it is not found.
    // `today`: the local calendar date that "today" and "overdue" refer to.
    bool matches(const FilterQuery& query, const TaskEntry& task, const std::optional<QString>& currentUserId,
                 const QStringList& labelNames, const std::optional<QString>& projectName, const QDate& today) const;
};

} // namespace korvane
