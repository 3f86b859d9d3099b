#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/domain/calendar_layout_rules.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/real_task_drag.h"
#include "features/tasks/presentation/task_view_fixture.h"
#include "shared/util/turn_budget.h"
#include "support/run_on_platform.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>

#include <algorithm>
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

// A column's tasks: the prefix and 0, 1, 2 and on.
QList<TaskEntry> numberedTasks(const QString& prefix, qsizetype count)
{
    QList<TaskEntry> column;
    for (qsizetype i = 0; i < count; ++i)
        column << task(prefix + QString::number(i));
    return column;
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

// A board of many columns (one a label) makes at first only those in view and a few
// more; the rest keep their place (the board scrolls as far as with all of them) and get
// their widgets when scrolled to, when the keys move into them, or a few a turn.
class ManyColumnsBoardTest : public BoardLayoutTest
{
protected:
    static constexpr int kColumns = 60;

    ManyColumnsBoardTest()
    {
        for (int i = 0; i < kColumns; ++i) {
            const QString id = QStringLiteral("c%1").arg(i);
            many << GroupedTasks{title(i), {task(id + QStringLiteral("a")), task(id + QStringLiteral("b"))}};
        }
    }

    static QString title(int column) { return QStringLiteral("Метка %1").arg(column); }

    // The column of that title, when it has its widgets yet.
    BoardColumn* built(int column) const
    {
        for (BoardColumn* board : columns()) {
            if (board->findChild<QLabel*>(QStringLiteral("boardColumnTitle"))->text() == title(column))
                return board;
        }
        return nullptr;
    }

    void waitFilled() const
    {
        const QDeadlineTimer bound(10'000);
        while (board->isFilling() && !bound.hasExpired())
            QApplication::processEvents();
        ASSERT_FALSE(board->isFilling());
    }

    QList<GroupedTasks> many;
};

TEST_F(ManyColumnsBoardTest, AColumnOutOfViewIsBuiltWhenScrolledToAndAllInLaterTurns)
{
    board->setColumns(many, context);
    ASSERT_GT(board->builtColumnCount(), 0);
    ASSERT_LT(board->builtColumnCount(), kColumns);
    EXPECT_TRUE(built(0));
    EXPECT_FALSE(built(kColumns - 1));
    // Every row is shown, yet the board still fills: a change of the list is not made in
    // place in a column that has no widgets.
    EXPECT_TRUE(board->isFilling());

    // The board lays out, as before its first frame; nothing else runs meanwhile.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_LT(board->builtColumnCount(), kColumns);
    const int stripWidth = board->widget()->width();
    QScrollBar* sideways = board->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    BoardColumn* last = built(kColumns - 1);
    ASSERT_TRUE(last) << "the column scrolled to is built at once";
    EXPECT_EQ(last->list()->model()->rowCount(), 2);
    EXPECT_FALSE(built(kColumns / 2));

    waitFilled();
    pump();
    EXPECT_EQ(columns().size(), kColumns);
    for (int i = 0; i < kColumns; ++i)
        ASSERT_TRUE(built(i)) << i;
    // The gaps held the columns' places: the board is as wide with all of them.
    EXPECT_EQ(board->widget()->width(), stripWidth);
    EXPECT_EQ(built(kColumns - 1), last);
}

// The columns in view are reckoned by the board's own width: a page narrower than the
// window shows fewer columns, and one more past its edge is all it builds at first.
TEST_F(ManyColumnsBoardTest, ABoardNarrowerThanTheWindowBuildsTheColumnsOfItsOwnWidth)
{
    const int step = boardColumnWidth(window().width()) + BoardLayout::kColumnSpacing;
    board->setGeometry(0, 0, 2 * step + step / 2, window().height());
    board->setColumns(many, context);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(built(i)) << "in view or the next one: " << i;
    EXPECT_FALSE(built(4)) << "within the window, past the board's next column";
}

// The columns out of view are built in turns that have a column's cost left: in a turn
// another stretch (a live list's build, a count) has spent, or left with less than a
// column takes, none is, so the turn keeps its frame.
TEST_F(ManyColumnsBoardTest, NoColumnOutOfViewIsBuiltInATurnWithoutAColumnsCostLeft)
{
    const struct
    {
        const char* turn;
        qint64 leftNs;
    } cases[] = {
        {"spent", 1},
        {"left with half a column's cost", BoardLayout::kFirstColumnCostNs / 2},
    };
    for (const auto& spent : cases) {
        SCOPED_TRACE(spent.turn);
        // A board of its own, which has built no column out of view yet.
        delete board;
        board = mount(new BoardLayout(environment()));
        // Runs first in the next turn and spends it down to what the case leaves,
        // before the board's fill.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [left = spent.leftNs] {
                while (TurnBudget::hasTimeLeftFor(left)) {
                }
            },
            Qt::QueuedConnection);
        board->setColumns(many, context);
        const qsizetype atFirst = board->builtColumnCount();
        ASSERT_LT(atFirst, kColumns);

        QApplication::processEvents();
        EXPECT_EQ(board->builtColumnCount(), atFirst);
        EXPECT_TRUE(board->isFilling());

        // A later turn with time left builds again: the next one, unless the machine is
        // so loaded that it too is spent before the board's fill runs.
        const QDeadlineTimer bound(10'000);
        while (board->builtColumnCount() == atFirst && !bound.hasExpired())
            QApplication::processEvents();
        EXPECT_GT(board->builtColumnCount(), atFirst) << "a turn with time left builds again";
        waitFilled();
        EXPECT_EQ(board->builtColumnCount(), kColumns);
    }
}

// A column out of view takes no rows beyond its first cards until it is built, and
// then fills a stretch at a time: built at the end of the fill it would make all its
// rows in one turn.
TEST_F(ManyColumnsBoardTest, AColumnBuiltLateFillsAfterwardsInStretches)
{
    const qsizetype longColumn = BoardLayout::kFirstCards + 300;
    QList<TaskEntry>& last = many.last().tasks;
    for (qsizetype i = last.size(); i < longColumn; ++i)
        last << task(QStringLiteral("long%1").arg(i));
    constexpr qsizetype kRowsPerTurn = 10;
    board->setRowsPerFillTurn(kRowsPerTurn);
    board->setColumns(many, context);
    ASSERT_FALSE(built(kColumns - 1));
    const QDeadlineTimer bound(10'000);
    while (!built(kColumns - 1) && !bound.hasExpired())
        QApplication::processEvents();
    ASSERT_TRUE(built(kColumns - 1));
    EXPECT_LE(built(kColumns - 1)->list()->model()->rowCount(), BoardLayout::kFirstCards + kRowsPerTurn);
    waitFilled();
    EXPECT_EQ(built(kColumns - 1)->list()->model()->rowCount(), longColumn);
}

// The first batch a column in view measures, laid out before its first frame, fills
// its view, in a short window as in a tall one (it has no more time than that frame).
TEST_F(BoardLayoutTest, AColumnsFirstBatchFillsItsViewInAShortAndATallWindow)
{
    // Enough columns that none measures a whole list's batch.
    QList<GroupedTasks> groups{{QStringLiteral("Длинная"), numberedTasks(QStringLiteral("a"), 200)}};
    for (int c = 1; c < 10; ++c)
        groups << GroupedTasks{QStringLiteral("Колонка %1").arg(c), numberedTasks(QStringLiteral("c%1-").arg(c), 2)};
    // A tall window's first batch is every first card the column holds.
    const struct
    {
        int height;
        bool restLater;
    } windows[] = {{800, true}, {2560, false}};
    for (const auto [height, restLater] : windows) {
        SCOPED_TRACE(height);
        window().resize(1280, height);
        QWidget page(&window());
        page.setGeometry(0, 0, 1280, height);
        auto* fresh = new BoardLayout(environment(), &page);
        fresh->setGeometry(page.rect());
        page.show();
        fresh->setColumns(groups, context);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        TaskListView* list = fresh->findChildren<BoardColumn*>().at(0)->list();
        // Painting lays out the first batch; the rest waits for later turns.
        list->viewport()->grab();
        int measured = 0;
        while (measured < list->model()->rowCount() && list->visualRect(list->model()->index(measured, 0)).isValid())
            ++measured;
        ASSERT_GT(measured, 0);
        if (restLater)
            EXPECT_LT(measured, list->model()->rowCount()) << "the column measures the rest in later batches";
        EXPECT_GE(list->visualRect(list->model()->index(measured - 1, 0)).bottom(), list->viewport()->height() - 1)
            << "the first batch fills the view";
    }
}

// A column's list measures the rows below its view a batch a turn, and only in a turn
// with time left: in one that the board's fill or a live list's build has spent, the
// batches of the columns in view would each come on top of it.
TEST_F(BoardLayoutTest, AColumnMeasuresItsRowsBelowTheViewOnlyInTurnsWithTimeLeft)
{
    // Every row of each column made at once: no fill step comes between the batches.
    constexpr int kRows = BoardLayout::kFirstCards;
    QList<GroupedTasks> groups;
    for (int c = 0; c < 4; ++c) {
        GroupedTasks group{QStringLiteral("Колонка %1").arg(c), {}};
        for (int row = 0; row < kRows; ++row)
            group.tasks << task(QStringLiteral("c%1r%2").arg(c).arg(row));
        groups << group;
    }
    board->setColumns(groups, context);
    TaskListView* list = columns().at(0)->list();
    const auto measured = [list] {
        int rows = 0;
        while (rows < list->model()->rowCount() && list->visualRect(list->model()->index(rows, 0)).isValid())
            ++rows;
        return rows;
    };
    const QDeadlineTimer bound(10'000);
    while (measured() == 0 && !bound.hasExpired())
        QApplication::processEvents();
    const int first = measured();
    ASSERT_GT(first, 0);
    ASSERT_LT(first, kRows) << "the column must measure its rows in more than one batch";

    // Runs first in the next turn and spends it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            while (TurnBudget::hasTimeLeft()) {
            }
        },
        Qt::QueuedConnection);
    QApplication::processEvents();
    EXPECT_EQ(measured(), first) << "no batch in a turn already spent";

    while (measured() < kRows && !bound.hasExpired())
        QApplication::processEvents();
    EXPECT_EQ(measured(), kRows) << "the turns with time left measure the rest";
}

