#pragma once

#include "database/daos/task_list_change.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_list_row_key.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace korvane {

// The rows of one task list view. A screen builds the full list of rows from its live
// providers and hands it to setRows(); the model applies only what changed and emits
// row-level inserts, removes, moves and dataChanged, so selection, hover and the
// scroll position survive and a write to one task repaints one row. It resets only
// when most rows changed.
//
// The rows that keep their place at the top and the bottom are matched by position
// (their data is usually shared with the previous rows, so comparing them costs a
// pointer check each); only the stretch between them is matched by key.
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
    // Where the rows are the tasks of one live list in its order (below
    // `firstTaskRow` rows of other kinds): makes each row change of the list's last
    // `changed` as that one row's insert, move, change or removal, at the cost of that
    // row. False, with nothing changed, when the change is not row by row or does not
    // fit the rows shown; the caller then hands over all rows.
    bool applyTaskChange(const TaskListChange& change, int firstTaskRow,
                         const std::function<TaskListRow(const TaskEntry&)>& rowFor);
    // One row given anew (announced when it differs) or taken out, where the caller
    // knows the rest keep their places.
    void replaceRow(int row, const TaskListRow& next) { updateRow(row, next); }
    void removeRowAt(int row);
    void insertRowAt(int row, const TaskListRow& next);
    void appendRows(QList<TaskListRow> more);
    // Room for `count` rows in all, made once for a list added a stretch at a time:
    // growing it stretch by stretch moves every row made so far.
    void reserveRows(qsizetype count) { m_rows.reserve(count); }
    const QList<TaskListRow>& rows() const { return m_rows; }
    const TaskListRow& rowAt(int row) const { return m_rows.at(row); }
    // -1 when the key (as TaskListRow::key() spells it) is not shown.
    int indexOfKey(const QString& key) const;
    int indexOfTask(const QString& taskId) const;
    // The header row of that key (TaskListRow::headerKey, or its title without one), -1
    // when it is not shown; looked up as a task is.
    int indexOfHeader(const QString& headerKey) const;
    // The ids of the task rows, in row order.
    QStringList taskIds() const;

private:
    void resetTo(QList<TaskListRow> rows);
    void adoptChangedRows(QList<TaskListRow> rows);
    // The rows shown are the first of `rows` by key: the rest are inserted below them
    // in one step (a long list filling in). False, with nothing changed, when a key
    // repeats.
    bool appendBelow(QList<TaskListRow>& rows);
    void applyMiddle(const QList<TaskListRow>& rows, qsizetype prefix, qsizetype suffix);
    bool resetIfTooManyMoves(const QList<TaskListRowKey>& keys, const QList<TaskListRowKey>& wanted,
                             const QList<TaskListRow>& rows);
    void updateRow(qsizetype row, const TaskListRow& next);
    void emitChangedRuns(const QList<qsizetype>& rows);
    // Where the key is shown, -1 when it is not.
    qsizetype positionOf(const TaskListRowKey& key, bool fewLookups) const;
    void structureChanged();
    // One row left `from` and/or came to `to` (its place after leaving): the key index,
    // if built, is kept in step.
    void oneRowMoved(std::optional<qsizetype> from, std::optional<qsizetype> to, const TaskListRowKey& key);
    bool fitsTaskChange(const TaskListChange& change, int firstTaskRow) const;
    void applyTaskRowChange(const TaskListRowChange& change, int firstTaskRow,
                            const std::function<TaskListRow(const TaskEntry&)>& rowFor);

    QList<TaskListRow> m_rows;
    // Built when first asked for after the rows' order changed.
    mutable std::optional<QHash<TaskListRowKey, int>> m_index;
    mutable std::optional<QStringList> m_taskIds;
};

} // namespace korvane
