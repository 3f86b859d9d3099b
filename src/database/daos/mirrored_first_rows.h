#pragma once

#include "database/daos/mirrored_live_value.h"

#include <QSet>

#include <memory>
#include <optional>

namespace korvane {

// The first rows of a task list (up to a number, in the order a screen shows the list
// by hand: by sort order, ties in the open-task order), watched
// while the task rows are first read into memory: read by the list's own query with
// a limit, off the UI thread and before the queued reads of whole lists, so that a
// screen can show its first screenful before its list is in. A write meanwhile reads
// them again, as it does the lists' first reads. None once the rows are in memory,
// or when there is nothing to read aside (no file): the list itself answers then.
class MirroredFirstRows : public MirroredLiveValue<std::optional<QList<TaskEntry>>>
{
public:
    MirroredFirstRows(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, FirstRead firstRows);

protected:
    void run() override;
    void answerFirst(std::optional<QList<TaskEntry>> answer) override;
};

} // namespace korvane
