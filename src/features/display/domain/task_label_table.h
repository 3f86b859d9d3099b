#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/task_label_names.h"
#include "features/display/domain/text_table.h"

#include <QList>
#include <QString>

#include <span>
#include <vector>

namespace korvane {

// Each task's label names, read once from a TaskLabelNames value, as small numbers
// (one per exact name), found by the task id's text in a TextTable.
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
    // The exact name a label number stands for; the labels are numbered from 0.
    const QString& labelName(quint32 label) const { return m_names[label]; }
    quint32 labelCount() const { return quint32(m_names.size()); }

private:
    struct Set
    {
        quint32 first;
        quint32 count;
    };

    TextTable m_setOfTask;
    std::vector<quint32> m_labels;
    std::vector<Set> m_sets{{0, 0}};
    std::vector<QString> m_names;
};

} // namespace korvane
