#pragma once

#include "database/daos/mirrored_live_value.h"
#include "database/daos/task_filter.h"

#include <optional>

namespace korvane {

// The first rows of a task list (up to a number, in the order a screen shows the list
// by hand: by sort order, ties in the open-task order), so that a screen can show its
// first screenful before its list is in. While the task rows are first read into
// memory they are read by the list's own query with a limit, off the UI thread and
// before the queued reads of whole lists; a write meanwhile reads them again, as it
// does the lists' first reads. Watched once the rows are in, its first answer picks
// them from the rows in memory (one test a row, no copy but theirs), as a list that
// builds in stretches answers only some turns later. After that, or when there is
// nothing to read aside (no file), none: the list itself answers then.
class MirroredFirstRows : public MirroredLiveValue<std::optional<QList<TaskEntry>>>
{
public:
    MirroredFirstRows(QSet<QString> tables, std::shared_ptr<TaskRowMirror> mirror, TaskFilter::Test test, int count,
                      FirstRead firstRows);

protected:
    void run() override;
    void answerFirst(std::optional<QList<TaskEntry>> answer) override;

private:
    QList<TaskEntry> firstRowsInMemory() const;

    TaskFilter::Test m_test;
    int m_count = 0;
};

} // namespace korvane
