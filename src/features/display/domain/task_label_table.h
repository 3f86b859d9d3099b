#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/task_label_names.h"

#include <QList>
#include <QString>

#include <span>
#include <vector>

namespace korvane {

// Each task's label names, read once from a TaskLabelNames value, as small numbers
// (one per exact name), found by the task id's text in one flat table. The ids'
// texts are copied end to end into one buffer and each slot holds its key's hash,
// so a lookup reads the task's id, one slot and, on a match, one stretch of that
// buffer; a pass over a list asks for those ahead of time, so the waits on memory
// overlap instead of following one another.
class TaskLabelTable
{
public:
    TaskLabelTable() = default;
    explicit TaskLabelTable(const TaskLabelNames& labelNames);

    // The label set of each task of `positions` in `tasks`, as a number for labelsOf;
    // 0 for a task without labels.
    std::vector<quint32> setsOf(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions) const;
    // The label numbers of one set, in the order of the task's names.
    std::span<const quint32> labelsOf(quint32 set) const
    {
        return {m_labels.data() + m_sets[set].first, m_sets[set].count};
    }
    // The exact name a label number stands for.
    const QString& labelName(quint32 label) const { return m_names[label]; }

private:
    struct Slot
    {
        quint64 hash = 0;
        quint32 keyOffset = 0;
        quint32 keyLength = 0;
        quint32 set = 0; // 0: free
    };
    struct Set
    {
        quint32 first;
        quint32 count;
    };

    void insert(const QString& taskId, quint64 hash, quint32 set);
    quint32 find(const QString& taskId, quint64 hash) const;
    const Slot& firstSlotOf(quint64 hash) const { return m_slots[hash & m_mask]; }

    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
    std::vector<char16_t> m_keys;
    std::vector<quint32> m_labels;
    std::vector<Set> m_sets{{0, 0}};
    std::vector<QString> m_names;
};

} // namespace korvane
