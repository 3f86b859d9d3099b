#include "support/task_rows_read_again.h"

#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "support/temp_database.h"

#include <QTest>

#include <memory>

namespace korvane::test {

namespace {

// Far beyond a read again of a test's few thousand rows, even under load.
constexpr int kReadAgainWithinMs = 30'000;

} // namespace

bool waitForTaskRowsReadAgain(KorvaneDatabase& database)
{
    drainEvents();
    const std::shared_ptr<TaskRowMirror> rows = database.taskDao().rowMirror();
    const bool landed = QTest::qWaitFor([&] { return !rows->isRereading(); }, kReadAgainWithinMs);
    drainEvents();
    return landed;
}

} // namespace korvane::test
