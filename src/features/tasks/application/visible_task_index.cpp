#include "features/tasks/application/visible_task_index.h"

#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/tasks/application/task_calendar_day.h"

#include <algorithm>
#include <tuple>

namespace korvane {

namespace {

// Past this many changed rows one sort is cheaper than placing each row.
constexpr qsizetype kResortThreshold = 256;

auto orderKey(const IndexedTask* task)
{
    return std::tie(task->priority, task->hasDue, task->dueMillis, task->sortOrder, task->negatedCreatedMillis,
                    task->task.id);
}

bool comesBefore(const IndexedTask* a, const IndexedTask* b)
{
    return orderKey(a) < orderKey(b);
}

void fill(IndexedTask& indexed, TaskEntry task, const TaskStamp& stamp)
{
    indexed.lowerTitle = task.title.toLower();
    indexed.lowerNote = task.note ? task.note->toLower() : QString();
    indexed.priority = task.priority;
    indexed.hasDue = task.dueDate.has_value();
    indexed.dueMillis = task.dueDate ? task.dueDate->toMSecsSinceEpoch() : 0;
    indexed.sortOrder = task.sortOrder;
    indexed.negatedCreatedMillis = -task.createdAt.toMSecsSinceEpoch();
    indexed.stamp = stamp;
    indexed.task = std::move(task);
}

const QStringList kNoLabels;

} // namespace

VisibleTaskIndex::VisibleTaskIndex(KorvaneDatabase& database, TaskCalendarDay* calendarDay)
    : m_db(database)
    , m_reader(database)
{
    m_tasks = m_db.watch<TaskChanges>({QStringLiteral("tasks")}, [this] { return readChanges(); });
    m_labels = m_db.taskDao().watchAllTaskLabelNames();
    m_projects = m_db.watch<QHash<QString, QString>>({QStringLiteral("projects")}, [this] { return m_reader.projectNames(); });
    connect(m_tasks.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::applyChanges);
    connect(m_labels.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    connect(m_projects.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    if (calendarDay)
        connect(calendarDay, &TaskCalendarDay::dayChanged, this, &VisibleTaskIndex::emitEverything);
}

VisibleTaskIndex::~VisibleTaskIndex() = default;

bool VisibleTaskIndex::isReady() const
{
    return m_tasksLoaded && m_labels->value().hasData() && m_projects->value().hasData();
}

std::optional<QString> VisibleTaskIndex::error() const
{
    if (m_tasks->value().hasError())
        return m_tasks->value().errorMessage();
    if (m_labels->value().hasError())
        return m_labels->value().errorMessage();
    if (m_projects->value().hasError())
        return m_projects->value().errorMessage();
    return std::nullopt;
}

const IndexedTask* VisibleTaskIndex::find(const QString& taskId) const
{
    const auto found = m_byId.find(taskId);
    return found == m_byId.end() ? nullptr : found->second.get();
}

const QStringList& VisibleTaskIndex::labelNamesOf(const QString& taskId) const
{
    if (!m_labels->value().hasData())
        return kNoLabels;
    const QHash<QString, QStringList>& names = m_labels->value().value();
    const auto found = names.constFind(taskId);
    return found == names.cend() ? kNoLabels : *found;
}

std::optional<QString> VisibleTaskIndex::projectNameOf(const std::optional<QString>& projectId) const
{
    if (!projectId || !m_projects->value().hasData())
        return std::nullopt;
    const QHash<QString, QString>& names = m_projects->value().value();
    const auto found = names.constFind(*projectId);
    return found == names.cend() ? std::nullopt : std::optional(*found);
}

VisibleTaskIndex::TaskChanges VisibleTaskIndex::readChanges()
{
    TaskChanges changes;
    changes.stamps = m_reader.visibleTaskStamps();
    QStringList stale;
    for (auto it = changes.stamps.cbegin(); it != changes.stamps.cend(); ++it) {
        const auto known = m_byId.find(it.key());
        if (known == m_byId.end() || known->second->stamp != it.value())
            stale.append(it.key());
    }
    for (const auto& [id, task] : m_byId) {
        if (!changes.stamps.contains(id))
            changes.removed.append(id);
    }
    if (!stale.isEmpty())
        changes.upserted = m_reader.visibleTasksByIds(stale);
    return changes;
}

void VisibleTaskIndex::applyChanges()
{
    if (!m_tasks->value().hasData()) {
        Q_EMIT changed({}, true);
        return;
    }
    const TaskChanges& changes = m_tasks->value().value();
    const bool resort = !m_tasksLoaded || changes.upserted.size() + changes.removed.size() > kResortThreshold;
    QSet<QString> changedIds;
    for (const QString& id : changes.removed) {
        const auto found = m_byId.find(id);
        if (found == m_byId.end())
            continue;
        if (!resort)
            reorder(found->second.get(), true);
        m_byId.erase(found);
        changedIds.insert(id);
    }
    for (const TaskEntry& task : changes.upserted) {
        auto& slot = m_byId[task.id];
        if (slot && !resort)
            reorder(slot.get(), true);
        if (!slot)
            slot = std::make_unique<IndexedTask>();
        fill(*slot, task, changes.stamps.value(task.id));
        if (!resort)
            reorder(slot.get(), false);
        changedIds.insert(task.id);
    }
    if (resort) {
        m_ordered.clear();
        m_ordered.reserve(m_byId.size());
        for (const auto& [id, task] : m_byId)
            m_ordered.push_back(task.get());
        std::sort(m_ordered.begin(), m_ordered.end(), comesBefore);
    }
    const bool first = !m_tasksLoaded;
    m_tasksLoaded = true;
    if (first || !changedIds.isEmpty())
        Q_EMIT changed(changedIds, first);
}

void VisibleTaskIndex::reorder(const IndexedTask* task, bool remove)
{
    const auto position = std::lower_bound(m_ordered.begin(), m_ordered.end(), task, comesBefore);
    if (remove) {
        if (position != m_ordered.end() && *position == task)
            m_ordered.erase(position);
    } else {
        m_ordered.insert(position, task);
    }
}

void VisibleTaskIndex::emitEverything()
{
    Q_EMIT changed({}, true);
}

} // namespace korvane
