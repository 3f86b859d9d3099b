#include "features/projects/presentation/sectioned_rows_follow.h"

#include "database/daos/task_order_key.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

// The groups of the rows shown: one per visible section, and the tasks without a
// known section under kNoSectionId.
class SectionedGroups
{
public:
    explicit SectionedGroups(const SectionedRowsInput& shape)
        : m_hidden(shape.hiddenIds.cbegin(), shape.hiddenIds.cend())
        , m_anyCollapsed(!shape.collapsedIds.isEmpty())
    {
        for (const SectionEntry& section : shape.sections) {
            m_known.insert(section.id);
            if (!m_hidden.contains(section.id))
                m_visibleOrder.append(section.id);
        }
    }

    // None when the task's section is hidden.
    std::optional<QString> groupOf(const std::optional<QString>& sectionId) const
    {
        if (!sectionId || !m_known.contains(*sectionId))
            return kNoSectionId;
        if (m_hidden.contains(*sectionId))
            return std::nullopt;
        return *sectionId;
    }

    // The header row of the group, -1 when it is not shown.
    static int headerOf(const TaskListModel& model, const QString& group)
    {
        return model.indexOfHeader(QStringLiteral("section:") + group);
    }

    // The row after the group's last task row.
    int endOf(const TaskListModel& model, const QString& group, int header) const
    {
        const qsizetype next = group == kNoSectionId ? 0 : m_visibleOrder.indexOf(group) + 1;
        int end = next < m_visibleOrder.size() ? headerOf(model, m_visibleOrder.at(next)) : model.rowCount();
        if (end < 0)
            end = model.rowCount();
        while (end > header + 1 && model.rowAt(end - 1).kind != TaskListRow::Kind::Task)
            --end;
        return end;
    }

    bool anyCollapsed() const { return m_anyCollapsed; }

private:
    QSet<QString> m_known;
    QSet<QString> m_hidden;
    QStringList m_visibleOrder;
    bool m_anyCollapsed;
};

bool isCollapsed(const TaskListRow& header)
{
    return header.section() && header.section()->collapsed;
}

// Where the task's row goes among its group's rows (open ones first, each part in
// the list's order), counted in the rows as they are now.
int placeInGroup(const TaskListModel& model, int first, int end, const TaskEntry& task)
{
    const QList<TaskListRow>& rows = model.rows();
    const auto begin = rows.cbegin() + first;
    const auto stop = rows.cbegin() + end;
    const auto firstDone = std::partition_point(begin, stop, [](const TaskListRow& row) { return !row.task.isCompleted(); });
    const TaskOrderKey key = TaskOrderKey::of(task);
    const auto at = task.isCompleted
        ? std::lower_bound(firstDone, stop, key, [](const TaskListRow& row, const TaskOrderKey& k) { return row.task.orderKey() < k; })
        : std::lower_bound(begin, firstDone, key, [](const TaskListRow& row, const TaskOrderKey& k) { return row.task.orderKey() < k; });
    return int(at - rows.cbegin());
}

// A row that was at `row` before a task row left `from` and one came to `to`.
int shiftedRow(int row, std::optional<int> from, std::optional<int> to)
{
    if (from && *from < row)
        --row;
    if (to && *to <= row)
        ++row;
    return row;
}

bool followStep(TaskListView& list, const TaskListRowChange& step, const SectionedGroups& groups, bool showCompleted)
{
    const TaskListModel& model = list.listModel();
    const int shownAt = model.indexOfTask(step.taskId);
    // Listed but not shown: left out (not counted), or in a collapsed group (counted).
    if (shownAt < 0 && step.from && groups.anyCollapsed())
        return false;
    const std::optional<QString> oldGroup = shownAt >= 0 ? groups.groupOf(model.rowAt(shownAt).task.sectionId()) : std::nullopt;
    const bool shown = step.row && (showCompleted || !step.row->isCompleted);
    const std::optional<QString> newGroup = shown ? groups.groupOf(step.row->sectionId) : std::nullopt;
    if (!oldGroup && !newGroup)
        return true;
    const int oldHeader = oldGroup ? SectionedGroups::headerOf(model, *oldGroup) : -1;
    const int newHeader = newGroup ? SectionedGroups::headerOf(model, *newGroup) : -1;
    if ((oldGroup && oldHeader < 0) || (newGroup && newHeader < 0))
        return false;
    const bool regrouped = oldGroup != newGroup;
    // The group of tasks without a section shows only while it has some.
    if (regrouped && oldGroup == kNoSectionId && model.rowAt(oldHeader).count.value_or(0) <= 1)
        return false;
    std::optional<int> to;
    std::optional<TaskListRow> row;
    if (newGroup && !isCollapsed(model.rowAt(newHeader))) {
        const int at = placeInGroup(model, newHeader + 1, groups.endOf(model, *newGroup, newHeader), *step.row);
        to = shownAt >= 0 && shownAt < at ? at - 1 : at;
        row = TaskListRow::forTask(*step.row);
        // The page names the project; its rows do not repeat it.
        row->showsProject = false;
    }
    const std::optional<int> from = shownAt >= 0 ? std::optional<int>(shownAt) : std::nullopt;
    if ((from || to) && !list.placeTaskRow(step.taskId, from, to, row))
        return false;
    if (!regrouped)
        return true;
    if (oldGroup) {
        const int header = shiftedRow(oldHeader, from, to);
        list.setHeaderCount(header, model.rowAt(header).count.value_or(1) - 1);
    }
    if (newGroup) {
        const int header = shiftedRow(newHeader, from, to);
        list.setHeaderCount(header, model.rowAt(header).count.value_or(0) + 1);
    }
    return true;
}

} // namespace

bool followSectionedRows(TaskListView& list, const TaskListChange& change, const SectionedRowsInput& shape)
{
    if (change.everything)
        return false;
    const SectionedGroups groups(shape);
    return std::all_of(change.rows.cbegin(), change.rows.cend(), [&](const TaskListRowChange& step) {
        return followStep(list, step, groups, shape.includeCompleted);
    });
}

} // namespace korvane
