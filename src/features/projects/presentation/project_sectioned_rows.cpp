#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/domain/section_slots.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

TaskListRow sectionHeader(const QString& groupId, const std::optional<QString>& sectionId, const QString& title)
{
    TaskListRow header = TaskListRow::header(title, std::nullopt, QStringLiteral("section:") + groupId);
    header.section = TaskListSection{sectionId};
    return header;
}

// The group's header, then its tasks (by index, through `taskAt`), open ones first,
// then an editor's add row; no more than `rowLimit` rows in all.
template<typename TaskAt>
void appendGroup(SectionedRows& out, TaskListRow header, const SectionedRowsInput& shape, const TaskAt& taskAt,
                 const QList<int>& members, qsizetype rowLimit)
{
    if (out.rows.size() >= rowLimit)
        return;
    header.count = int(members.size());
    const TaskListSection section = *header.section;
    const QString key = header.headerKey;
    out.rows.append(std::move(header));
    if (section.collapsed)
        return;
    for (const bool done : {false, true}) {
        for (const int index : members) {
            if (out.rows.size() >= rowLimit)
                return;
            const TaskEntry& task = taskAt(index);
            if (task.isCompleted != done)
                continue;
            TaskListRow row = TaskListRow::forTask(task);
            // The page names the project; its rows do not repeat it.
            row.showsProject = false;
            out.rows.append(std::move(row));
            out.keyboardIds.append(task.id);
        }
    }
    if (!shape.canEdit || out.rows.size() >= rowLimit)
        return;
    TaskListRow add = TaskListRow::addTask({}, key);
    add.section = TaskListSection{section.sectionId};
    out.rows.append(std::move(add));
}

// Tasks are grouped by index, so each is copied once, into its row, and only when
// its row is made.
template<typename TaskAt>
SectionedRows buildRows(qsizetype taskCount, const TaskAt& taskAt, const SectionedRowsInput& shape, qsizetype rowLimit)
{
    SectionedRows out;
    const QSet<QString> hidden(shape.hiddenIds.cbegin(), shape.hiddenIds.cend());
    const QSet<QString> collapsed(shape.collapsedIds.cbegin(), shape.collapsedIds.cend());
    SectionSlots groupOf;
    for (const SectionEntry& section : shape.sections)
        groupOf.add(section.id);
    QList<QList<int>> members(shape.sections.size());
    QList<int> loose;
    qsizetype shown = 0;
    for (int i = 0; i < taskCount; ++i) {
        const TaskEntry& task = taskAt(i);
        if (!shape.includeCompleted && task.isCompleted)
            continue;
        ++shown;
        const int group = task.sectionId ? groupOf.indexOf(*task.sectionId) : -1;
        if (group < 0)
            loose.append(i);
        else
            members[group].append(i);
    }
    if (shown == 0 && shape.sections.isEmpty()) {
        out.empty = true;
        return out;
    }
    const qsizetype expected = std::min(rowLimit, shown + 2 * (shape.sections.size() + 1));
    out.rows.reserve(expected);
    out.keyboardIds.reserve(std::min(expected, shown));
    bool anyVisible = false;
    for (const SectionEntry& section : shape.sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            anyVisible = true;
    }
    if (!loose.isEmpty() || !anyVisible) {
        TaskListRow header = sectionHeader(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.section->collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), shape, taskAt, loose, rowLimit);
    }
    for (int i = 0; i < shape.sections.size(); ++i) {
        const SectionEntry& section = shape.sections[i];
        if (hidden.contains(section.id))
            continue;
        TaskListRow header = sectionHeader(section.id, section.id, section.name);
        header.section->collapsed = collapsed.contains(section.id);
        header.section->hasMenu = true;
        header.section->draggable = shape.canEdit;
        appendGroup(out, std::move(header), shape, taskAt, members[i], rowLimit);
    }
    return out;
}

} // namespace

SectionedRows buildSectionedRows(const SectionedRowsInput& input, qsizetype rowLimit)
{
    return buildRows(input.tasks.size(), [&tasks = input.tasks](int i) -> const TaskEntry& { return tasks.at(i); },
                     input, rowLimit);
}

SectionedRows buildSectionedRows(const std::vector<const TaskEntry*>& tasks, const SectionedRowsInput& shape,
                                 qsizetype rowLimit)
{
    return buildRows(qsizetype(tasks.size()), [&tasks](int i) -> const TaskEntry& { return *tasks[size_t(i)]; }, shape,
                     rowLimit);
}

} // namespace korvane
