/*
 * Decides first whether a task's event block shows at all, then collects a line for each detail
 * that yields a text.
 */
#include "features/tasks/domain/event_card_details.h"

#include "features/tasks/domain/event_fee.h"
#include "features/tasks/domain/event_time_range.h"

namespace korvane {

std::optional<QList<EventCardDetail>> eventCardDetails(const TaskEntry& task, bool projectIsEvent)
{
    // A place of blanks alone counts as none, both for hiding the block and for its line.
    const bool hasPlace = task.location && !task.location->trimmed().isEmpty();
    if (!task.projectId)
        return std::nullopt;
    if (!task.endsAt && !hasPlace && !task.feeAmount && !projectIsEvent)
        return std::nullopt;
    QList<EventCardDetail> details;
    if (task.dueDate) {
        if (const auto time = formatTimeRange(*task.dueDate, task.endsAt))
            details << EventCardDetail{EventCardDetail::Kind::Time, *time};
    }
    if (hasPlace)
        details << EventCardDetail{EventCardDetail::Kind::Place, *task.location};
    if (const auto fee = formatFee(task.feeAmount, task.feeCurrency))
        details << EventCardDetail{EventCardDetail::Kind::Fee, *fee};
    // Can be empty, as for a task with only an end time, since the time line needs a due date.
    return details;
}

} // namespace korvane
