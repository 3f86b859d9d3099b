/*
 * Brings the shown rows in line with new ones through signals narrow enough for views to keep
 * their state. A full new list is split into a matching top, a matching bottom and a stretch
 * between them that is reconciled by key, with a reset when that would take too many steps. Row
 * changes reported by a live list skip this comparison and are replayed one by one, after a check
 * that they all fit. The key index and the task ids are cached beside the rows, so a change of
 * order has to drop or shift them.
 */
#include "features/tasks/presentation/task_list_model.h"

#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_row_delegate.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

// Past this many inserts and moves a reset is cheaper than row signals.
constexpr int kMaxRowOperations = 64;
// Up to this many keys are looked up by walking the rows rather than by building the
// index of all of them.
constexpr qsizetype kMaxWalkedLookups = 4;

} // namespace

int TaskListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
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
            TaskRowFacts facts{row.task.entry(), row.projectName, row.labelNames, row.checkDone, row.checkTotal,
                               row.assignee ? std::optional<QString>(row.assignee->displayName) : std::nullopt,
                               row.showsProject};
            return taskSpokenLabel(facts, QDateTime::currentDateTime());
        }
        if (row.kind == TaskListRow::Kind::AddTask)
            return QStringLiteral("Добавить задачу");
        return row.kind == TaskListRow::Kind::Subtask ? row.subtask().item.title : row.title;
    // The round checkbox is painted, not a widget: the row carries its state and its
    // spoken label.
    case Qt::CheckStateRole:
        if (row.kind == TaskListRow::Kind::Task)
            return row.task.isCompleted() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleDescriptionRole:
        if (row.kind == TaskListRow::Kind::Task)
            return RoundCheckBox::spokenLabel(row.task.isCompleted());
        // A header says what its collapse control does: a section's chevron, or the
        // arrow of the overdue block.
        if (row.kind == TaskListRow::Kind::Header && row.section())
            return TaskListSections::collapseHint(row);
        if (row.kind == TaskListRow::Kind::Header && row.expanded())
            return TaskRowDelegate::expandHint(row);
        return {};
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
    // Headers, add rows and the like are enabled but not selectable; only tasks can be dragged,
    // selected or checked.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (kind == TaskListRow::Kind::Task)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return flags;
}

int TaskListModel::indexOfKey(const QString& key) const
{
    // Walks the rows and makes each one's key until one matches, because the cached index is not
    // keyed by this string.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).key() == key)
            return int(i);
    }
    return -1;
}

int TaskListModel::indexOfTask(const QString& taskId) const
{
    // Asks for the index to be built if there is none, so after one pass over the rows further
    // lookups are hash lookups.
    return int(positionOf(TaskListRowKey{TaskListRow::Kind::Task, taskId, 0}, false));
}

int TaskListModel::indexOfHeader(const QString& headerKey) const
{
    return int(positionOf(TaskListRowKey{TaskListRow::Kind::Header, headerKey, 0}, false));
}

QStringList TaskListModel::taskIds() const
{
    // An optional tells "not collected yet" from "no tasks", so a list without tasks is cached as
    // well.
    if (!m_taskIds) {
        QStringList ids;
        ids.reserve(m_rows.size());
        for (const TaskListRow& row : m_rows) {
            if (row.kind == TaskListRow::Kind::Task)
                ids << row.task.id;
        }
        m_taskIds = std::move(ids);
    }
    return *m_taskIds;
}

qsizetype TaskListModel::positionOf(const TaskListRowKey& key, bool fewLookups) const
{
    // An index that already exists is used even for a few keys; the walk only avoids building one.
    if (fewLookups && !m_index) {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (key.matches(m_rows.at(i)))
                return i;
        }
        return -1;
    }
    if (!m_index) {
        QHash<TaskListRowKey, int> index;
        index.reserve(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            index.insert(TaskListRowKey::of(m_rows.at(i)), int(i));
        m_index = std::move(index);
    }
    return m_index->value(key, -1);
}

void TaskListModel::structureChanged()
{
    // Needed when rows come, go or change places. New content under the same keys leaves both
    // caches right, since they hold only keys, places and ids.
    m_index.reset();
    m_taskIds.reset();
}

void TaskListModel::resetTo(QList<TaskListRow> incoming)
{
    // A key shows once: a task in two source lists keeps its first place.
    QHash<TaskListRowKey, int> index;
    index.reserve(incoming.size());
    QList<TaskListRow> kept;
    bool duplicates = false;
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        const TaskListRow& row = std::as_const(incoming).at(i);
        // One lookup per row: a key already there leaves the table's size as it was.
        const qsizetype before = index.size();
        int& place = index[TaskListRowKey::of(row)];
        if (index.size() == before) {
            if (!duplicates) {
                duplicates = true;
                // Copying starts at the first repeat. For keys A B A C, kept takes A B when i is
                // 2, the second A is skipped, and C is appended at place 2. Without repeats the
                // incoming list is moved in whole.
                kept = std::as_const(incoming).first(i);
            }
            continue;
        }
        place = int(duplicates ? kept.size() : i);
        if (duplicates)
            kept << row;
    }
    beginResetModel();
    m_rows = duplicates ? std::move(kept) : std::move(incoming);
    // The table used to find repeats already maps each key to its final place, so it becomes the
    // index and need not be built again.
    m_index = std::move(index);
    m_taskIds.reset();
    endResetModel();
}

