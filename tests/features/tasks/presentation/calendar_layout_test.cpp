#include "features/tasks/domain/month_grid.h"
#include "features/tasks/presentation/calendar_layout.h"

#include "task_view_fixture.h"

namespace korvane::test {
namespace {

class CalendarLayoutTest : public TaskViewFixture
{
};

// Rows are 96 high from 900 px and 60 below; the grid follows the window across
// that line both ways, not only when its tasks change.
TEST_F(CalendarLayoutTest, GridRowsFollowTheWindowWidth)
{
    auto* calendar = new CalendarLayout(environment());
    calendar->setTasks({}, TaskRowContext());
    calendar->setParent(&window());
    calendar->show();
    QWidget* grid = calendar->findChild<QWidget*>(QStringLiteral("calendarGrid"));
    ASSERT_TRUE(grid);
    const int rows = monthGrid(calendar->shownMonth()).rows;
    for (const auto& [width, rowHeight] : {std::pair{1280, 96}, std::pair{600, 60}, std::pair{1000, 96}}) {
        window().resize(width, 800);
        calendar->resize(width - 48, 700);
        pump();
        EXPECT_EQ(grid->height(), rows * rowHeight + 2) << width;
    }
}

} // namespace
} // namespace korvane::test
