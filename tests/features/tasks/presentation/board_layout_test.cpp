#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_fixture.h"

#include <QPointer>

namespace korvane {
namespace {

TaskEntry task(const QString& id)
{
    TaskEntry entry;
    entry.id = id;
    entry.title = QStringLiteral("Задача ") + id;
    return entry;
}

class BoardLayoutTest : public test::TaskViewFixture
{
protected:
    BoardLayoutTest() { board = mount(new BoardLayout(environment())); }

    QList<BoardColumn*> columns() const { return board->findChildren<BoardColumn*>(); }
    int rowsOf(int column) const { return columns().at(column)->list()->model()->rowCount(); }

    BoardLayout* board = nullptr;
    TaskRowContext context;
};

// A live change (a sync download, the overlay, auto-archive) may land while a row of a
// column is being dragged: the columns and their lists stay the same objects.
TEST_F(BoardLayoutTest, ALiveChangeUpdatesTheColumnsInPlace)
{
    board->setColumns({{QStringLiteral("Входящие"), {task("a"), task("b")}}, {QStringLiteral("Позже"), {task("c")}}},
                      context);
    pump();
    ASSERT_EQ(columns().size(), 2);
    const QPointer<TaskListView> dragged = columns().at(0)->list();

    board->setColumns({{QStringLiteral("Входящие"), {task("a")}}, {QStringLiteral("Позже"), {task("c"), task("b")}}},
                      context);
    pump();
    ASSERT_TRUE(dragged);
    EXPECT_EQ(columns().at(0)->list(), dragged.data());
    EXPECT_EQ(rowsOf(0), 1);
    EXPECT_EQ(rowsOf(1), 2);

    // The column emptied by the change keeps its list, hidden behind "Пусто".
    board->setColumns({{QStringLiteral("Входящие"), {}}, {QStringLiteral("Позже"), {task("a"), task("b"), task("c")}}},
                      context);
    pump();
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(dragged->isHidden());
}

TEST_F(BoardLayoutTest, AColumnThatGoesIsDeletedOnlyAfterTheCurrentEvent)
{
    board->setColumns({{QStringLiteral("Один"), {task("a")}}, {QStringLiteral("Два"), {task("b")}}}, context);
    pump();
    const QPointer<TaskListView> leaving = columns().at(1)->list();
    board->setColumns({{QStringLiteral("Один"), {task("a"), task("b")}}}, context);
    // Still there for the handler that set off the change.
    EXPECT_TRUE(leaving);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(columns().size(), 1);
}

} // namespace
} // namespace korvane
