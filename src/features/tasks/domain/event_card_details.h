#pragma once

#include "database/tables/tasks_table.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// What the event block of a task shows: its time, place and fee, in that order.
struct EventCardDetail
{
    enum class Kind
    {
        Time,
        Place,
        Fee,
    };
    Kind kind = Kind::Time;
    QString text;
    bool operator==(const EventCardDetail&) const = default;
};

// None when the block is hidden: the task has no project, or it has no end time, no
// place and no fee while its project is not an event project. An empty list shows
// "Заполнить детали мероприятия".
std::optional<QList<EventCardDetail>> eventCardDetails(const TaskEntry& task, bool projectIsEvent);

} // namespace korvane
