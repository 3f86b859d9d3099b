/*
 * Packs a stored task into the compact row kept in memory, unpacks it again and compares two rows.
 * The constructor splits the entry between an order key, a shared set of repeated texts and flags,
 * the row's own members and an optional block. entry() reassembles these, and sameTask() compares
 * them piece by piece.
 */
#include "database/daos/mirrored_task.h"

#include "database/daos/whole_task_of.h"

namespace korvane {

namespace {

// Moves the time out but leaves the optional engaged. An engaged optional holding an invalid time
// is stored just like an empty one, so it reads back as none.
QDateTime timeOrNone(std::optional<QDateTime>& time)
{
    return time ? std::move(*time) : QDateTime();
}

// The task's repeated texts and its state flags, as the table's one shared set of them.
const SharedTaskFieldSet* sharedFieldsOf(const TaskEntry& task, SharedTaskTexts& texts)
{
    SharedTaskFieldSet set = texts.textsOf(task);
    set.isCompleted = task.isCompleted;
    set.isArchived = task.isArchived;
    set.isDeleted = task.deletedAt.has_value();
    return texts.share(set);
}

} // namespace

// Members initialise in declaration order: order and m_fields read the task while it is whole,
// before the later ones move its title and times out.
MirroredTask::MirroredTask(TaskEntry task, qint64 rowId, SharedTaskTexts& texts)
    : order(TaskOrderKey::of(task))
    , rowId(rowId)
    , m_fields(sharedFieldsOf(task, texts))
    , m_title(std::move(task.title))
    , m_dueDate(timeOrNone(task.dueDate))
    , m_deadline(timeOrNone(task.deadline))
    , m_reminderAt(timeOrNone(task.reminderAt))
    , m_createdAt(std::move(task.createdAt))
    , m_updatedAt(std::move(task.updatedAt))
    , m_completedAt(timeOrNone(task.completedAt))
    , m_revision(task.revision)
{
    RareFields rare{std::move(task.note), std::move(task.location), task.endsAt, task.feeAmount,
                    timeOrNone(task.deletedAt)};
    // An engaged optional differs from an empty one, so a fee of 0 or a note of "" still gets a
    // block.
    if (rare != RareFields{})
        m_rare = std::make_unique<const RareFields>(std::move(rare));
}

TaskEntry MirroredTask::entry() const
{
    return wholeTaskOf(*this, id(), m_title);
}

// Label links are left out too, so rows differing only in those count as the same.
bool MirroredTask::sameTask(const MirroredTask& other) const
{
    const auto sameRare = [&] {
        // A block exists only where some rare field is set, so one on a single side already means
        // a difference.
        if (!m_rare || !other.m_rare)
            return !m_rare && !other.m_rare;
        return *m_rare == *other.m_rare;
    };
    // The shared texts are compared as texts: rows read into another table (a full
    // read) point at other copies of the same text and set.
    return order == other.order && m_title == other.m_title && m_dueDate == other.m_dueDate
        && m_deadline == other.m_deadline && m_reminderAt == other.m_reminderAt && m_createdAt == other.m_createdAt
        && m_updatedAt == other.m_updatedAt && m_completedAt == other.m_completedAt && isDeleted() == other.isDeleted()
        && recurrenceRule() == other.recurrenceRule() && projectId() == other.projectId()
        && sectionId() == other.sectionId() && userId() == other.userId() && assigneeUserId() == other.assigneeUserId()
        && feeCurrency() == other.feeCurrency() && m_revision == other.m_revision
        && updatedByUserId() == other.updatedByUserId() && isCompleted() == other.isCompleted()
        && isArchived() == other.isArchived() && sameRare();
}

} // namespace korvane
