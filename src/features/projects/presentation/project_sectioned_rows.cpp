#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/domain/section_slots.h"

#include <QHash>
#include <QSet>

namespace korvane {

namespace {

// The group's header, then its tasks (by index into `tasks`), open ones first.
void appendGroup(SectionedRows& out, ProjectListRow header, const QList<TaskEntry>& tasks, const QList<int>& members)
{
    header.count = int(members.size());
    const bool collapsed = header.collapsed;
    const std::optional<QString> sectionId = header.sectionId;
    out.rows.append(std::move(header));
    if (collapsed)
        return;
    for (const bool done : {false, true}) {
        for (const int index : members) {
            const TaskEntry& task = tasks.at(index);
            if (task.isCompleted != done)
                continue;
            out.rows.append(ProjectListRow::taskRow(task, sectionId));
            out.keyboardIds.append(task.id);
        }
    }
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
    out.rows.reserve(shown + input.sections.size() + 1);
    out.keyboardIds.reserve(shown);
    bool anyVisible = false;
    for (const SectionEntry& section : input.sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            anyVisible = true;
    }
    if (!loose.isEmpty() || !anyVisible) {
        ProjectListRow header = ProjectListRow::header(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), input.tasks, loose);
    }
    for (int i = 0; i < input.sections.size(); ++i) {
        const SectionEntry& section = input.sections[i];
        if (hidden.contains(section.id))
            continue;
        ProjectListRow header = ProjectListRow::header(section.id, section.id, section.name);
        header.collapsed = collapsed.contains(section.id);
        header.hasMenu = true;
        header.draggable = input.canEdit;
        appendGroup(out, std::move(header), input.tasks, members[i]);
    }
    return out;
}

} // namespace korvane
