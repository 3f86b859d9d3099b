#include "features/tasks/presentation/task_list_model.h"

#include "features/tasks/domain/task_card_chips.h"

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
        return row.kind == TaskListRow::Kind::Subtask ? row.subtask.item.title : row.title;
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
    m_index.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_index.insert(m_rows.at(i).key(), i);
}

void TaskListModel::setRows(QList<TaskListRow> incoming)
{
    // A key shows once: a task in two source lists keeps its first place.
    QList<TaskListRow> rows;
    rows.reserve(incoming.size());
    QSet<QString> wanted;
    wanted.reserve(incoming.size());
    for (TaskListRow& row : incoming) {
        if (!wanted.contains(row.key())) {
            wanted.insert(row.key());
            rows.push_back(std::move(row));
        }
    }
    if (m_rows.isEmpty() || rows.isEmpty()) {
        if (m_rows.isEmpty() && rows.isEmpty())
            return;
        beginResetModel();
        m_rows = std::move(rows);
        rebuildIndex();
        endResetModel();
        return;
    }

    // Remove the rows that are gone, bottom up, a run at a time.
    for (int end = int(m_rows.size()) - 1; end >= 0;) {
        if (wanted.contains(m_rows.at(end).key())) {
            --end;
            continue;
        }
        int start = end;
        while (start > 0 && !wanted.contains(m_rows.at(start - 1).key()))
            --start;
        beginRemoveRows({}, start, end);
        m_rows.remove(start, end - start + 1);
        endRemoveRows();
        end = start - 1;
    }

    int operations = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows.at(i).key();
        if (i < m_rows.size() && m_rows.at(i).key() == key) {
            if (!(m_rows.at(i) == rows.at(i))) {
                m_rows[i] = rows.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        if (++operations > kMaxRowOperations) {
            beginResetModel();
            m_rows = std::move(rows);
            rebuildIndex();
            endResetModel();
            return;
        }
        int from = -1;
        for (int j = i + 1; j < m_rows.size(); ++j) {
            if (m_rows.at(j).key() == key) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
            if (!(m_rows.at(i) == rows.at(i))) {
                m_rows[i] = rows.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows.at(i));
            endInsertRows();
        }
    }
    rebuildIndex();
}

} // namespace korvane
