#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"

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

// The group's header, then its tasks, open ones first, then an editor's add row; no
// more than `rowLimit` rows in all.
void appendGroup(SectionedRows& out, TaskListRow header, const SectionedRowsInput& shape,
                 const std::vector<SectionedRowsBuilder::Member>& members, qsizetype rowLimit)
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
        for (const SectionedRowsBuilder::Member& member : members) {
            if (out.rows.size() >= rowLimit)
                return;
            if (member.isCompleted() != done)
                continue;
            TaskListRow row = TaskListRow::forTask(member.row ? member.row->entry() : *member.entry);
            // The page names the project; its rows do not repeat it.
            row.showsProject = false;
            out.keyboardIds.append(row.task.id);
            out.rows.append(std::move(row));
        }
    }
    if (!shape.canEdit || out.rows.size() >= rowLimit)
        return;
    TaskListRow add = TaskListRow::addTask({}, key);
    add.section = TaskListSection{section.sectionId};
    out.rows.append(std::move(add));
}

} // namespace

SectionedRows buildSectionedRows(const SectionedRowsInput& input, qsizetype rowLimit)
{
    SectionedRowsInput shape = input;
    shape.tasks = {};
    SectionedRowsBuilder rows(std::move(shape));
    for (const TaskEntry& task : input.tasks)
        rows.add(task);
    return rows.build(rowLimit);
}

SectionedRowsBuilder::SectionedRowsBuilder(SectionedRowsInput shape)
    : m_shape(std::move(shape))
    , m_members(size_t(m_shape.sections.size()) + 1)
{
    for (const SectionEntry& section : m_shape.sections)
        m_groupOf.add(section.id);
}

void SectionedRowsBuilder::add(const TaskEntry& task)
{
    addMember({&task, nullptr}, task.sectionId, task.isCompleted);
}

void SectionedRowsBuilder::add(const MirroredTask& task)
{
    addMember({nullptr, &task}, task.sectionId(), task.isCompleted());
}

void SectionedRowsBuilder::addMember(Member member, const std::optional<QString>& sectionId, bool isCompleted)
{
    if (!m_shape.includeCompleted && isCompleted)
        return;
    ++m_shown;
    const int group = sectionId ? m_groupOf.indexOf(*sectionId) : -1;
    m_members[group < 0 ? m_members.size() - 1 : size_t(group)].push_back(member);
}

SectionedRows SectionedRowsBuilder::build(qsizetype rowLimit) const
{
    SectionedRows out;
    const QList<SectionEntry>& sections = m_shape.sections;
    if (m_shown == 0 && sections.isEmpty()) {
        out.empty = true;
        return out;
    }
    const QSet<QString> hidden(m_shape.hiddenIds.cbegin(), m_shape.hiddenIds.cend());
    const QSet<QString> collapsed(m_shape.collapsedIds.cbegin(), m_shape.collapsedIds.cend());
    const qsizetype expected = std::min(rowLimit, m_shown + 2 * (sections.size() + 1));
    out.rows.reserve(expected);
    out.keyboardIds.reserve(std::min(expected, m_shown));
    bool anyVisible = false;
    for (const SectionEntry& section : sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            anyVisible = true;
    }
    const std::vector<Member>& loose = m_members.back();
    if (!loose.empty() || !anyVisible) {
        TaskListRow header = sectionHeader(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.section->collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), m_shape, loose, rowLimit);
    }
    for (int i = 0; i < sections.size(); ++i) {
        const SectionEntry& section = sections[i];
        if (hidden.contains(section.id))
            continue;
        TaskListRow header = sectionHeader(section.id, section.id, section.name);
        header.section->collapsed = collapsed.contains(section.id);
        header.section->hasMenu = true;
        header.section->draggable = m_shape.canEdit;
        appendGroup(out, std::move(header), m_shape, m_members[size_t(i)], rowLimit);
    }
    return out;
}

} // namespace korvane