void TaskListModel::setRows(QList<TaskListRow> incoming)
{
    // With either side empty no row can be carried over, so a reset loses nothing; two empty lists
    // send no signal.
    if (m_rows.isEmpty() || incoming.isEmpty()) {
        if (m_rows.isEmpty() && incoming.isEmpty())
            return;
        resetTo(std::move(incoming));
        return;
    }
    const QList<TaskListRow>& next = std::as_const(incoming);
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = next.size();
    const qsizetype common = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < common && TaskListRowKey::same(m_rows.at(prefix), next.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    // Stopping at common - prefix keeps a row from being counted at both ends. For old A B and new
    // A A B the prefix is 1 and the suffix stops at 1, though the old A would match again.
    while (suffix < common - prefix
           && TaskListRowKey::same(m_rows.at(oldCount - 1 - suffix), next.at(newCount - 1 - suffix)))
        ++suffix;
    if (prefix == oldCount && oldCount == newCount) {
        adoptChangedRows(std::move(incoming));
        return;
    }
    // A refusal leaves incoming untouched, which matters because next refers to it and is used
    // below.
    if (prefix == oldCount && appendBelow(incoming))
        return;
    applyMiddle(next, prefix, suffix);
}

bool TaskListModel::appendBelow(QList<TaskListRow>& incoming)
{
    // A key shows once: rows that repeat one take the way that drops the repeats.
    QSet<TaskListRowKey> keys;
    keys.reserve(incoming.size());
    for (const TaskListRow& row : std::as_const(incoming))
        keys.insert(TaskListRowKey::of(row));
    if (keys.size() != incoming.size())
        return false;
    // Differences have to be found before the move below replaces the old rows, but are announced
    // only after the insert has been completed.
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!(std::as_const(incoming).at(i) == m_rows.at(i)))
            changed << i;
    }
    // Both ends are inclusive: with 10 rows shown and 25 incoming, rows 10 to 24 are inserted.
    beginInsertRows({}, int(m_rows.size()), int(incoming.size()) - 1);
    m_rows = std::move(incoming);
    structureChanged();
    endInsertRows();
    emitChangedRuns(changed);
    return true;
}

void TaskListModel::adoptChangedRows(QList<TaskListRow> incoming)
{
    // Same keys in the same order: the new list is taken whole (no row is copied) and
    // only the rows whose content differs are announced.
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!(std::as_const(incoming).at(i) == m_rows.at(i)))
            changed << i;
    }
    if (changed.isEmpty())
        return;
    // The caches stay as they are, since neither the keys nor their order changed.
    m_rows = std::move(incoming);
    emitChangedRuns(changed);
}

void TaskListModel::emitChangedRuns(const QList<qsizetype>& rows)
{
    // Expects ascending row numbers and joins neighbours into one signal: 2 3 4 7 gives one for 2
    // to 4 and one for 7.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        Q_EMIT dataChanged(index(int(rows.at(i))), index(int(rows.at(last))));
        i = last + 1;
    }
}

void TaskListModel::updateRow(qsizetype row, const TaskListRow& next)
{
    // The caches are not touched here, so the new row must have the same key as the one it
    // replaces. An equal row sends no signal.
    if (m_rows.at(row) == next)
        return;
    m_rows[row] = next;
    Q_EMIT dataChanged(index(int(row)), index(int(row)));
}

void TaskListModel::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    // Taken while the row still exists, because the index entry is dropped by key after the
    // removal.
    const TaskListRowKey key = TaskListRowKey::of(m_rows.at(row));
    m_rows.removeAt(row);
    oneRowMoved(row, std::nullopt, key);
    endRemoveRows();
}

void TaskListModel::insertRowAt(int row, const TaskListRow& next)
{
    beginInsertRows({}, row, row);
    m_rows.insert(row, next);
    oneRowMoved(std::nullopt, row, TaskListRowKey::of(next));
    endInsertRows();
}

void TaskListModel::appendRows(QList<TaskListRow> more)
{
    // An empty run has no valid first and last row to announce, so it ends here.
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows.append(std::move(more));
    // Dropped rather than extended; the next lookup that needs the index builds it with the added
    // rows.
    structureChanged();
    endInsertRows();
}

