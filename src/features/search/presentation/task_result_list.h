#pragma once

#include "database/tables/tasks_table.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>

#include <functional>

namespace korvane {

class TaskKeyboardFocus;

// The tasks of a search or filter result, by id.
class TaskResultModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        EntryRole = Qt::UserRole + 1,
        ProjectNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The same tasks in the same order change row by row; anything else resets.
    void setTasks(const QList<TaskEntry>& tasks);
    void setProjectNames(QHash<QString, QString> names);
    const QList<TaskEntry>& tasks() const { return m_tasks; }

private:
    QList<TaskEntry> m_tasks;
    QHash<QString, QString> m_projectNames;
};

// A list of result rows that grows with its rows (its page scrolls) and opens a task
// on a click.
class TaskResultList : public QListView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 48;

    explicit TaskResultList(QWidget* parent = nullptr);

    TaskResultModel& resultModel() const { return *m_model; }
    // The listed tasks become the ones the arrow shortcuts walk.
    void setKeyboardFocus(TaskKeyboardFocus* focus) { m_focus = focus; }
    void setTasks(const QList<TaskEntry>& tasks);
    QSize sizeHint() const override;

Q_SIGNALS:
    void taskOpened(const QString& taskId);

private:
    void fitHeight();

    TaskResultModel* m_model;
    TaskKeyboardFocus* m_focus = nullptr;
};

} // namespace korvane