// The list changes while most columns have no widgets yet: the whole board is handed
// over again, and a column built afterwards shows the new rows, not those it was first
// handed.
TEST_F(ManyColumnsBoardTest, ALiveChangeReachesAColumnNotBuiltYet)
{
    board->setColumns(many, context);
    const int changed = kColumns - 3;
    ASSERT_FALSE(built(changed));
    many[changed].tasks.removeFirst();
    many[changed].tasks << task(QStringLiteral("new1")) << task(QStringLiteral("new2"));
    board->setColumns(many, context);
    waitFilled();
    BoardColumn* column = built(changed);
    ASSERT_TRUE(column);
    const QList<TaskListRow>& rows = column->list()->listModel().rows();
    QStringList ids;
    for (const TaskListRow& row : rows)
        ids << row.task.id;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("c%1b").arg(changed), QStringLiteral("new1"), QStringLiteral("new2")}));
    EXPECT_EQ(column->findChild<QLabel*>(QStringLiteral("boardColumnCount"))->text(), QStringLiteral("3"));
}

// The arrow keys walk the rows of every column, built or not: stepping into a column
// not built yet builds it, and its list takes the keys.
TEST_F(ManyColumnsBoardTest, TheKeysMoveIntoAColumnNotBuiltYet)
{
    TaskKeyboardFocus& focus = environment()->keyboardFocus();
    board->setColumns(many, context);
    const QDeadlineTimer bound(10'000);
    while (focus.state().visibleTaskIds.size() < 2 * kColumns && !bound.hasExpired())
        QApplication::processEvents();
    ASSERT_EQ(focus.state().visibleTaskIds.size(), 2 * kColumns);
    int next = 0;
    while (next < kColumns && built(next))
        ++next;
    ASSERT_LT(next, kColumns) << "the board must not have built every column yet";

    focus.setActive(QStringLiteral("c%1b").arg(next - 1));
    focus.moveBy(1);
    EXPECT_EQ(focus.state().activeTaskId, QStringLiteral("c%1a").arg(next));
    BoardColumn* column = built(next);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->list()->listModel().indexOfTask(QStringLiteral("c%1a").arg(next)), 0);
    EXPECT_EQ(QApplication::focusWidget(), column->list());
}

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
    // A little way down, and far past a first screenful.
    for (const int scroll : {300, 3000}) {
        SCOPED_TRACE(scroll);
        QList<TaskEntry> many;
        for (int i = 0; i < 80; ++i)
            many << task(QStringLiteral("t%1-%2").arg(scroll).arg(i, 2, 10, QLatin1Char('0')));
        QList<GroupedTasks> shown;
        for (int column = 0; column < 6; ++column)
            shown << GroupedTasks{QStringLiteral("Колонка %1").arg(column), column == 0 ? many : QList<TaskEntry>{}};
        board->setColumns(shown, context);
        pump();
        QScrollBar* rows = columns().at(0)->list()->verticalScrollBar();
        ASSERT_GT(rows->maximum(), scroll) << "the column must be long enough to scroll";
        rows->setValue(scroll);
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
        EXPECT_EQ(columns().at(0)->list()->verticalScrollBar()->value(), scroll);
        EXPECT_EQ(board->horizontalScrollBar()->value(), boardScroll);
    }
}

