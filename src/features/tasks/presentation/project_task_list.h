#pragma once

#include "database/tables/tasks_table.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace korvane {

// One row of a project's task list: a group's header or a task.
struct ProjectListRow
{
    enum class Kind { Header, Task };

    Kind kind = Kind::Task;
    QString key; // stable across refreshes: "h:" + group id, or the task id
    std::optional<QString> sectionId; // the group's section (none: without a section)
    QString title; // header title
    int count = 0; // header: tasks in the group
    bool collapsed = false;
    bool hasMenu = false;
    bool draggable = false; // header: the section can be moved
    bool interactive = true; // header: collapse control shown
    TaskEntry task;

    bool operator==(const ProjectListRow&) const = default;
    // Whether a refresh need not repaint the row: every stored change stamps the
    // task's update time or revision, so those stand in for comparing each field.
    bool looksSame(const ProjectListRow& other) const;

    static ProjectListRow header(const QString& groupId, const std::optional<QString>& sectionId, const QString& title);
    static ProjectListRow taskRow(const TaskEntry& task, const std::optional<QString>& groupSectionId);
};

// The rows behind the list. A refresh that keeps the same rows in the same order
// changes only the rows that differ; one insertion or removal moves only that row.
class ProjectTaskListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { RowRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setRows(QList<ProjectListRow> rows);
    const QList<ProjectListRow>& rows() const { return m_rows; }
    const ProjectListRow& rowAt(int row) const { return m_rows.at(row); }
    int resetCount() const { return m_resets; }

private:
    void adoptRows(QList<ProjectListRow> rows);
    QList<ProjectListRow> m_rows;
    int m_resets = 0;
};

class ProjectTaskDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 44;
    static constexpr int kTaskHeight = 44;
    static constexpr int kHandleWidth = 28;
    static constexpr int kChevronWidth = 32;
    static constexpr int kMenuWidth = 32;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The parts of a header row, for hit tests.
    static QRect handleRect(const QRect& row, const ProjectListRow& header);
    static QRect chevronRect(const QRect& row, const ProjectListRow& header);
    static QRect menuRect(const QRect& row);
    static QRect checkRect(const QRect& row);
    // What the control under `pos` of a header row says as tooltip and to screen
    // readers: the collapse button, the drag handle or the actions button; empty elsewhere.
    static QString headerHint(const QRect& row, const ProjectListRow& header, const QPoint& pos);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The row a drop is highlighted on, or -1.
    void setDropRow(int row) { m_dropRow = row; }

private:
    void paintHeader(QPainter& painter, const QRect& rect, const ProjectListRow& row, bool dropTarget) const;
    void paintTask(QPainter& painter, const QRect& rect, const ProjectListRow& row, bool hovered) const;

    int m_dropRow = -1;
};

// A virtualised list of a project's groups and tasks: collapse, section actions,
// section reorder by drag, and tasks dropped on a group's header.
class ProjectTaskList : public QListView
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void(const ProjectListRow& header)> toggleCollapsed;
        std::function<void(const ProjectListRow& header, const QPoint& globalAt)> openSectionMenu;
        // The visible sections' ids in their new order.
        std::function<void(const QStringList& sectionIds)> reorderSections;
        // Whether a task may be dropped on a header, and the drop itself.
        std::function<bool(const QString& taskId, const ProjectListRow& header)> acceptsTask;
        std::function<void(const QString& taskId, const ProjectListRow& header)> dropTask;
        std::function<void(const TaskEntry& task, bool done)> setCompleted;
        std::function<void(const TaskEntry& task)> openTask;
    };

    explicit ProjectTaskList(QWidget* parent = nullptr);

    ProjectTaskListModel* listModel() const { return m_model; }
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    void setRows(QList<ProjectListRow> rows) { m_model->setRows(std::move(rows)); }
    // The order the headers' sections take when the section at `from` is dropped
    // before the header at `to` (the count of sections: after the last).
    static QStringList reorderedSectionIds(const QStringList& ids, int from, int to);
    QStringList draggableSectionIds() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // Drops a section (by id) before the header at `row`; the drag's own end.
    void dropSection(const QString& sectionId, int row);
    // Drops a task on the header at `row` when the handlers accept it.
    bool dropTaskOn(const QString& taskId, int row);

private:
    int headerRowAt(const QPoint& position) const;
    void setDropRow(int row);

    ProjectTaskListModel* m_model;
    ProjectTaskDelegate* m_delegate;
    Handlers m_handlers;
    QPoint m_pressAt;
    int m_pressRow = -1;
    bool m_pressOnHandle = false;
};

} // namespace korvane

// Inserting a row near the top of thousands is a memmove: every member is a pointer to
// shared data or a plain value.
Q_DECLARE_TYPEINFO(korvane::ProjectListRow, Q_RELOCATABLE_TYPE);
