#pragma once

#include "database/daos/mirrored_live_value.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

// A watched list of tasks in the open-task order, kept from the in-memory copy of
// the task rows: after a write only the changed tasks are tested again and moved in
// place, instead of the whole query running again. It says `changed` only when its
// rows did change. While the rows are first read into memory (off the UI thread) a
// list given a query answers with it (also run off the UI thread), and changes over
// to the rows in memory once they are in.
class IncrementalTaskList : public MirroredLiveValue<QList<TaskEntry>>
{
public:
    // How many times the task shows in the list: 0 (not listed), usually 1.
    using Copies = std::function<int(const MirroredTask&, const TaskRowMirror&)>;

    // Without `firstRead` the list stays loading until the rows are in memory.
    IncrementalTaskList(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, Copies copies, FirstRead firstRead = {});

protected:
    void run() override;
    void answerFirst(QList<TaskEntry> answer) override;

private:
    void rebuild();
    void update(const QSet<QString>& taskIds);

    Copies m_copies;
    // The order key of each listed row, parallel to the list, to find its place.
    std::vector<TaskOrderKey> m_order;
    QHash<QString, TaskOrderKey> m_members;
};

} // namespace korvane
