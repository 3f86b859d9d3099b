/*
 * Drives a real task list widget with simulated mouse and drag events, then checks how its rows
 * animate, leave and travel. The fixture stores tasks, feeds open ones to the list and replaces
 * the animation clock, so a test usually goes: input, setRows with freshly read rows, advance the
 * time, check. Completion is written to the store at once, while the list may still show the
 * finished row until its fade ends. The last two tests swap in a fake drag runner, and there real
 * timers and event loops matter instead of the fake clock.
 */
#include "features/tasks/application/task_controller.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_drag.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_animations.h"
#include "features/task_views/presentation/upcoming_screen.h"
#include "features/tasks/application/selected_task_ids.h"
#include "shared/util/local_date_time.h"
#include "shared/theme/app_motion.h"

#include "task_view_fixture.h"

#include <QDragMoveEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace korvane::test {
namespace {

using Kind = TaskRowAnimations::Kind;

// The rows' animations on a fake clock: each step sets the time and ticks once.
class TaskRowAnimationTest : public TaskViewFixture
{
protected:
    // Forces full motion whatever the desktop prefers, and stores both tasks before a test builds
    // its list.
    TaskRowAnimationTest()
    {
        AppMotion::setReducedOverride(false);
        addTask(QStringLiteral("t1"), [](TasksCompanion& t) { t.title = QStringLiteral("Купить хлеб"); });
        addTask(QStringLiteral("t2"), [](TasksCompanion& t) { t.title = QStringLiteral("Позвонить в банк"); });
    }
    // The override is process-wide, so clearing it keeps one test's choice from reaching the next.
    ~TaskRowAnimationTest() override { AppMotion::setReducedOverride(std::nullopt); }

    TaskListView* makeList(int width = 1200)
    {
        window().resize(width, 800);
        auto* list = new TaskListView(environment(), &window());
        list->setGeometry(0, 0, width, 700);
        // Installed before any rows or clicks arrive, so no animation can take its start time from
        // the real clock.
        list->rowAnimations().setClock([this] { return m_now; });
        list->show();
        list->setRows(openRows());
        pump();
        return list;
    }
    // What an open-tasks list shows after a write, as its screen would pass it.
    QList<TaskListRow> openRows()
    {
        // Reads the store anew on each call, in the fixed order t1, t2. After t1 is completed the
        // result holds t2 alone, even while the list still displays both.
        QList<TaskListRow> rows;
        for (const QString& id : {QStringLiteral("t1"), QStringLiteral("t2")}) {
            const TaskEntry task = storedTask(id);
            if (!task.isCompleted)
                rows << TaskListRow::forTask(task);
        }
        return rows;
    }
    // Asks the list's own model, so rows kept only for their fade are included, unlike in
    // openRows().
    static QStringList shownIds(TaskListView* list)
    {
        QStringList ids;
        for (const TaskListRow& row : list->listModel().rows())
            ids << row.task.id;
        return ids;
    }
    // The checkbox position depends on the row's rectangle, its content and the compact layout, so
    // it is computed from the live list rather than fixed.
    void clickCheckbox(TaskListView* list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          TaskCardPainter::checkboxRect(rect, list->listModel().rowAt(row), list->isCompact()).center());
    }
    // Time must move before the tick, which reads the clock. A large step is one jump with no
    // frames in between.
    void advance(TaskListView* list, qint64 ms)
    {
        m_now += ms;
        list->rowAnimations().tick();
    }

    // Milliseconds, changed only by advance(). Between calls time stands still, so an animation
    // can be checked at its exact starting value.
    qint64 m_now = 1000;
};

