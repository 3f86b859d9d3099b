#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvane {

class KorvaneDatabase;

// The reads of the labels tasks carry, through `task_labels`.
class TaskLabelReader
{
public:
    explicit TaskLabelReader(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Labels by name.
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> watchLabelsForTask(const QString& taskId);
    // Each task's labels by name; a task without labels has no key.
    QHash<QString, QList<LabelEntry>> labelsForTasks(const QStringList& taskIds);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
