/*
 * Re-sorts a source list into the day's order and keeps it current. A change in the source goes to
 * followRows, which lets placeRow apply it row by row; if that is impossible, run sorts everything
 * again. The list, m_keys and m_members must describe the same rows, with list and keys in the
 * same positions, since rows are found by key. m_lastChange is filled before changed() is emitted,
 * so listeners can read it then.
 */
#include "features/tasks/application/timed_first_task_list.h"

#include "shared/util/stays_between_neighbours.h"

#include <algorithm>
#include <numeric>

namespace korvane {

// The open-task key is consulted only when the day keys tie.
bool TimedFirstTaskList::Key::operator<(const Key& other) const
{
    if (const auto order = day <=> other.day; order != 0)
        return order < 0;
    return open < other.open;
}

// The base takes the tables from source before the member moves it away, which holds because bases
// are initialised first. Its query is a placeholder, as run() is overridden.
TimedFirstTaskList::TimedFirstTaskList(LiveTaskList source)
    : LiveQuery<QList<TaskEntry>>(source->tables(), [] { return QList<TaskEntry>(); })
    , m_source(std::move(source))
{
    connect(m_source.get(), &LiveQueryBase::changed, this, &TimedFirstTaskList::onSourceChanged);
    // A source that already holds rows or an error may not signal again soon, so a first run is
    // asked for here.
    if (!m_source->value().isLoading())
        invalidate();
}

void TimedFirstTaskList::onSourceChanged()
{
    // A source that does not report row changes gives null here and is sorted whole each time.
    const auto* rows = dynamic_cast<const TaskListChangeSource*>(m_source.get());
    if (rows && followRows(rows->lastChange()))
        return;
    run();
}

void TimedFirstTaskList::run()
{
    m_lastChange = TaskListChange::whole();
    const AsyncValue<QList<TaskEntry>>& source = m_source->value();
    // While the source loads, the present value stays and nobody is told.
    if (source.isLoading())
        return;
    // An error has no rows, so keys and members are emptied with it. The same message twice in a
    // row is told once.
    if (source.hasError()) {
        m_keys.clear();
        m_members.clear();
        if (value().hasError() && value().errorMessage() == source.errorMessage())
            return;
        setValue(AsyncValue<QList<TaskEntry>>::error(source.errorMessage()));
        Q_EMIT changed();
        return;
    }
    const QList<TaskEntry>& tasks = source.value();
    std::vector<Key> keys;
    keys.reserve(size_t(tasks.size()));
    for (const TaskEntry& task : tasks)
        keys.push_back(Key::of(task));
    // Positions are sorted instead of the tasks, so each key is made once and each row appended
    // once. Source rows C, A, B give positions 1, 2, 0. The sort need not be stable, as the keys
    // leave no ties to preserve.
    std::vector<qsizetype> positions(size_t(tasks.size()));
    std::iota(positions.begin(), positions.end(), 0);
    std::sort(positions.begin(), positions.end(), [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; });
    QList<TaskEntry> sorted;
    sorted.reserve(tasks.size());
    m_keys.clear();
    m_keys.reserve(keys.size());
    m_members.clear();
    m_members.reserve(tasks.size());
    for (const qsizetype position : positions) {
        sorted.append(tasks.at(position));
        m_keys.push_back(keys[size_t(position)]);
        m_members.insert(tasks.at(position).id, keys[size_t(position)]);
    }
    if (value().hasData() && value().value() == sorted)
        return;
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(sorted)));
    Q_EMIT changed();
}

// Gives the first place whose key is not less than this one, or the end. It serves both to find a
// row and to place one: among keys 10, 20, 30, key 20 gives 1 and key 25 gives 2.
qsizetype TimedFirstTaskList::positionOf(const Key& key) const
{
    return std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin();
}

bool TimedFirstTaskList::followRows(const TaskListChange& change)
{
    // Rows can only be edited in a list that is there, so loading and error states go to the full
    // sort.
    if (change.everything || !value().hasData())
        return false;
    // Taken out so that no second reference makes the edit copy the whole list.
    QList<TaskEntry> tasks = takeValue().value();
    m_lastChange = {false, {}};
    bool followed = true;
    // Steps are applied in order, each to the list the one before it left.
    for (const TaskListRowChange& step : change.rows) {
        if (!placeRow(tasks, step)) {
            followed = false;
            break;
        }
    }
    // The value was taken out above, so it is put back even after a failed step; run() then reads
    // it and replaces the keys and members.
    setValue(AsyncValue<QList<TaskEntry>>::data(std::move(tasks)));
    if (!followed)
        return false;
    // Steps that altered no row leave this empty, and listeners are not woken.
    if (!m_lastChange.rows.empty())
        Q_EMIT changed();
    return true;
}

// A step with only from removes a row, with only to adds one, with both updates or moves one. The
// source's positions are tested for presence but not used as places, since they count in another
// order.
bool TimedFirstTaskList::placeRow(QList<TaskEntry>& tasks, const TaskListRowChange& step)
{
    std::optional<qsizetype> left;
    if (step.from) {
        const auto member = m_members.constFind(step.taskId);
        if (member == m_members.cend())
            return false;
        const qsizetype at = positionOf(*member);
        // The id confirms that the key led to the right row; a mismatch means the structures
        // disagree, and the list is sorted anew.
        if (at >= tasks.size() || tasks.at(at).id != step.taskId)
            return false;
        if (step.to) {
            const Key key = Key::of(*step.row);
            // Still between its neighbours: changed where it stands, if at all.
            if (staysBetweenNeighbours(m_keys, at, key)) {
                m_keys[size_t(at)] = key;
                m_members.insert(step.taskId, key);
                if (!(tasks.at(at) == *step.row)) {
                    tasks[at] = *step.row;
                    m_lastChange.rows.push_back({step.taskId, at, at, step.row});
                }
                return true;
            }
        }
        // The row leaves before its new place is sought, so that place counts without it. With
        // keys 10, 20, 30, changing 10 to 25 leaves 20, 30 and inserts at 1, told as a move from 0
        // to 1.
        tasks.removeAt(at);
        m_keys.erase(m_keys.begin() + at);
        m_members.remove(step.taskId);
        left = at;
        // A move is told once, below, with both places; only a removal is told here.
        if (!step.to)
            m_lastChange.rows.push_back({step.taskId, at, std::nullopt, std::nullopt});
    }
    if (step.to) {
        if (!step.row)
            return false;
        const Key key = Key::of(*step.row);
        const qsizetype at = positionOf(key);
        tasks.insert(at, *step.row);
        m_keys.insert(m_keys.begin() + at, key);
        m_members.insert(step.taskId, key);
        m_lastChange.rows.push_back({step.taskId, left, at, step.row});
    }
    return true;
}

} // namespace korvane