TEST_F(TaskRowAnimationTest, ACompletedRowPopsItsMarkThenFadesOutBeforeLeaving)
{
    TaskListView* list = makeList();
    // Attached after the list is filled, so repaints from the setup are not recorded.
    QSignalSpy repaints(&list->rowAnimations(), &TaskRowAnimations::rowChanged);
    clickCheckbox(list, 0);
    ASSERT_TRUE(storedTask(QStringLiteral("t1")).isCompleted) << "the write is not held back by the animation";
    EXPECT_EQ(list->rowAnimations().checkProgress(QStringLiteral("t1")), 0.0);

    // These rows lack t1. The list itself has to keep it, in its old place and in its completed
    // state.
    list->setRows(openRows());
    EXPECT_EQ(shownIds(list), (QStringList{QStringLiteral("t1"), QStringLiteral("t2")})) << "kept while it fades";
    EXPECT_TRUE(list->isLeaving(QStringLiteral("t1")));
    EXPECT_TRUE(list->listModel().rowAt(0).task.isCompleted());

    // A drop target asks the screen about its own rows, which no longer hold t1.
    QList<int> askedRows;
    // The callback receives an index into the screen's rows, not the displayed ones. With t1
    // fading at row 0, t2 is displayed at row 1 but is the screen's row 0, so hovering over it
    // must ask for 0.
    list->setDayDrops([&](int row) { askedRows << row; return QDate(2030, 1, 1); }, [](const DraggedTask&, const QDate&) {});
    // The drag event only borrows the mime data, so the payload has to outlive it.
    std::unique_ptr<QMimeData> payload(taskMimeData(storedTask(QStringLiteral("t2"))));
    const QPoint overT2 = list->visualRect(list->model()->index(1, 0)).center();
    QDragEnterEvent enter(overT2, Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_EQ(askedRows, QList<int>{0});
    QDragLeaveEvent leave;
    QApplication::sendEvent(list->viewport(), &leave);

    advance(list, 120);
    EXPECT_GT(*list->rowAnimations().checkProgress(QStringLiteral("t1")), 1.0) << "the mark overshoots a little";
    const double midway = *list->rowAnimations().fadeOpacity(QStringLiteral("t1"));
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 1.0);

    // Together with the 120 ms above this is past the full fade, whatever the constant's value,
    // since the click and setRows both happened at time 1000.
    advance(list, TaskRowAnimations::kFadeOutMs);
    EXPECT_EQ(shownIds(list), QStringList{QStringLiteral("t2")});
    EXPECT_FALSE(list->isLeaving(QStringLiteral("t1")));
    for (const QList<QVariant>& repaint : repaints)
        EXPECT_EQ(repaint.at(0).toString(), QStringLiteral("t1")) << "only the animated row repaints";
}