// The keyboard walks the rows the columns show, column by column: the first screenful
// of each at first, then each stretch of the fill at its column's place, so that after
// the fill the arrow keys go down a whole column and on into the next. A task standing
// in two columns (grouped by label) is walked once, at its first; another list that
// reports its rows meanwhile gives the keys back to the board with its next stretch.
TEST_F(BoardLayoutTest, TheKeyboardWalksTheColumnsInOrderAsTheyFill)
{
    constexpr qsizetype kFirst = BoardLayout::kFirstCards;
    QList<TaskEntry> withRepeat = numberedTasks(QStringLiteral("c"), kFirst + 5);
    withRepeat.insert(kFirst + 2, task(QStringLiteral("a3")));
    // Repeats among the first cards and among the rest, of rows above them and of
    // rows further down (one of the first column's rest stands among the third's first).
    QList<TaskEntry> repeatsAbove = numberedTasks(QStringLiteral("b"), kFirst + 30);
    repeatsAbove.insert(2, task(QStringLiteral("a1")));
    repeatsAbove.insert(kFirst + 10, task(QStringLiteral("a%1").arg(kFirst + 20)));
    QList<TaskEntry> repeatsBoth = numberedTasks(QStringLiteral("c"), kFirst + 20);
    repeatsBoth.insert(1, task(QStringLiteral("b5")));
    repeatsBoth.insert(3, task(QStringLiteral("a%1").arg(kFirst + 30)));
    repeatsBoth.insert(kFirst + 8, task(QStringLiteral("b%1").arg(kFirst + 25)));
    const struct
    {
        const char* name;
        QList<GroupedTasks> columns;
        bool anotherListMeanwhile;
    } cases[] = {
        {"each task once",
         {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), kFirst + 40)},
          {QStringLiteral("Вторая"), numberedTasks(QStringLiteral("b"), 3)},
          {QStringLiteral("Третья"), numberedTasks(QStringLiteral("c"), kFirst + 17)}},
         false},
        {"a task in two columns",
         {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), kFirst + 40)}, {QStringLiteral("Вторая"), withRepeat}},
         false},
        {"tasks in two columns, above and below",
         {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), kFirst + 40)},
          {QStringLiteral("Вторая"), repeatsAbove},
          {QStringLiteral("Третья"), repeatsBoth}},
         false},
        {"another list reports meanwhile",
         {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), kFirst + 60)},
          {QStringLiteral("Вторая"), numberedTasks(QStringLiteral("b"), kFirst + 60)}},
         true},
    };
    TaskKeyboardFocus& focus = environment()->keyboardFocus();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        focus.setVisibleTasks({});
        auto* fresh = new BoardLayout(environment(), &window());
        fresh->setRowsPerFillTurn(7);
        fresh->show();
        fresh->setColumns(test.columns, context);
        QStringList whole;
        for (const GroupedTasks& column : test.columns) {
            for (const TaskEntry& entry : column.tasks) {
                if (!whole.contains(entry.id))
                    whole << entry.id;
            }
        }
        ASSERT_TRUE(fresh->isFilling());
        const QDeadlineTimer bound(10'000);
        while (focus.state().visibleTaskIds.isEmpty() && !bound.hasExpired())
            QApplication::processEvents();
        // Only rows shown are walked, each once.
        const QStringList early = focus.state().visibleTaskIds;
        EXPECT_LT(early.size(), whole.size());
        EXPECT_EQ(early.first(), whole.first());
        EXPECT_EQ(QSet<QString>(early.cbegin(), early.cend()).size(), early.size());
        if (test.anotherListMeanwhile) {
            auto* other = new TaskListView(environment(), &window());
            other->setRows({TaskListRow::forTask(task(QStringLiteral("x")))});
            while (focus.state().visibleTaskIds != QStringList{QStringLiteral("x")} && !bound.hasExpired())
                QApplication::processEvents();
            ASSERT_TRUE(fresh->isFilling()) << "the other list must report before the board has filled";
        }
        // The focused row keeps the focus through the fill.
        focus.setActive(early.at(1));
        while (fresh->isFilling() && !bound.hasExpired())
            QApplication::processEvents();
        pump();
        EXPECT_EQ(focus.state().visibleTaskIds, whole);
        EXPECT_EQ(focus.state().activeTaskId, early.at(1));

        // Down from the last row of the first column lands on the second's first.
        const QString lastOfFirst = test.columns.at(0).tasks.last().id;
        focus.setActive(lastOfFirst);
        focus.moveBy(1);
        EXPECT_EQ(focus.state().activeTaskId, whole.at(whole.indexOf(lastOfFirst) + 1));
        focus.moveBy(-1);
        EXPECT_EQ(focus.state().activeTaskId, lastOfFirst);
        delete fresh;
    }
}

