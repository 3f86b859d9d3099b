#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_fixture.h"

#include <QPointer>
#include <QScrollBar>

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

// The user scrolled down a long column and sideways along the board; a live change of
// some rows (another device edits one, a new task arrives) leaves both where they were.
TEST_F(BoardLayoutTest, ALiveChangeKeepsEachColumnsScrollAndTheBoards)
{
    QList<TaskEntry> many;
    for (int i = 0; i < 80; ++i)
        many << task(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    QList<GroupedTasks> shown;
    for (int column = 0; column < 6; ++column)
        shown << GroupedTasks{QStringLiteral("Колонка %1").arg(column), column == 0 ? many : QList<TaskEntry>{}};
    board->setColumns(shown, context);
    pump();
    QScrollBar* rows = columns().at(0)->list()->verticalScrollBar();
    ASSERT_GT(rows->maximum(), 300) << "the column must be long enough to scroll";
    rows->setValue(300);
    QScrollBar* sideways = board->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum() / 2);
    const int boardScroll = sideways->value();

    many[40].title = QStringLiteral("Изменено на другом устройстве");
    many << task(QStringLiteral("new"));
    shown[0].tasks = many;
    board->setColumns(shown, context);
    pump();
    EXPECT_EQ(rowsOf(0), 81);
    EXPECT_EQ(columns().at(0)->list()->verticalScrollBar()->value(), 300);
    EXPECT_EQ(board->horizontalScrollBar()->value(), boardScroll);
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
