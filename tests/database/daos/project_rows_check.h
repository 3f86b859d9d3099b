#pragma once

#include "database/daos/task_row_mirror.h"

#include <gtest/gtest.h>

#include <QSet>

namespace korvane::test {

// The rows in memory found by project are, for every project, exactly that project's
// rows in the open-task order.
inline void expectProjectRowsFollowTheOrder(const TaskRowMirror& rows, const char* step)
{
    QHash<QString, std::vector<const MirroredTask*>> expected;
    for (const MirroredTask* row : rows.ordered()) {
        if (row->projectId())
            expected[*row->projectId()].push_back(row);
    }
    for (auto [project, projectRows] : expected.asKeyValueRange())
        EXPECT_EQ(rows.projectRows(project), projectRows) << step << ", project " << project.toStdString();
    EXPECT_TRUE(rows.projectRows(QStringLiteral("no-such-project")).empty()) << step;
}

} // namespace korvane::test