// A column makes only its first cards at once: those below them come on the later
// turns, so that the column ends with every card, scrolls down to its last, and the
// keys go down past its first cards within the column, not on into the next.
TEST_F(BoardLayoutTest, ALongColumnShowsItsFirstCardsThenAllAndTheKeysGoPastThem)
{
    constexpr qsizetype kFirst = BoardLayout::kFirstCards;
    const struct
    {
        const char* name;
        QList<GroupedTasks> columns;
        int longColumn;
    } cases[] = {
        {"the first column", {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), kFirst + 30)},
                              {QStringLiteral("Вторая"), numberedTasks(QStringLiteral("b"), 2)}}, 0},
        {"one after a short column", {{QStringLiteral("Первая"), numberedTasks(QStringLiteral("a"), 3)},
                                      {QStringLiteral("Вторая"), numberedTasks(QStringLiteral("b"), kFirst + 1)},
                                      {QStringLiteral("Третья"), numberedTasks(QStringLiteral("c"), 2)}}, 1},
    };
    TaskKeyboardFocus& focus = environment()->keyboardFocus();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        focus.setVisibleTasks({});
        auto* fresh = new BoardLayout(environment(), &window());
        fresh->resize(window().size());
        fresh->show();
        fresh->setColumns(test.columns, context);
        const QList<TaskEntry>& whole = test.columns.at(test.longColumn).tasks;
        BoardColumn* column = fresh->findChildren<BoardColumn*>().at(test.longColumn);
        TaskListView* list = column->list();
        // Before the event loop runs: the first cards under the whole count.
        ASSERT_TRUE(fresh->isFilling());
        EXPECT_EQ(list->listModel().rowCount(), kFirst);
        EXPECT_EQ(column->findChild<QLabel*>(QStringLiteral("boardColumnCount"))->text(), QString::number(whole.size()));

        const QDeadlineTimer bound(10'000);
        while (fresh->isFilling() && !bound.hasExpired())
            QApplication::processEvents();
        ASSERT_FALSE(fresh->isFilling());
        QStringList shown;
        for (const TaskEntry& entry : whole)
            shown << entry.id;
        EXPECT_EQ(list->listModel().taskIds(), shown);

        // Scrolled to its end, the column shows its last card.
        const QModelIndex last = list->model()->index(int(whole.size()) - 1, 0);
        const auto lastInView = [&] {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            const QRect rect = list->visualRect(last);
            return rect.isValid() && list->viewport()->rect().contains(rect);
        };
        while (!lastInView() && !bound.hasExpired())
            QApplication::processEvents();
        EXPECT_TRUE(lastInView());
        list->verticalScrollBar()->setValue(0);

        // Down from the last of the first cards lands on the card below it.
        while (!focus.state().visibleTaskIds.contains(whole.last().id) && !bound.hasExpired())
            QApplication::processEvents();
        focus.setActive(whole.at(kFirst - 1).id);
        focus.moveBy(1);
        EXPECT_EQ(focus.state().activeTaskId, whole.at(kFirst).id);
        const QModelIndex below = list->model()->index(int(kFirst), 0);
        const auto belowInView = [&] { return list->viewport()->rect().intersects(list->visualRect(below)); };
        while (!belowInView() && !bound.hasExpired())
            QApplication::processEvents();
        EXPECT_TRUE(belowInView()) << "the column scrolls to the card the keys moved to";
        delete fresh;
    }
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