void TaskListModel::oneRowMoved(std::optional<qsizetype> from, std::optional<qsizetype> to, const TaskListRowKey& key)
{
    // The ids are simply collected again on demand, while a built key index is worth correcting in
    // place.
    m_taskIds.reset();
    if (!m_index)
        return;
    // Shifting the places is a pass of integers; building the index again would make
    // and hash every row's key.
    for (auto entry = m_index->begin(); entry != m_index->end(); ++entry) {
        // Moving B from 1 to 3 in A B C D: C goes from 2 to 1 and D from 3 to 2, which leaves 3
        // free for B. The order matters, because the second test expects places as they are after
        // the row has left.
        int& at = entry.value();
        if (from && at > *from)
            --at;
        if (to && at >= *to)
            ++at;
    }
    // Overwrites the place of a moved key, which the pass above does not set right, or adds a new
    // key.
    if (to)
        m_index->insert(key, int(*to));
    else
        m_index->remove(key);
}

bool TaskListModel::resetIfTooManyMoves(const QList<TaskListRowKey>& kept, const QList<TaskListRowKey>& wanted,
                                        const QList<TaskListRow>& rows)
{
    // Counts the inserts and moves the walk below would make, on the keys alone.
    QList<TaskListRowKey> keys = kept;
    int operations = 0;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i < keys.size() && keys.at(i) == wanted.at(i))
            continue;
        if (++operations > kMaxRowOperations) {
            resetTo(rows);
            return true;
        }
        // Places up to i are settled or known not to match, so the search starts after them.
        const qsizetype from = keys.indexOf(wanted.at(i), i + 1);
        if (from >= 0)
            keys.move(from, i);
        else
            keys.insert(i, wanted.at(i));
    }
    return false;
}

void TaskListModel::applyMiddle(const QList<TaskListRow>& next, qsizetype prefix, qsizetype suffix)
{
    // The stretch to reconcile runs from prefix up to, but not including, oldEnd in the shown rows
    // and newEnd in the new ones.
    const qsizetype oldEnd = m_rows.size() - suffix;
    const qsizetype newEnd = next.size() - suffix;
    // That many more rows than before means at least that many inserts.
    if (newEnd - oldEnd > kMaxRowOperations) {
        resetTo(next);
        return;
    }
    const bool fewLookups = newEnd - prefix <= kMaxWalkedLookups;

    // The stretch's rows, each key once. A key the kept top shows keeps that place; one
    // the kept bottom shows appears here first, so the bottom is matched by key as well.
    QList<TaskListRow> middle;
    QList<TaskListRowKey> wanted;
    QSet<TaskListRowKey> wantedSet;
    for (qsizetype i = prefix; i < newEnd; ++i) {
        TaskListRowKey key = TaskListRowKey::of(next.at(i));
        if (wantedSet.contains(key))
            continue;
        const qsizetype shown = positionOf(key, fewLookups);
        if (shown >= 0 && shown < prefix)
            continue;
        // Keeping the bottom would show this key twice, so the work starts over with the bottom as
        // part of the stretch. No signal has been sent yet, and it happens at most once: with a
        // suffix of 0, oldEnd is the row count, which no place reaches.
        if (shown >= oldEnd) {
            applyMiddle(next, prefix, 0);
            return;
        }
        wantedSet.insert(key);
        middle << next.at(i);
        wanted << std::move(key);
    }

    // keys lists the stretch as shown now; kept is the same without the rows about to go, which is
    // the order the moves will start from and so the one to count with.
    QList<TaskListRowKey> keys;
    QList<TaskListRowKey> kept;
    keys.reserve(oldEnd - prefix);
    for (qsizetype i = prefix; i < oldEnd; ++i) {
        keys << TaskListRowKey::of(m_rows.at(i));
        if (wantedSet.contains(keys.last()))
            kept << keys.last();
    }
    if (resetIfTooManyMoves(kept, wanted, next))
        return;

    structureChanged();
    // Remove the rows that are gone, bottom up, a run at a time.
    for (qsizetype end = keys.size() - 1; end >= 0;) {
        if (wantedSet.contains(keys.at(end))) {
            --end;
            continue;
        }
        // For keys A x y B with only A and B wanted, end is at y and start goes back to x, so one
        // signal removes both. Working upwards leaves the positions still to be checked unchanged.
        qsizetype start = end;
        while (start > 0 && !wantedSet.contains(keys.at(start - 1)))
            --start;
        beginRemoveRows({}, int(prefix + start), int(prefix + end));
        m_rows.remove(prefix + start, end - start + 1);
        // keys has to follow each change to m_rows, as position i in it stands for row prefix + i.
        keys.remove(start, end - start + 1);
        endRemoveRows();
        end = start - 1;
    }
    // Then move or insert each wanted row into its place.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i < keys.size() && keys.at(i) == wanted.at(i))
            continue;
        const qsizetype from = keys.indexOf(wanted.at(i), i + 1);
        const int at = int(prefix + i);
        if (from >= 0) {
            // The source is always below the target here, so the destination needs no correction,
            // unlike a downward move.
            beginMoveRows({}, int(prefix + from), int(prefix + from), {}, at);
            m_rows.move(prefix + from, at);
            keys.move(from, i);
            endMoveRows();
        } else {
            beginInsertRows({}, at, at);
            m_rows.insert(at, middle.at(i));
            keys.insert(i, wanted.at(i));
            endInsertRows();
        }
    }

    // Content is compared only now that each row has its final place; rows that are equal send
    // nothing.
    for (qsizetype i = 0; i < prefix; ++i)
        updateRow(i, next.at(i));
    for (qsizetype i = 0; i < wanted.size(); ++i)
        updateRow(prefix + i, middle.at(i));
    // Repeated keys were skipped, so the bottom may start higher here than in next: its place is
    // counted from wanted, its content read from newEnd on.
    const qsizetype bottom = prefix + wanted.size();
    for (qsizetype i = 0; i < suffix; ++i)
        updateRow(bottom + i, next.at(newEnd + i));
}

