#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/domain/section_slots.h"

#include <QHash>
#include <QSet>

namespace korvane {

namespace {

TaskListRow sectionHeader(const QString& groupId, const std::optional<QString>& sectionId, const QString& title)
{
    TaskListRow header = TaskListRow::header(title, std::nullopt, QStringLiteral("section:") + groupId);
    header.section = TaskListSection{sectionId};
    return header;
}

// The group's header, then its tasks (by index into `tasks`), open ones first, then
// an editor's add row.
void appendGroup(SectionedRows& out, TaskListRow header, const SectionedRowsInput& input, const QList<int>& members)
{
    header.count = int(members.size());
    const TaskListSection section = *header.section;
    const QString key = header.headerKey;
    out.rows.append(std::move(header));
    if (section.collapsed)
        return;
    for (const bool done : {false, true}) {
        for (const int index : members) {
            const TaskEntry& task = input.tasks.at(index);
            if (task.isCompleted != done)
                continue;
            TaskListRow row = TaskListRow::forTask(task);
            // The page names the project; its rows do not repeat it.
            row.showsProject = false;
            out.rows.append(std::move(row));
            out.keyboardIds.append(task.id);
        }
    }
    if (!input.canEdit)
        return;
    TaskListRow add = TaskListRow::addTask({}, key);
    add.section = TaskListSection{section.sectionId};
    out.rows.append(std::move(add));
}

} // namespace

SectionedRows buildSectionedRows(const SectionedRowsInput& input)
{
    SectionedRows out;
    const QSet<QString> hidden(input.hiddenIds.cbegin(), input.hiddenIds.cend());
    const QSet<QString> collapsed(input.collapsedIds.cbegin(), input.collapsedIds.cend());
    // Tasks are grouped by index, so each is copied once, into its row.
    SectionSlots groupOf;
    for (const SectionEntry& section : input.sections)
        groupOf.add(section.id);
    QList<QList<int>> members(input.sections.size());
    QList<int> loose;
    int shown = 0;
    for (int i = 0; i < input.tasks.size(); ++i) {
        const TaskEntry& task = input.tasks[i];
        if (!input.includeCompleted && task.isCompleted)
            continue;
        ++shown;
        const int group = task.sectionId ? groupOf.indexOf(*task.sectionId) : -1;
        if (group < 0)
            loose.append(i);
        else
            members[group].append(i);
    }
    if (shown == 0 && input.sections.isEmpty()) {
        out.empty = true;
        return out;
    }
    out.rows.reserve(shown + 2 * (input.sections.size() + 1));
    out.keyboardIds.reserve(shown);
    bool anyVisible = false;
    for (const SectionEntry& section : input.sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            anyVisible = true;
    }
    if (!loose.isEmpty() || !anyVisible) {
        TaskListRow header = sectionHeader(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.section->collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), input, loose);
    }
    for (int i = 0; i < input.sections.size(); ++i) {
        const SectionEntry& section = input.sections[i];
        if (hidden.contains(section.id))
            continue;
        TaskListRow header = sectionHeader(section.id, section.id, section.name);
        header.section->collapsed = collapsed.contains(section.id);
        header.section->hasMenu = true;
        header.section->draggable = input.canEdit;
        appendGroup(out, std::move(header), input, members[i]);
    }
    return out;
}

} // namespace korvane