// After an earlier column goes, each later column keeps its own group's scroll rather
// than taking over the one of the column that stood in its place.
TEST_F(BoardLayoutTest, EachColumnKeepsItsGroupsScrollWhenAnEarlierColumnGoes)
{
    const auto longColumn = [](const QString& prefix) {
        QList<TaskEntry> tasks;
        for (int i = 0; i < 60; ++i)
            tasks << task(prefix + QString::number(i));
        return tasks;
    };
    const GroupedTasks first{QStringLiteral("Первая"), longColumn(QStringLiteral("a"))};
    const GroupedTasks second{QStringLiteral("Вторая"), longColumn(QStringLiteral("b"))};
    const GroupedTasks third{QStringLiteral("Третья"), longColumn(QStringLiteral("c"))};
    board->setColumns({first, second, third}, context);
    pump();
    const QList<BoardColumn*> shown = columns();
    ASSERT_EQ(shown.size(), 3);
    const auto scrollOf = [](BoardColumn* column) { return column->list()->verticalScrollBar(); };
    ASSERT_GT(scrollOf(shown.at(0))->maximum(), 500);
    scrollOf(shown.at(0))->setValue(100);
    scrollOf(shown.at(1))->setValue(250);
    scrollOf(shown.at(2))->setValue(500);

    board->setColumns({second, third}, context);
    pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* strip = board->widget();
    QList<BoardColumn*> left;
    for (BoardColumn* column : columns()) {
        if (column->isVisibleTo(strip))
            left << column;
    }
    ASSERT_EQ(left.size(), 2);
    std::sort(left.begin(), left.end(), [](BoardColumn* a, BoardColumn* b) { return a->x() < b->x(); });
    EXPECT_EQ(left.at(0), shown.at(1));
    EXPECT_EQ(scrollOf(left.at(0))->value(), 250);
    EXPECT_EQ(scrollOf(left.at(1))->value(), 500);
    EXPECT_EQ(left.at(0)->list()->listModel().rowAt(0).task.id, QStringLiteral("b0"));

    // The group comes back at its place, as a column of its own.
    board->setColumns({first, second, third}, context);
    pump();
    EXPECT_EQ(scrollOf(shown.at(1))->value(), 250);
    EXPECT_EQ(scrollOf(shown.at(2))->value(), 500);
}

