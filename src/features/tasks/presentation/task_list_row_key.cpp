/*
 * Gives rows a cheap identity that can be stored, hashed and compared. of() builds the key, same()
 * compares two rows directly and matches() compares a row with a stored key. All three switch over
 * the kind and must agree on which fields identify it, so a change to one case belongs in the
 * other two, and in TaskListRow::key().
 */
#include "features/tasks/presentation/task_list_row_key.h"

namespace korvane {

TaskListRowKey TaskListRowKey::of(const TaskListRow& row)
{
    switch (row.kind) {
    case TaskListRow::Kind::Task:
        // The repeat goes into the number field, so the same task standing in two groups gets two
        // different keys.
        return {row.kind, row.task.id, row.repeat};
    case TaskListRow::Kind::Header:
        return {row.kind, row.headerKey().isEmpty() ? row.title : row.headerKey(), 0};
    case TaskListRow::Kind::DayHeader:
        return {row.kind, QString(), row.day.toJulianDay()};
    case TaskListRow::Kind::Subtask:
        return {row.kind, row.subtask().item.id, 0};
    case TaskListRow::Kind::AddTask:
        // A null date also has a fixed Julian value, so add rows without a preset day still
        // compare equal when their header keys do.
        return {row.kind, row.headerKey(), row.day.toJulianDay()};
    case TaskListRow::Kind::Spacer:
        return {row.kind, row.headerKey(), 0};
    }
    return {};
}

bool TaskListRowKey::same(const TaskListRow& a, const TaskListRow& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case TaskListRow::Kind::Task:
        return a.task.id == b.task.id && a.repeat == b.repeat;
    case TaskListRow::Kind::Header:
        // Each side falls back to its title on its own, just as of() does.
        return (a.headerKey().isEmpty() ? a.title : a.headerKey()) == (b.headerKey().isEmpty() ? b.title : b.headerKey());
    case TaskListRow::Kind::DayHeader:
        return a.day == b.day;
    case TaskListRow::Kind::Subtask:
        return a.subtask().item.id == b.subtask().item.id;
    case TaskListRow::Kind::AddTask:
        return a.day == b.day && a.headerKey() == b.headerKey();
    case TaskListRow::Kind::Spacer:
        return a.headerKey() == b.headerKey();
    }
    return false;
}

bool TaskListRowKey::matches(const TaskListRow& row) const
{
    if (row.kind != kind)
        return false;
    switch (kind) {
    case TaskListRow::Kind::Task:
        return row.task.id == text && row.repeat == day;
    case TaskListRow::Kind::Header:
        return (row.headerKey().isEmpty() ? row.title : row.headerKey()) == text;
    case TaskListRow::Kind::DayHeader:
        return row.day.toJulianDay() == day;
    case TaskListRow::Kind::Subtask:
        return row.subtask().item.id == text;
    case TaskListRow::Kind::AddTask:
        return row.day.toJulianDay() == day && row.headerKey() == text;
    case TaskListRow::Kind::Spacer:
        return row.headerKey() == text;
    }
    return false;
}

} // namespace korvane
