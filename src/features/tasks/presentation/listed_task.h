#pragma once

#include "database/daos/shared_task_texts.h"
#include "database/daos/task_order_key.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

// A stored task as a row of a task list keeps it: its id and title as they are, its
// repeated texts (project, section and user ids, currency, rule) as one pointer to a set
// of them shared by every task with the same ones, date-times without the optional's
// extra word, and the fields few tasks have (note, location, fee, end, deletion) in a
// block only the tasks with one of them carry. A long list (Today's overdue tasks) then
// holds a third of a whole task per row. entry() gives back the whole task it was made
// from, field for field.
class ListedTask
{
public:
    ListedTask() = default;
    ListedTask(const TaskEntry& task);

    QString id;
    QString title;

    TaskEntry entry() const;
    // The same as TaskOrderKey::of(entry()), without making the whole task.
    TaskOrderKey orderKey() const;

    const std::optional<QString>& note() const { return m_rare ? m_rare->note : *SharedTaskTexts::none(); }
    std::optional<QDateTime> dueDate() const { return optionalTime(m_dueDate, HasDueDate); }
    std::optional<QDateTime> deadline() const { return optionalTime(m_deadline, HasDeadline); }
    std::optional<QDateTime> reminderAt() const { return optionalTime(m_reminderAt, HasReminder); }
    const std::optional<QString>& recurrenceRule() const { return *m_fields->recurrenceRule; }
    const std::optional<QString>& projectId() const { return *m_fields->projectId; }
    const std::optional<QString>& sectionId() const { return *m_fields->sectionId; }
    qint64 priority() const { return m_priority; }
    bool isCompleted() const { return m_flags & Completed; }
    bool isArchived() const { return m_flags & Archived; }
    qint64 sortOrder() const { return m_sortOrder; }
    const QDateTime& createdAt() const { return m_createdAt; }
    const QDateTime& updatedAt() const { return m_updatedAt; }
    std::optional<QDateTime> completedAt() const { return optionalTime(m_completedAt, HasCompletedAt); }
    std::optional<QDateTime> deletedAt() const { return m_rare ? m_rare->deletedAt : std::nullopt; }
    const std::optional<QString>& userId() const { return *m_fields->userId; }
    const std::optional<QString>& assigneeUserId() const { return *m_fields->assigneeUserId; }
    const std::optional<QString>& location() const { return m_rare ? m_rare->location : *SharedTaskTexts::none(); }
    std::optional<QDateTime> endsAt() const { return m_rare ? m_rare->endsAt : std::nullopt; }
    std::optional<qint64> feeAmount() const { return m_rare ? m_rare->feeAmount : std::nullopt; }
    const std::optional<QString>& feeCurrency() const { return *m_fields->feeCurrency; }
    qint64 revision() const { return m_revision; }
    const std::optional<QString>& updatedByUserId() const { return *m_fields->updatedByUserId; }

    // Equal when the whole tasks are equal.
    bool operator==(const ListedTask& other) const;

private:
    struct RareFields
    {
        std::optional<QString> note;
        std::optional<QString> location;
        std::optional<QDateTime> endsAt;
        std::optional<qint64> feeAmount;
        std::optional<QDateTime> deletedAt;
        bool operator==(const RareFields&) const = default;
    };

    // The state flags, and which optional date-times the task has (a flag rather than
    // an invalid time, so that a task reads back exactly as it was given).
    enum Flag : quint8
    {
        Completed = 1,
        Archived = 2,
        HasDueDate = 4,
        HasDeadline = 8,
        HasReminder = 16,
        HasCompletedAt = 32,
    };

    std::optional<QDateTime> optionalTime(const QDateTime& time, Flag has) const
    {
        return (m_flags & has) ? std::optional(time) : std::nullopt;
    }

    // One set per combination of texts, kept for the app's life (an account has few).
    const SharedTaskFieldSet* m_fields = SharedTaskTexts::noTexts();
    QDateTime m_dueDate;
    QDateTime m_deadline;
    QDateTime m_reminderAt;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    QDateTime m_completedAt;
    qint64 m_priority = 0;
    qint64 m_sortOrder = 0;
    qint64 m_revision = 0;
    // Shared by the copies of a row; never changed once made.
    std::shared_ptr<const RareFields> m_rare;
    quint8 m_flags = 0;
};

// Every row of a list carries one: every member counts.
static_assert(sizeof(void*) != 8 || sizeof(ListedTask) <= 152);

} // namespace korvane

Q_DECLARE_TYPEINFO(korvane::ListedTask, Q_RELOCATABLE_TYPE);
