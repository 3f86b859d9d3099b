#pragma once

#include "database/tables/task_check_items_table.h"
#include "database/tables/tasks_table.h"

namespace korvane {

// An open dated check item with the open task it belongs to.
struct CheckItemWithTask
{
    TaskCheckItemEntry item;
    TaskEntry task;
    bool operator==(const CheckItemWithTask&) const = default;
};

} // namespace korvane
