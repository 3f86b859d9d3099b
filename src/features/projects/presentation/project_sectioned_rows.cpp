/*
 * Flattens a project's tasks into list rows grouped by section, and can make just a slice of them.
 * The builder sorts tasks into one slot per section plus a last slot for loose tasks as they are
 * added; build() then walks the groups in display order and appendGroup() emits header, tasks and
 * add row. A RowWindow passed through all groups counts places in the whole list, so rows before
 * the slice are counted but not made. The builder keeps pointers to the tasks, so they must stay
 * alive and in place until build() has run.
 */
#include "features/projects/presentation/project_sectioned_rows.h"

#include "features/projects/domain/project_view_prefs_codec.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

// groupId is present even for loose tasks and makes the header key, "section:" plus the id;
// sectionId is absent for them. The count is left for appendGroup() to fill in.
TaskListRow sectionHeader(const QString& groupId, const std::optional<QString>& sectionId, const QString& title)
{
    TaskListRow header = TaskListRow::header(title, std::nullopt, QStringLiteral("section:") + groupId);
    header.editHeading().section = TaskListSection{sectionId};
    return header;
}

// Which rows of the whole list are made: those from `from` up to `limit`.
struct RowWindow
{
    qsizetype from = 0;
    qsizetype limit = 0;
    qsizetype at = 0; // the next row's place in the whole list

    // take() does not look at the limit, so callers check full() first. With from 2 and limit 4,
    // places 0 and 1 are passed over, 2 and 3 are made, and then the window is full.
    bool full() const { return at >= limit; }
    // Whether the next row is made; it is passed either way.
    bool take() { return at++ >= from; }
};

// The group's header, then its tasks, open ones first, then an editor's add row; only
// the rows in `window`.
void appendGroup(SectionedRows& out, TaskListRow header, const SectionedRowsInput& shape,
                 const std::vector<SectionedRowsBuilder::Member>& members, RowWindow& window)
{
    if (window.full())
        return;
    header.count = int(members.size());
    // The section and the key are copied because the header may be moved into the list below. The
    // header must carry a section, as it is dereferenced unchecked.
    const TaskListSection section = *header.section();
    const QString key = header.headerKey();
    if (window.take())
        out.rows.append(std::move(header));
    if (section.collapsed)
        return;
    for (const bool done : {false, true}) {
        for (const SectionedRowsBuilder::Member& member : members) {
            if (window.full())
                return;
            // The order of the tests matters: a task of the other pass must not use up a place.
            // For open A, done B, open C and a window from 2 to 4, the header and A take places 0
            // and 1, and the rows made are C and B.
            if (member.isCompleted() != done || !window.take())
                continue;
            TaskListRow row = TaskListRow::forTask(member.row ? member.row->entry() : *member.entry);
            // The page names the project; its rows do not repeat it.
            row.showsProject = false;
            out.keyboardIds.append(row.task.id);
            out.rows.append(std::move(row));
        }
    }
    // canEdit is tested first so that a viewer's list does not count a place for a row it lacks.
    if (!shape.canEdit || window.full() || !window.take())
        return;
    TaskListRow add = TaskListRow::addTask({}, key);
    add.editHeading().section = TaskListSection{section.sectionId};
    out.rows.append(std::move(add));
}

} // namespace

SectionedRows buildSectionedRows(const SectionedRowsInput& input, qsizetype rowLimit)
{
    // The shape goes to the builder without tasks, which are added one by one from `input`; that
    // outlives the builder, so the stored pointers hold.
    SectionedRowsInput shape = input;
    shape.tasks = {};
    SectionedRowsBuilder rows(std::move(shape));
    for (const TaskEntry& task : input.tasks)
        rows.add(task);
    return rows.build(rowLimit);
}

// m_members is sized from m_shape because `shape` has been moved from, so m_shape must be declared
// before it. Sections are registered in list order, since build() pairs sections[i] with slot i.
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

// Completed tasks left out here count nowhere, neither in m_shown nor in a header. A missing or
// unknown section id gives a negative group and lands in the last slot: with three sections the
// slots are 0 to 3, and 3 holds the loose tasks.
void SectionedRowsBuilder::addMember(Member member, const std::optional<QString>& sectionId, bool isCompleted)
{
    if (!m_shape.includeCompleted && isCompleted)
        return;
    ++m_shown;
    const int group = sectionId ? m_groupOf.indexOf(*sectionId) : -1;
    m_members[group < 0 ? m_members.size() - 1 : size_t(group)].push_back(member);
}

SectionedRows SectionedRowsBuilder::build(qsizetype rowLimit, qsizetype fromRow) const
{
    RowWindow window{fromRow, rowLimit};
    SectionedRows out;
    const QList<SectionEntry>& sections = m_shape.sections;
    if (m_shown == 0 && sections.isEmpty()) {
        out.empty = true;
        return out;
    }
    const QSet<QString> hidden(m_shape.hiddenIds.cbegin(), m_shape.hiddenIds.cend());
    const QSet<QString> collapsed(m_shape.collapsedIds.cbegin(), m_shape.collapsedIds.cend());
    // An upper bound for the slice, allowing each group a header and an add row. Five tasks in two
    // sections give 5 + 2 * 3 = 11; with a limit of 8 from row 3 that reserves 8 - 3 = 5. A start
    // past the end is clamped to 0.
    const qsizetype expected =
        std::max<qsizetype>(0, std::min(rowLimit, m_shown + 2 * (sections.size() + 1)) - fromRow);
    out.rows.reserve(expected);
    out.keyboardIds.reserve(std::min(expected, m_shown));
    bool anyVisible = false;
    // Goes through all sections regardless of the window, so hiddenSections is complete even for a
    // partial slice.
    for (const SectionEntry& section : sections) {
        if (hidden.contains(section.id))
            out.hiddenSections.append(section);
        else
            anyVisible = true;
    }
    const std::vector<Member>& loose = m_members.back();
    // The loose group comes first and appears even without tasks when no section is visible, so
    // the list still has a header and, for an editor, an add row.
    if (!loose.empty() || !anyVisible) {
        TaskListRow header = sectionHeader(kNoSectionId, std::nullopt, kNoSectionTitle);
        header.editHeading().section->collapsed = collapsed.contains(kNoSectionId);
        appendGroup(out, std::move(header), m_shape, loose, window);
    }
    for (int i = 0; i < sections.size(); ++i) {
        const SectionEntry& section = sections[i];
        if (hidden.contains(section.id))
            continue;
        TaskListRow header = sectionHeader(section.id, section.id, section.name);
        TaskListSection& own = *header.editHeading().section;
        own.collapsed = collapsed.contains(section.id);
        own.hasMenu = true;
        own.draggable = m_shape.canEdit;
        appendGroup(out, std::move(header), m_shape, m_members[size_t(i)], window);
    }
    return out;
}

} // namespace korvane