TEST_F(TaskRowAnimationTest, UndoWhileFadingBringsTheRealRowBack)
{
    TaskListView* list = makeList();
    clickCheckbox(list, 0);
    list->setRows(openRows());
    advance(list, 100);
    ASSERT_TRUE(list->isLeaving(QStringLiteral("t1")));

    // Goes straight to the controller, so the list learns of the undo only from the next setRows.
    // That call must drop the fade entirely: an empty value, not merely an opacity reset to 1.
    environment()->controller().setCompleted(QStringLiteral("t1"), false);
    list->setRows(openRows());
    EXPECT_FALSE(list->isLeaving(QStringLiteral("t1")));
    EXPECT_FALSE(list->rowAnimations().fadeOpacity(QStringLiteral("t1")).has_value());
    EXPECT_EQ(shownIds(list), (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
    EXPECT_FALSE(list->listModel().rowAt(0).task.isCompleted());
}

TEST_F(TaskRowAnimationTest, ReducedMotionRemovesTheRowAtOnce)
{
    // Set before the click, as that is where the mark's animation would start. An empty progress
    // means none was started, which differs from the 0.0 of one just begun.
    AppMotion::setReducedOverride(true);
    TaskListView* list = makeList();
    clickCheckbox(list, 0);
    EXPECT_FALSE(list->rowAnimations().checkProgress(QStringLiteral("t1")).has_value());
    list->setRows(openRows());
    EXPECT_EQ(shownIds(list), QStringList{QStringLiteral("t2")});
}

TEST_F(TaskRowAnimationTest, ASwipeLetGoShortOfTheThresholdSpringsBack)
{
    TaskListView* list = makeList(600);
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    const QPoint from = rect.center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // Five moves of 20 px end at 100 px, the same point as the release. The clock is frozen, so
    // the spring still reports exactly 100 afterwards.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(list->viewport(), from + QPoint(20 * step, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from + QPoint(100, 0));

    EXPECT_FALSE(storedTask(QStringLiteral("t1")).isCompleted);
    EXPECT_EQ(list->rowAnimations().springOffset(QStringLiteral("t1")), 100) << "starts where the finger let go";
    advance(list, TaskRowAnimations::kSpringBackMs / 2);
    const int half = *list->rowAnimations().springOffset(QStringLiteral("t1"));
    // The spring eases out: at half its time more than 70 of the 100 px are covered, where a
    // linear return would still be at 50.
    EXPECT_LT(half, 30);
    advance(list, TaskRowAnimations::kSpringBackMs);
    EXPECT_FALSE(list->rowAnimations().springOffset(QStringLiteral("t1")).has_value()) << "back in place";
}

// The upcoming feed below 900 px: holding a row for 500 ms picks the task up for a
// drop on a day; wider windows keep the long press for selecting.
TEST_F(TaskRowAnimationTest, UpcomingRowsStartADragAfterALongPressOnNarrowWindows)
{
    // Due tomorrow relative to the current date, so the task is upcoming whenever the test runs.
    addTask(QStringLiteral("t3"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Сдать отчёт");
        t.dueDate = localDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
    });
    struct Case
    {
        int width;
        bool drags;
    };
    // Two widths lie below the 900 px limit and one above it.
    for (const Case c : {Case{600, true}, Case{800, true}, Case{1280, false}}) {
        window().resize(c.width, 800);
        auto* screen = mount(new UpcomingScreen(environment()));
        TaskListView* list = screen->list();
        QStringList dragged;
        // Stands in for the real drag. The dragged id is checked inside because it is set only
        // while the runner is active; after the release it must be empty again.
        list->setDragRunner([&](QWidget*, const TaskEntry& task) {
            dragged << task.id;
            EXPECT_EQ(list->draggingTaskId(), task.id) << "the row stays, dimmed, while it travels";
            return Qt::MoveAction;
        });
        const int row = list->listModel().indexOfTask(QStringLiteral("t3"));
        ASSERT_GE(row, 0);
        // The row may lie outside the visible area, and a press there would miss it.
        list->scrollTo(list->model()->index(row, 0));
        pump();
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, point);
        // Held until the long press has done its work (a drag or a selection), however
        // slowly the machine runs its timer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dragged.isEmpty() || environment()->selection().contains(QStringLiteral("t3")); },
                                    10000))
            << c.width;
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(dragged, c.drags ? QStringList{QStringLiteral("t3")} : QStringList()) << c.width;
        EXPECT_EQ(environment()->selection().contains(QStringLiteral("t3")), !c.drags) << c.width;
        EXPECT_TRUE(list->draggingTaskId().isEmpty());
        // The selection belongs to the environment and outlives the screen. If t3 stayed selected,
        // the wait in a following case would end before its long press had fired.
        environment()->selection().clear();
        delete screen;
    }
}

// A drag turns its own event loop until the drop, and what the drop writes may
// rebuild the screen that holds the list: once gone, the list is not touched again.
TEST_F(TaskRowAnimationTest, AListDeletedWhileItsDragRunsIsLeftAlone)
{
    // Becomes null when the list is destroyed, which is what the final check relies on.
    QPointer<TaskListView> list = makeList();
    list->setDragRunner([&list](QWidget*, const TaskEntry&) {
        QEventLoop drag;
        // Runs inside the nested loop, so that loop also handles the deferred deletion. Quitting
        // from a second zero timer lets the deletion happen before the runner returns.
        QTimer::singleShot(0, &drag, [&] {
            list->deleteLater();
            QTimer::singleShot(0, &drag, &QEventLoop::quit);
        });
        drag.exec();
        return Qt::MoveAction;
    });
    // The viewport is a child of the list and dies with it, so this pointer must not be used after
    // the move is delivered.
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Twice the platform's drag distance, so the move clearly counts as a drag and not as a shaky
    // click.
    const QPoint moved = start + QPoint(0, 2 * QApplication::startDragDistance());
    // A move names no changed button but reports the left one as held. sendEvent delivers it
    // synchronously, so the whole drag has finished by the next line.
    QMouseEvent move(QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(list.isNull()) << "the drag ran and the list went during it";
}

} // namespace
} // namespace korvane::test
