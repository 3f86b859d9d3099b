#include "features/tasks/application/visible_task_index.h"

#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "features/tasks/application/task_calendar_day.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace korvane {

namespace {

const QStringList kNoLabels;
// Past this many changed rows (a download) they are merged into the order in one pass
// instead of each shifting the rest of it.
constexpr qsizetype kFewRows = 16;

bool isVisible(const TaskEntry& task)
{
    return !task.deletedAt && !task.isArchived;
}

bool comesBefore(const IndexedTask* a, const IndexedTask* b)
{
    return a->order < b->order;
}

void fill(IndexedTask& indexed, const TaskEntry& task)
{
    indexed.task = task;
    indexed.updatedAtMillis = task.updatedAt.toMSecsSinceEpoch();
    indexed.lowerTitle = task.title.toLower();
    indexed.lowerNote = task.note ? task.note->toLower() : QString();
    indexed.order = TaskOrderKey::of(task);
}

} // namespace

VisibleTaskIndex::VisibleTaskIndex(KorvaneDatabase& database, TaskCalendarDay* calendarDay)
    : m_db(database)
    , m_reader(database)
    , m_mirror(database.taskDao().rowMirror())
{
    m_tasks = m_db.watch<TaskChanges>({QStringLiteral("tasks")}, [this] { return readChanges(); });
    m_labels = m_db.taskDao().watchAllTaskLabelNames();
    m_projects = m_db.watch<QHash<QString, QString>>({QStringLiteral("projects")}, [this] { return m_reader.projectNames(); });
    connect(m_tasks.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::applyChanges);
    connect(m_labels.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    connect(m_projects.get(), &LiveQueryBase::changed, this, &VisibleTaskIndex::emitEverything);
    if (calendarDay)
        connect(calendarDay, &TaskCalendarDay::dayChanged, this, &VisibleTaskIndex::emitEverything);
    // "Assigned to me" conditions answer differently for another user.
    connect(&signedInUserChanges(), &SignedInUserChanges::changed, this, &VisibleTaskIndex::emitEverything);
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
    // The rows come from the shared in-memory copy of the tasks, which re-reads only
    // what each commit touched.
    m_mirror->catchUp();
    const TaskRowMirror::Changes changes = m_mirror->changesSince(m_generation);
    if (!m_tasksLoaded || changes.everything) {
        QList<TaskEntry> visible;
        visible.reserve(qsizetype(m_mirror->ordered().size()));
        for (const MirroredTask* task : m_mirror->ordered()) {
            if (isVisible(task->task))
                visible.append(task->task);
        }
        return {true, std::move(visible)};
    }
    QList<TaskEntry> rows;
    for (const QString& id : changes.taskIds) {
        if (const MirroredTask* task = m_mirror->find(id)) {
            rows.append(task->task);
        } else {
            // Gone from the table: a removed row reads as deleted.
            TaskEntry gone;
            gone.id = id;
            gone.deletedAt = QDateTime::fromMSecsSinceEpoch(0);
            rows.append(gone);
        }
    }
    return {false, std::move(rows)};
}

void VisibleTaskIndex::applyChanges()
{
    if (!m_tasks->value().hasData()) {
        emitEverything();
        return;
    }
    const TaskChanges& changes = m_tasks->value().value();
    if (changes.everything) {
        reloadAll(changes.rows);
        m_tasksLoaded = true;
        emitEverything();
        return;
    }
    QSet<QString> changed;
    if (changes.rows.size() > kFewRows) {
        applyManyRows(changes.rows, changed);
    } else {
        for (const TaskEntry& row : changes.rows) {
            if (applyRow(row))
                changed.insert(row.id);
        }
    }
    if (!changed.isEmpty())
        Q_EMIT this->changed(changed, false);
}

void VisibleTaskIndex::reloadAll(const QList<TaskEntry>& rows)
{
    m_byId.clear();
    m_ordered.clear();
    m_ordered.reserve(rows.size());
    for (const TaskEntry& row : rows) {
        auto indexed = std::make_unique<IndexedTask>();
        fill(*indexed, row);
        m_ordered.push_back(indexed.get());
        m_byId[row.id] = std::move(indexed);
    }
    std::sort(m_ordered.begin(), m_ordered.end(), comesBefore);
}

// Places one changed row; false when it was known and has not changed.
bool VisibleTaskIndex::applyRow(const TaskEntry& row)
{
    auto known = m_byId.find(row.id);
    if (!isVisible(row)) {
        if (known == m_byId.end())
            return false;
        removeTask(row.id);
        return true;
    }
    if (known != m_byId.end() && known->second->task == row)
        return false;
    if (known != m_byId.end())
        removeTask(row.id);
    auto indexed = std::make_unique<IndexedTask>();
    fill(*indexed, row);
    m_ordered.insert(std::lower_bound(m_ordered.begin(), m_ordered.end(), indexed.get(), comesBefore), indexed.get());
    m_byId[row.id] = std::move(indexed);
    return true;
}

void VisibleTaskIndex::applyManyRows(const QList<TaskEntry>& rows, QSet<QString>& changed)
{
    QSet<const IndexedTask*> leaving;
    std::vector<std::unique_ptr<IndexedTask>> arriving;
    for (const TaskEntry& row : rows) {
        const auto known = m_byId.find(row.id);
        const bool isKnown = known != m_byId.end();
        if (isVisible(row) && isKnown && known->second->task == row)
            continue;
        if (!isVisible(row) && !isKnown)
            continue;
        changed.insert(row.id);
        if (isKnown)
            leaving.insert(known->second.get());
        if (isVisible(row)) {
            auto indexed = std::make_unique<IndexedTask>();
            fill(*indexed, row);
            arriving.push_back(std::move(indexed));
        }
    }
    std::erase_if(m_ordered, [&](const IndexedTask* task) { return leaving.contains(task); });
    for (const IndexedTask* task : std::as_const(leaving)) {
        const QString id = task->task.id; // the erase frees the task
        m_byId.erase(id);
    }
    std::sort(arriving.begin(), arriving.end(), [](const auto& a, const auto& b) { return comesBefore(a.get(), b.get()); });
    std::vector<const IndexedTask*> merged;
    merged.reserve(m_ordered.size() + arriving.size());
    std::vector<const IndexedTask*> added;
    added.reserve(arriving.size());
    for (auto& task : arriving) {
        added.push_back(task.get());
        m_byId[task->task.id] = std::move(task);
    }
    std::merge(m_ordered.begin(), m_ordered.end(), added.begin(), added.end(), std::back_inserter(merged), comesBefore);
    m_ordered = std::move(merged);
}

void VisibleTaskIndex::removeTask(const QString& taskId)
{
    const auto known = m_byId.find(taskId);
    const IndexedTask* task = known->second.get();
    const auto position = std::lower_bound(m_ordered.begin(), m_ordered.end(), task, comesBefore);
    if (position != m_ordered.end() && *position == task)
        m_ordered.erase(position);
    m_byId.erase(known);
}

void VisibleTaskIndex::emitEverything()
{
    Q_EMIT changed({}, true);
}

} // namespace korvane
