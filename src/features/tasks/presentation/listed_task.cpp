#include "features/tasks/presentation/listed_task.h"

#include "database/daos/whole_task_of.h"

#include <QHashFunctions>

#include <array>
#include <mutex>

namespace korvane {

namespace {

bool hasTheseTexts(const SharedTaskFieldSet& set, const TaskEntry& task)
{
    return *set.projectId == task.projectId && *set.sectionId == task.sectionId && *set.userId == task.userId
        && *set.assigneeUserId == task.assigneeUserId && *set.updatedByUserId == task.updatedByUserId
        && *set.recurrenceRule == task.recurrenceRule && *set.feeCurrency == task.feeCurrency;
}

// Where a task's texts are kept: tasks read from the rows in memory share their copies,
// so the same texts are mostly the same places.
size_t placesOf(const TaskEntry& task)
{
    const auto place = [](const std::optional<QString>& text) { return text ? quintptr(text->constData()) : 0; };
    return qHashMulti(0, place(task.projectId), place(task.sectionId), place(task.userId), place(task.assigneeUserId),
                      place(task.updatedByUserId), place(task.recurrenceRule), place(task.feeCurrency));
}

// The one copy of each repeated text and set the rows of every list share. Rows are
// made on more than one thread (a list's first read, the tests' workers).
const SharedTaskFieldSet* sharedFieldsOf(const TaskEntry& task)
{
    // A list mixes a few sets (its projects' and sections'): the set last found for the
    // same places is compared first, without the lock or hashing the texts.
    constexpr size_t kRecentSets = 64;
    thread_local std::array<const SharedTaskFieldSet*, kRecentSets> recent = [] {
        std::array<const SharedTaskFieldSet*, kRecentSets> none;
        none.fill(SharedTaskTexts::noTexts());
        return none;
    }();
    const SharedTaskFieldSet*& slot = recent[placesOf(task) % kRecentSets];
    if (hasTheseTexts(*slot, task))
        return slot;
    static std::mutex lock;
    static SharedTaskTexts texts;
    const std::lock_guard<std::mutex> held(lock);
    slot = texts.share(texts.textsOf(task));
    return slot;
}

} // namespace

ListedTask::ListedTask(const TaskEntry& task)
    : id(task.id)
    , title(task.title)
    , m_fields(sharedFieldsOf(task))
    , m_dueDate(task.dueDate.value_or(QDateTime()))
    , m_deadline(task.deadline.value_or(QDateTime()))
    , m_reminderAt(task.reminderAt.value_or(QDateTime()))
    , m_createdAt(task.createdAt)
    , m_updatedAt(task.updatedAt)
    , m_completedAt(task.completedAt.value_or(QDateTime()))
    , m_priority(task.priority)
    , m_sortOrder(task.sortOrder)
    , m_revision(task.revision)
{
    if (task.note || task.location || task.endsAt || task.feeAmount || task.deletedAt)
        m_rare = std::make_shared<const RareFields>(RareFields{task.note, task.location, task.endsAt, task.feeAmount, task.deletedAt});
    m_flags = (task.isCompleted ? Completed : 0) | (task.isArchived ? Archived : 0) | (task.dueDate ? HasDueDate : 0)
        | (task.deadline ? HasDeadline : 0) | (task.reminderAt ? HasReminder : 0) | (task.completedAt ? HasCompletedAt : 0);
}

TaskEntry ListedTask::entry() const
{
    return wholeTaskOf(*this, id, title);
}

TaskOrderKey ListedTask::orderKey() const
{
    return {m_priority, (m_flags & HasDueDate) ? m_dueDate.toMSecsSinceEpoch() : TaskOrderKey::kNoDue, m_sortOrder,
            -m_createdAt.toMSecsSinceEpoch(), id};
}

bool ListedTask::operator==(const ListedTask& other) const
{
    // The sets are shared copies: the same texts are the same set.
    return id == other.id && title == other.title && m_fields == other.m_fields && m_flags == other.m_flags
        && m_priority == other.m_priority && m_sortOrder == other.m_sortOrder && m_revision == other.m_revision
        && dueDate() == other.dueDate() && deadline() == other.deadline() && reminderAt() == other.reminderAt()
        && completedAt() == other.completedAt() && m_createdAt == other.m_createdAt && m_updatedAt == other.m_updatedAt
        && (m_rare == other.m_rare || (m_rare && other.m_rare && *m_rare == *other.m_rare));
}

} // namespace korvane