// A live change that takes a column away while a row of the last column is carried
// in the platform's own drag loop: the loop and the list it started from run on,
// and a column whose own row is carried goes only once its drag has ended.
TEST_F(BoardLayoutTest, AColumnTakenAwayDuringARealDragLeavesTheDragRunning)
{
    if (!test::continueOnPlatform(QStringLiteral("minimal")))
        return;
    struct Case
    {
        const char* name;
        QStringList keptTitles;
    };
    const GroupedTasks first{QStringLiteral("Первая"), {task("a")}};
    const GroupedTasks second{QStringLiteral("Вторая"), {task("b")}};
    const GroupedTasks last{QStringLiteral("Последняя"), {task("c")}};
    for (const Case& change : {Case{"an earlier column goes", {QStringLiteral("Первая"), QStringLiteral("Последняя")}},
                               Case{"the dragged row's column goes", {QStringLiteral("Первая"), QStringLiteral("Вторая")}}}) {
        SCOPED_TRACE(change.name);
        board->setColumns({first, second, last}, context);
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<BoardColumn*> shown;
        for (BoardColumn* column : columns()) {
            if (column->isVisibleTo(board->widget()))
                shown << column;
        }
        std::sort(shown.begin(), shown.end(), [](BoardColumn* a, BoardColumn* b) { return a->x() < b->x(); });
        ASSERT_EQ(shown.size(), 3);
        const QPointer<TaskListView> source(shown.at(2)->list());
        QList<GroupedTasks> kept;
        for (const GroupedTasks& group : {first, second, last}) {
            if (change.keptTitles.contains(group.title))
                kept << group;
        }

        bool sourceLivedThroughTheChange = false;
        const bool dragged = test::dragTaskWhile(source, QStringLiteral("c"), [&] {
            board->setColumns(kept, context);
            test::runALiveChange([] { settle(); });
            sourceLivedThroughTheChange = source && source->draggingTaskId() == QStringLiteral("c");
        });
        ASSERT_TRUE(dragged) << "the drag loop did not run";
        EXPECT_TRUE(sourceLivedThroughTheChange) << "the list the drag started from went during the drag";
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool sourceKept = change.keptTitles.contains(QStringLiteral("Последняя"));
        EXPECT_EQ(bool(source), sourceKept) << "a column whose group is gone goes once the drag has ended";
        if (source)
            EXPECT_TRUE(source->draggingTaskId().isEmpty());
    }
}

} // namespace
} // namespace korvane