bool TaskListModel::fitsTaskChange(const TaskListChange& change, int firstTaskRow) const
{
    if (change.everything || firstTaskRow < 0)
        return false;
    // Each step must leave from a row of its task and land inside the rows. A place
    // after earlier steps is traced back through them to the rows shown now.
    const auto idAt = [&](qsizetype index, size_t stepsBefore) -> std::optional<QString> {
        // Undoes the earlier steps, newest first. If step 0 moved A in A B C from 0 to 2, giving B
        // C A, then index 1 is not past 2 but is at or past 0, so it becomes 2, the old place of
        // C. Index 2 is A itself and is answered from the step.
        for (size_t j = stepsBefore; j-- > 0;) {
            const TaskListRowChange& earlier = change.rows[j];
            if (earlier.to) {
                if (index == *earlier.to)
                    return earlier.taskId;
                if (index > *earlier.to)
                    --index;
            }
            if (earlier.from && index >= *earlier.from)
                ++index;
        }
        const qsizetype row = firstTaskRow + index;
        if (row >= m_rows.size() || m_rows.at(row).kind != TaskListRow::Kind::Task)
            return std::nullopt;
        return m_rows.at(row).task.id;
    };
    qsizetype size = m_rows.size() - firstTaskRow;
    if (size < 0)
        return false;
    for (size_t i = 0; i < change.rows.size(); ++i) {
        const TaskListRowChange& step = change.rows[i];
        if (step.from) {
            // Checks the place against the size at this step and the id against the row that would
            // be there by then.
            if (*step.from < 0 || *step.from >= size || idAt(*step.from, i) != step.taskId)
                return false;
            --size;
        }
        if (step.to) {
            // The place is counted after the task has left, so it may equal size, meaning the end:
            // of 3 rows one leaves, and 0 to 2 are valid. The entry must be there because
            // applyTaskRowChange() dereferences it.
            if (!step.row || *step.to < 0 || *step.to > size)
                return false;
            ++size;
        }
    }
    return true;
}

bool TaskListModel::applyTaskChange(const TaskListChange& change, int firstTaskRow,
                                    const std::function<TaskListRow(const TaskEntry&)>& rowFor)
{
    // All steps are checked first, since each one is signalled as it is made and a misfit halfway
    // could not be reported as "nothing changed".
    if (!fitsTaskChange(change, firstTaskRow))
        return false;
    for (const TaskListRowChange& step : change.rows)
        applyTaskRowChange(step, firstTaskRow, rowFor);
    return true;
}

void TaskListModel::applyTaskRowChange(const TaskListRowChange& step, int firstTaskRow,
                                       const std::function<TaskListRow(const TaskEntry&)>& rowFor)
{
    if (step.from && step.to) {
        const int from = firstTaskRow + int(*step.from);
        const int to = firstTaskRow + int(*step.to);
        // A step that ends where it began is only a change of content, and a move onto itself must
        // not be announced.
        if (from != to) {
            // Qt names the destination before the row is taken out.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            // Going from 2 to 5 is announced with destination 6, while QList::move() takes the
            // final place, 5.
            m_rows.move(from, to);
            oneRowMoved(from, to, TaskListRowKey::of(m_rows.at(to)));
            endMoveRows();
        }
        // Follows the move, so a task that both moved and changed gives a move first and then a
        // dataChanged at its new row.
        updateRow(to, rowFor(*step.row));
        return;
    }
    if (step.from) {
        removeRowAt(firstTaskRow + int(*step.from));
        return;
    }
    if (step.to)
        insertRowAt(firstTaskRow + int(*step.to), rowFor(*step.row));
}

} // namespace korvane
