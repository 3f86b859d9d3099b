#pragma once

#include "database/daos/task_row_mirror.h"
#include "database/live_query.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

// A watched list of tasks in the open-task order, kept from the in-memory copy of
// the task rows: after a write only the changed tasks are tested again and moved in
// place, instead of the whole query running again. It says `changed` only when its
// rows did change.
class IncrementalTaskList : public LiveQuery<QList<TaskEntry>>
{
public:
    // How many times the task shows in the list: 0 (not listed), usually 1.
    using Copies = std::function<int(const MirroredTask&, const TaskRowMirror&)>;

    IncrementalTaskList(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Copies copies);

protected:
    void run() override;

private:
    void rebuild();
    void update(const QSet<QString>& taskIds);

    std::shared_ptr<TaskRowMirror> m_mirror;
    Copies m_copies;
    qint64 m_generation = -1;
    // The order key of each listed row, parallel to the list, to find its place.
    std::vector<TaskOrderKey> m_order;
    QHash<QString, TaskOrderKey> m_members;
};

} // namespace korvane
