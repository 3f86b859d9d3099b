#pragma once

#include "database/daos/shared_task_texts.h"
#include "database/daos/task_label_links.h"
#include "database/daos/task_order_key.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace korvane {

// A stored task as the task rows in memory keep it: its place in the open-task order
// (which holds its id, priority, due time and sort order), its repeated texts and state
// flags as one pointer to a set of them shared with the tasks that have the same ones,
// date-times without the optional's extra word, and the fields few tasks have (note, location, fee, end, deletion time) in
// a block only the tasks that have one of them carry. entry() gives the whole stored task,
// equal to the one a read of its row gives.
class MirroredTask
{
public:
    MirroredTask(TaskEntry task, qint64 rowId, SharedTaskTexts& texts);

    TaskOrderKey order;
    qint64 rowId = 0;

    TaskEntry entry() const;
    // The same task with the same fields (its rowid aside).
    bool sameTask(const MirroredTask& other) const;

    const QString& id() const { return order.id; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& note() const { return m_rare ? m_rare->note : *SharedTaskTexts::none(); }
    std::optional<QDateTime> dueDate() const { return optionalTime(m_dueDate); }
    std::optional<QDateTime> deadline() const { return optionalTime(m_deadline); }
    std::optional<QDateTime> reminderAt() const { return optionalTime(m_reminderAt); }
    const std::optional<QString>& recurrenceRule() const { return *m_fields->recurrenceRule; }
    const std::optional<QString>& projectId() const { return *m_fields->projectId; }
    const std::optional<QString>& sectionId() const { return *m_fields->sectionId; }
    qint64 priority() const { return order.priority; }
    bool isCompleted() const { return m_fields->isCompleted; }
    bool isArchived() const { return m_fields->isArchived; }
    qint64 sortOrder() const { return order.sortOrder; }
    const QDateTime& createdAt() const { return m_createdAt; }
    const QDateTime& updatedAt() const { return m_updatedAt; }
    std::optional<QDateTime> completedAt() const { return optionalTime(m_completedAt); }
    bool isDeleted() const { return m_fields->isDeleted; }
    std::optional<QDateTime> deletedAt() const { return m_rare ? optionalTime(m_rare->deletedAt) : std::nullopt; }
    const std::optional<QString>& userId() const { return *m_fields->userId; }
    const std::optional<QString>& assigneeUserId() const { return *m_fields->assigneeUserId; }
    const std::optional<QString>& location() const { return m_rare ? m_rare->location : *SharedTaskTexts::none(); }
    std::optional<QDateTime> endsAt() const { return m_rare ? m_rare->endsAt : std::nullopt; }
    std::optional<qint64> feeAmount() const { return m_rare ? m_rare->feeAmount : std::nullopt; }
    const std::optional<QString>& feeCurrency() const { return *m_fields->feeCurrency; }
    qint64 revision() const { return m_revision; }
    const std::optional<QString>& updatedByUserId() const { return *m_fields->updatedByUserId; }
    // The task's label links, one set shared by the tasks with the same ones; null
    // without a link. The rows keep it (a stored task has no labels of its own): a row
    // read again has none until they give it its set.
    const TaskLabelLinks* labels() const { return m_labels; }
    void setLabels(const TaskLabelLinks* labels) { m_labels = labels; }

private:
    // What few tasks have: kept only by the tasks that have one of them.
    struct RareFields
    {
        std::optional<QString> note;
        std::optional<QString> location;
        std::optional<QDateTime> endsAt;
        std::optional<qint64> feeAmount;
        QDateTime deletedAt;
        bool operator==(const RareFields&) const = default;
    };

    // A stored date-time is always valid: an invalid one stands for none.
    static std::optional<QDateTime> optionalTime(const QDateTime& time)
    {
        return time.isValid() ? std::optional(time) : std::nullopt;
    }

    // The repeated texts and the flags the visibility test reads, as one set shared with
    // the tasks that have the same ones; right after the order key and the rowid, so that
    // a pass over the rows finds it on the lines it asked for. The deletion time itself
    // is rare: a flag there tells the test without reading it.
    const SharedTaskFieldSet* m_fields = SharedTaskTexts::noTexts();
    // Read by the boards' first cards by the row in hand, where a look-up by the id's
    // text cost most of their pick; beside the flags, so that a board filtered by a
    // label finds it on the line the visibility test asked for.
    const TaskLabelLinks* m_labels = nullptr;
    QString m_title;
    QDateTime m_dueDate;
    QDateTime m_deadline;
    QDateTime m_reminderAt;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    QDateTime m_completedAt;
    qint64 m_revision = 0;
    std::unique_ptr<const RareFields> m_rare;
};

// 168 bytes: every member counts.
static_assert(sizeof(void*) != 8 || sizeof(MirroredTask) <= 168);

// The open-task order of rows in memory, which every ordered list of them keeps.
inline bool rowComesBefore(const MirroredTask* a, const MirroredTask* b)
{
    return a->order < b->order;
}

namespace task_visibility {

// The row in memory under the same tests as a stored task (task_visibility.h).
inline bool isVisible(const MirroredTask& row)
{
    return !row.isDeleted() && !row.isArchived();
}

inline bool isVisibleOpen(const MirroredTask& row)
{
    return !row.isCompleted() && isVisible(row);
}

} // namespace task_visibility

} // namespace korvane
