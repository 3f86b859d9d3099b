#pragma once

#include "database/daos/mirrored_task.h"

#include <QHash>
#include <QString>

#include <unordered_set>
#include <vector>

namespace korvane {

// The task rows in memory grouped by project, each group in the open-task order, so
// that a project's rows are found without a pass over every task of the account. The
// row mirror keeps it as its order changes: a row placed, taken out or moved to
// another project costs a binary search in its project's group. Only pointers to the
// mirror's rows are kept (a word per task that has a project).
class ProjectTaskRows
{
public:
    using Rows = std::vector<const MirroredTask*>;

    // Every row of the project (completed, archived and deleted ones too), in the
    // open-task order; empty for a project without any.
    const Rows& of(const QString& projectId) const;

    void clear();
    // Groups anew the rows of `ordered`, which stand in the open-task order.
    void rebuild(const Rows& ordered);
    void insert(const MirroredTask* row);
    // The row must still hold the project and order it was inserted with.
    void erase(const MirroredTask* row);
    // Many rows at once (a download): `leaving` (still holding their fields) go and
    // `arriving` come, each project's group mended in one pass.
    void replaceMany(const std::unordered_set<const MirroredTask*>& leaving, const Rows& arriving);

private:
    QHash<QString, Rows> m_groups;
};

} // namespace korvane
