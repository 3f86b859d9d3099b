#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"

#include <QHash>
#include <QSet>

namespace korvane {

namespace {

// Open tasks first, each part in the given order.
QList<TaskEntry> orderTasks(const QList<TaskEntry>& tasks)
{
    QList<TaskEntry> ordered;
    ordered.reserve(tasks.size());
    for (const TaskEntry& task : tasks) {
        if (!task.isCompleted)
            ordered.append(task);
    }
    for (const TaskEntry& task : tasks) {
        if (task.isCompleted)
            ordered.append(task);
    }
    return ordered;
}

void appendGroup(SectionedRows& out, TaskListRow header, const QList<TaskEntry>& tasks)
{
    header.count = int(tasks.size());
    const bool collapsed = header.collapsed;
    const std::optional<QString> sectionId = header.sectionId;
    out.rows.append(std::move(header));
    if (collapsed)
        return;
    for (const TaskEntry& task : tasks) {
        out.rows.append(TaskListRow::taskRow(task, sectionId));
        out.keyboardIds.append(task.id);
    }
}

} // namespace

SectionedRows buildSectionedRows(const SectionedRowsInput& input)
{
    SectionedRows out;
    if (input.tasks.isEmpty() && input.sections.isEmpty()) {
        out.empty = true;
        return out;
    }
    const QSet<QString> hidden(input.hiddenIds.cbegin(), input.hiddenIds.cend());
    const QSet<QString> collapsed(input.collapsedIds.cbegin(), input.collapsedIds.cend());
    QHash<QString, QList<TaskEntry>> bySection;
    QSet<QString> known;
    for (const SectionEntry& section : input.sections)
        known.insert(section.id);
    QList<TaskEntry> loose;
    for (const TaskEntry& task : input.tasks) {
        if (task.sectionId && known.contains(*task.sectionId))
            bySection[*task.sectionId].append(task);
        else
            loose.append(task);
    }
    QList<SectionEntry> visible;
    for (const SectionEntry& section : input.sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            visible.append(section);
    }
    if (!loose.isEmpty() || visible.isEmpty()) {
        TaskListRow header = TaskListRow::header(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), orderTasks(loose));
    }
    for (const SectionEntry& section : visible) {
        TaskListRow header = TaskListRow::header(section.id, section.id, section.name);
        header.collapsed = collapsed.contains(section.id);
        header.hasMenu = true;
        header.draggable = input.canEdit;
        appendGroup(out, std::move(header), orderTasks(bySection.value(section.id)));
    }
    return out;
}

} // namespace korvane
