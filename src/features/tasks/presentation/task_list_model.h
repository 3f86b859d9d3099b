#pragma once

#include "features/tasks/presentation/task_list_row.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace korvane {

// The rows of one task list view. A screen builds the full list of rows from its live
// providers and hands it to setRows(); the model works out the difference by row key
// and emits row-level inserts, removes, moves and dataChanged, so selection, hover and
// the scroll position survive and a write to one task repaints one row. It resets only
// when most rows changed.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        RowRole = Qt::UserRole + 1,
        TaskIdRole,
        KindRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRows(QList<TaskListRow> rows);
    const QList<TaskListRow>& rows() const { return m_rows; }
    const TaskListRow& rowAt(int row) const { return m_rows.at(row); }
    // -1 when the key is not shown.
    int indexOfKey(const QString& key) const;
    int indexOfTask(const QString& taskId) const { return indexOfKey(QStringLiteral("t:") + taskId); }
    // The ids of the task rows, in row order.
    QStringList taskIds() const;

private:
    void rebuildIndex();

    QList<TaskListRow> m_rows;
    QStringList m_keys; // m_rows' keys, kept in step with the rows
    QHash<QString, int> m_index;
};

} // namespace korvane
