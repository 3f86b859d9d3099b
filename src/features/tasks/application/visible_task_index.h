#pragma once

#include "database/daos/task_index_reader.h"
#include "database/daos/task_order_key.h"
#include "database/live_query.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korvane {

class KorvaneDatabase;
class TaskCalendarDay;
class TaskRowMirror;

// A visible task with what the lists over all tasks look at, worked out once.
struct IndexedTask
{
    TaskEntry task;
    qint64 updatedAtMillis = 0;
    QString lowerTitle;
    QString lowerNote;
    TaskOrderKey order;
};

// Every task that is neither deleted nor archived, kept in memory in the open-task
// order, with its label names and its project's name. After a write it takes only
// the tasks the write changed from the shared copy of the task rows, so the lists
// over all tasks (saved filters, search) need not read and join everything on every
// write or keystroke.
class VisibleTaskIndex : public QObject
{
    Q_OBJECT

public:
    explicit VisibleTaskIndex(KorvaneDatabase& database, TaskCalendarDay* calendarDay = nullptr);
    ~VisibleTaskIndex() override;

    bool isReady() const;
    // The first error of the reads behind it, if any.
    std::optional<QString> error() const;

    const std::vector<const IndexedTask*>& ordered() const { return m_ordered; }
    const IndexedTask* find(const QString& taskId) const;
    const QStringList& labelNamesOf(const QString& taskId) const;
    std::optional<QString> projectNameOf(const std::optional<QString>& projectId) const;

Q_SIGNALS:
    // `taskIds` changed (added, edited or gone); `everything` when any task may have
    // (everything was read again, labels, projects, the day or the user changed).
    void changed(const QSet<QString>& taskIds, bool everything);

private:
    struct TaskChanges
    {
        bool everything = false;
        QList<TaskEntry> rows; // all visible tasks, or the ones stamped since the last look
        bool operator==(const TaskChanges&) const = default;
    };

    TaskChanges readChanges();
    void applyChanges();
    void reloadAll(const QList<TaskEntry>& rows);
    bool applyRow(const TaskEntry& row);
    // The rows of a download: each changed id is added to `changed`.
    void applyManyRows(const QList<TaskEntry>& rows, QSet<QString>& changed);
    void removeTask(const QString& taskId);
    void emitEverything();

    KorvaneDatabase& m_db;
    TaskIndexReader m_reader;
    std::shared_ptr<TaskRowMirror> m_mirror;
    qint64 m_generation = -1;
    std::shared_ptr<LiveQuery<TaskChanges>> m_tasks;
    std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> m_labels;
    std::shared_ptr<LiveQuery<QHash<QString, QString>>> m_projects;
    std::unordered_map<QString, std::unique_ptr<IndexedTask>> m_byId;
    std::vector<const IndexedTask*> m_ordered;
    bool m_tasksLoaded = false;
};

} // namespace korvane
