#include "features/tasks/presentation/task_list_model.h"

#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/presentation/task_row_delegate.h"

#include <QDateTime>
#include <QSet>

namespace korvane {

namespace {

// Past this many inserts and moves a reset is cheaper than row signals.
constexpr int kMaxRowOperations = 64;

} // namespace

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TaskListRow& row = m_rows.at(index.row());
    // A day header says its painted day, so a screen reader (and a drop) can name it.
    if (row.kind == TaskListRow::Kind::DayHeader && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return TaskRowDelegate::dayHeaderText(row.day, QDate::currentDate());
    switch (role) {
    case Qt::DisplayRole:
        return row.kind == TaskListRow::Kind::Task ? row.task.title : row.title;
    case Qt::AccessibleTextRole:
        if (row.kind == TaskListRow::Kind::Task) {
            TaskRowFacts facts{row.task, row.projectName, row.labelNames, row.checkDone, row.checkTotal,
                               row.assignee ? std::optional<QString>(row.assignee->displayName) : std::nullopt};
            return taskSpokenLabel(facts, QDateTime::currentDateTime());
        }
        if (row.kind == TaskListRow::Kind::AddTask)
            return QStringLiteral("Добавить задачу");
        return row.kind == TaskListRow::Kind::Subtask ? row.subtask().item.title : row.title;
    case TaskIdRole:
        return row.kind == TaskListRow::Kind::Task ? row.task.id : QString();
    case KindRole:
        return int(row.kind);
    default:
        return {};
    }
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TaskListRow::Kind kind = m_rows.at(index.row()).kind;
    if (kind == TaskListRow::Kind::Spacer)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (kind == TaskListRow::Kind::Task)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsSelectable;
    return flags;
}

int TaskListModel::indexOfKey(const QString& key) const
{
    return m_index.value(key, -1);
}

QStringList TaskListModel::taskIds() const
{
    QStringList ids;
    for (const TaskListRow& row : m_rows) {
        if (row.kind == TaskListRow::Kind::Task)
            ids << row.task.id;
    }
    return ids;
}

void TaskListModel::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), i);
}

void TaskListModel::setRows(QList<TaskListRow> incoming)
{
    // A key shows once: a task in two source lists keeps its first place.
    QList<TaskListRow> rows;
    QStringList keys;
    rows.reserve(incoming.size());
    keys.reserve(incoming.size());
    QSet<QString> wanted;
    wanted.reserve(incoming.size());
    for (TaskListRow& row : incoming) {
        QString key = row.key();
        if (!wanted.contains(key)) {
            wanted.insert(key);
            keys.push_back(std::move(key));
            rows.push_back(std::move(row));
        }
    }
    if (m_rows.isEmpty() || rows.isEmpty()) {
        if (m_rows.isEmpty() && rows.isEmpty())
            return;
        beginResetModel();
        m_rows = std::move(rows);
        m_keys = std::move(keys);
        rebuildIndex();
        endResetModel();
        return;
    }

    // Remove the rows that are gone, bottom up, a run at a time.
    for (int end = int(m_rows.size()) - 1; end >= 0;) {
        if (wanted.contains(m_keys.at(end))) {
            --end;
            continue;
        }
        int start = end;
        while (start > 0 && !wanted.contains(m_keys.at(start - 1)))
            --start;
        beginRemoveRows({}, start, end);
        m_rows.remove(start, end - start + 1);
        m_keys.remove(start, end - start + 1);
        endRemoveRows();
        end = start - 1;
    }

    int operations = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& key = keys.at(i);
        if (i < m_rows.size() && m_keys.at(i) == key) {
            if (!(m_rows.at(i) == rows.at(i))) {
                m_rows[i] = rows.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        if (++operations > kMaxRowOperations) {
            beginResetModel();
            m_rows = std::move(rows);
            m_keys = std::move(keys);
            rebuildIndex();
            endResetModel();
            return;
        }
        int from = -1;
        for (int j = i + 1; j < m_keys.size(); ++j) {
            if (m_keys.at(j) == key) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            m_keys.move(from, i);
            endMoveRows();
            if (!(m_rows.at(i) == rows.at(i))) {
                m_rows[i] = rows.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows.at(i));
            m_keys.insert(i, key);
            endInsertRows();
        }
    }
    if (operations > 0 || m_index.size() != m_keys.size())
        rebuildIndex();
}

} // namespace korvane
