#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/task_label_names.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

namespace korvane {

// The options' due-date, priority and label filters as one test of a task. A label
// filter spelled exactly as one of the labels keeps to that label, so "дом" and "Дом"
// filter apart as the display panel shows them; otherwise it matches ignoring case.
class DisplayFilterTest
{
public:
    DisplayFilterTest(const DisplayOptions& options, const TaskLabelNames& labelNames, const QDate& today);
    bool operator()(const TaskEntry& task) const;
    // The same test of a task given by the fields it reads.
    bool passes(const std::optional<QDateTime>& dueDate, qint64 priority, const QString& taskId) const;
    // The same test in parts, for a caller that finds each task's labels its own way
    // and judges each label once: the due date and priority; whether the label names
    // are read at all; and if so, whether the test wants tasks without labels, or a
    // task with a label of this name.
    bool passesDueAndPriority(const std::optional<QDateTime>& dueDate, qint64 priority) const;
    bool readsLabels() const;
    bool wantsNoLabel() const;
    bool wantsLabel(const QString& name) const;
    // The label part of the test, given the task's names (null for none).
    bool passesLabels(const QStringList* names) const;

private:
    const DisplayOptions& m_options;
    const TaskLabelNames& m_labelNames;
    QDate m_today;
    bool m_active = false;
    std::optional<QString> m_labelCondition;
    bool m_exactLabel = false;
};

// The tasks that pass the options' due-date, priority and label filters, in their
// order. `today` is the local date the due-date filter refers to.
QList<TaskEntry> applyDisplayFilters(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                     const TaskLabelNames& labelNames, const QDate& today = QDate::currentDate());

} // namespace korvane
