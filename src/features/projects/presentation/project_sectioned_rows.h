#pragma once

#include "database/daos/mirrored_task.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/projects/domain/section_slots.h"
#include "features/tasks/presentation/task_list_row.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace korvane {

struct SectionedRowsInput
{
    QList<TaskEntry> tasks;
    QList<SectionEntry> sections; // live, by sort order
    QStringList hiddenIds;
    QStringList collapsedIds;
    bool canEdit = true;
    bool includeCompleted = true; // false: completed tasks are left out
};

struct SectionedRows
{
    QList<TaskListRow> rows;
    QList<SectionEntry> hiddenSections;
    QStringList keyboardIds; // the tasks shown, in order
    bool empty = false; // no task and no section at all: the empty state instead
};

inline const QString kNoSectionTitle = QStringLiteral("(Без раздела)");

// The manual list of a project: its tasks without a (known) section under
// "(Без раздела)", then each visible section with its tasks, open ones first, and
// for an editor an add row under each expanded group that adds into its section.
// With a `rowLimit`, only the list's first rows (exactly as the whole list begins,
// headers counting their whole groups) and the tasks among them are made.
SectionedRows buildSectionedRows(const SectionedRowsInput& input,
                                 qsizetype rowLimit = std::numeric_limits<qsizetype>::max());

// The same from tasks handed over one at a time, in the list's order, where they are
// held (they must outlive build()): each is grouped while it is at hand, and copied
// only into a row that is made.
class SectionedRowsBuilder
{
public:
    // The shape's own tasks are not read.
    explicit SectionedRowsBuilder(SectionedRowsInput shape);

    void add(const TaskEntry& task);
    // A task as the rows in memory hold it: made whole only for a row that is made.
    void add(const MirroredTask& task);
    // The list's rows from `fromRow` up to `rowLimit` (its keyboard order only theirs).
    SectionedRows build(qsizetype rowLimit = std::numeric_limits<qsizetype>::max(), qsizetype fromRow = 0) const;

    // A task where it is held: a stored task or a row in memory.
    struct Member
    {
        const TaskEntry* entry = nullptr;
        const MirroredTask* row = nullptr;

        bool isCompleted() const { return row ? row->isCompleted() : entry->isCompleted; }
    };

private:
    void addMember(Member member, const std::optional<QString>& sectionId, bool isCompleted);

    SectionedRowsInput m_shape;
    SectionSlots m_groupOf;
    // The tasks of each section, by the shape's order, and last those without one.
    std::vector<std::vector<Member>> m_members;
    qsizetype m_shown = 0;
};

} // namespace korvane
