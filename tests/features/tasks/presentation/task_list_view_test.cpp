/*
 * Exercises the task list through its real view: row updates, gradual filling, clicks, swipes,
 * tooltips, repainting, keyboard focus and the context menu. Rows are usually built from stored
 * tasks or by hand and given to setRows; after a pump of the event loop the tests click at
 * rectangles taken from the painter or delegate and read back the store, the message shown or the
 * ids in opened. Views are mostly children of the fixture's window, and layout and detail lookups
 * finish in the event loop, so a check made before the pump would see an earlier state.
 */
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_context_menu.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_keyboard_focus.h"

#include "task_view_fixture.h"

#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/overlay_registry.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/project_dao.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QLabel>
#include <QSignalSpy>

#include <sqlite3.h>

namespace korvane {
namespace {

class TaskListViewTest : public test::TaskViewFixture
{
protected:
    // Makes a row without storing its task, for tests that need the view or model but no write.
    TaskListRow row(const QString& id, const QString& title, int priority = 4)
    {
        TaskEntry task;
        task.id = id;
        task.title = title;
        task.priority = priority;
        return TaskListRow::forTask(task);
    }
};

TEST_F(TaskListViewTest, ModelUpdatesRowByRowAndKeepsUntouchedRows)
{
    TaskListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows({row("a", "Альфа"), row("b", "Бета"), row("c", "Гамма"), TaskListRow::addTask()});
    // Connected after the first fill, so the counts belong to the steps alone.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    struct Step
    {
        const char* name;
        QList<TaskListRow> rows;
        int changes, inserts, removes, moves;
    };
    // Each step starts from the rows the step before left, so their order matters. In the fourth,
    // c goes from below a to the top with a new priority: that must be one move and one change,
    // not moves of n and a around it.
    const std::vector<Step> steps{
        {"one title changes", {row("a", "Альфа"), row("b", "Бета!"), row("c", "Гамма"), TaskListRow::addTask()}, 1, 0, 0, 0},
        {"a task is completed and leaves", {row("a", "Альфа"), row("c", "Гамма"), TaskListRow::addTask()}, 0, 0, 1, 0},
        {"a new one arrives", {row("n", "Новая"), row("a", "Альфа"), row("c", "Гамма"), TaskListRow::addTask()}, 0, 1, 0, 0},
        {"a priority change moves one", {row("c", "Гамма", 1), row("n", "Новая"), row("a", "Альфа"), TaskListRow::addTask()}, 1, 0, 0, 1},
        {"nothing changes", {row("c", "Гамма", 1), row("n", "Новая"), row("a", "Альфа"), TaskListRow::addTask()}, 0, 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        changed.clear();
        inserted.clear();
        removed.clear();
        moved.clear();
        model.setRows(step.rows);
        EXPECT_EQ(changed.size(), step.changes);
        EXPECT_EQ(inserted.size(), step.inserts);
        EXPECT_EQ(removed.size(), step.removes);
        EXPECT_EQ(moved.size(), step.moves);
        // This spy is not cleared between steps, so no step may have reset the model.
        EXPECT_EQ(resets.size(), 0);
        QStringList keys;
        for (const TaskListRow& r : model.rows())
            keys << r.key();
        QStringList wanted;
        for (const TaskListRow& r : step.rows)
            wanted << r.key();
        EXPECT_EQ(keys, wanted);
        EXPECT_EQ(model.rows(), step.rows);
    }
}

// A long list fills below its first screenful a step at a time, each step asked for
// right below the rows shown, at most kFillRowsPerTurn rows a turn, until it shows
// every row once. What happens meanwhile wins: rows set replace what was due, a row
// put in place makes the list take all its rows at once, and a list closed asks
// for nothing more; none of them leaves a row missing or shown twice.
TEST_F(TaskListViewTest, AFillAddsStepsBelowTheRowsShownAndWhatHappensMeanwhileWins)
{
    // More rows than two full turns can add, so the fill is still under way after the first step
    // and can be interrupted.
    const qsizetype total = 2 * TaskListView::kFillRowsPerTurn + 10;
    QList<TaskListRow> all;
    for (qsizetype i = 0; i < total; ++i)
        all << row(QStringLiteral("t%1").arg(i), QStringLiteral("Задача %1").arg(i));
    const QList<TaskListRow> first = all.mid(0, TaskListView::kFirstScreenfulRows);
    const QList<TaskListRow> other{row(QStringLiteral("n"), QStringLiteral("Новая"))};
    enum class Meanwhile { Nothing, RowsSet, RowPutInPlace, Closed };
    struct Case
    {
        const char* name;
        Meanwhile meanwhile;
        QList<TaskListRow> shownAfter;
    };
    for (const Case& c : {Case{"filled to the end", Meanwhile::Nothing, all},
                          Case{"rows set meanwhile", Meanwhile::RowsSet, other},
                          Case{"a row put in place meanwhile", Meanwhile::RowPutInPlace, all},
                          Case{"closed meanwhile", Meanwhile::Closed, {}}}) {
        SCOPED_TRACE(c.name);
        // The pointer turns null when the list is deleted, which the turn and the loops below test
        // before they touch it.
        QPointer<TaskListView> list = new TaskListView(environment(), &window());
        list->resize(400, 600);
        list->show();
        // Shared with the callback, so the count can still be read after the list and its callback
        // are gone.
        auto asked = std::make_shared<int>(0);
        list->setRowsFromFirstScreenful(first, [list, all, asked](qsizetype from, qsizetype count) {
            ++*asked;
            // All at once, or the next step right below the rows shown.
            if (from > 0) {
                EXPECT_EQ(count, TaskListView::kFillRowsPerStep);
                EXPECT_EQ(list->listModel().rows(), all.mid(0, from));
            }
            // A step asks for the full count even near the end, where mid returns just the rows
            // that are left.
            return all.mid(from, std::min<qsizetype>(count, all.size()));
        });
        // The call returns with the first rows alone; the others come in later turns of the event
        // loop.
        ASSERT_TRUE(list->isFilling());
        ASSERT_EQ(list->listModel().rows(), first);
        // A turn of the fill adds at most kFillRowsPerTurn rows.
        qsizetype shown = list->listModel().rowCount();
        const auto turn = [&] {
            QCoreApplication::processEvents();
            if (!list)
                return;
            // Checked for the undisturbed fill alone, since the other cases may exchange or
            // complete the rows in one go.
            if (c.meanwhile == Meanwhile::Nothing)
                EXPECT_LE(list->listModel().rowCount() - shown, TaskListView::kFillRowsPerTurn);
            shown = list->listModel().rowCount();
        };
        // One limit of ten seconds covers both loops, so a fill that stalls ends in a failed check
        // and not in a hang.
        const QDeadlineTimer bound(10'000);
        // Waits until a step has been asked for, so that what happens next falls in the middle of
        // the fill.
        while (*asked == 0 && !bound.hasExpired())
            turn();
        ASSERT_TRUE(list->isFilling());
        if (c.meanwhile == Meanwhile::RowsSet) {
            list->setRows(other);
            EXPECT_FALSE(list->isFilling());
        } else if (c.meanwhile == Meanwhile::RowPutInPlace) {
            // The rows expected afterwards are those the callback gives for the whole list,
            // without this extra one.
            list->insertRowAt(0, other.front());
        } else if (c.meanwhile == Meanwhile::Closed) {
            delete list.data();
        }
        const int askedBefore = *asked;
        while (list && list->isFilling() && !bound.hasExpired())
            turn();
        if (!list) {
            // Gives a step still queued for the deleted list the chance to run; the unchanged
            // count shows that none did.
            pump();
            EXPECT_EQ(*asked, askedBefore);
            continue;
        }
        EXPECT_FALSE(list->isFilling());
        if (c.meanwhile == Meanwhile::RowsSet)
            EXPECT_EQ(*asked, askedBefore);
        const QStringList ids = list->listModel().taskIds();
        EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size()) << "no row shown twice";
        EXPECT_EQ(list->listModel().rows(), c.shownAfter);
        delete list.data();
    }
}

TEST_F(TaskListViewTest, RowsSpeakTheirContentAndTheCheckboxCompletesWithUndo)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Позвонить маме");
        t.priority = qint64(2);
    });
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 0, 1200, 700);
    list->show();
    TaskListRow shown = TaskListRow::forTask(storedTask(QStringLiteral("t1")));
    // The name is given on the row itself, as the stored task has no project here.
    shown.projectName = QStringLiteral("Дом");
    list->setRows({shown});
    pump();
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Позвонить маме, приоритет 2, проект Дом"));

    const QRect rect = list->visualRect(list->model()->index(0, 0));
    // The position comes from the painter's own geometry, so the click follows the checkbox when
    // the layout changes. The pump above is needed for the row to have its final rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TaskCardPainter::checkboxRect(rect, shown, false).center());
    EXPECT_TRUE(storedTask(QStringLiteral("t1")).isCompleted);
    EXPECT_EQ(snackText(), QStringLiteral("Задача выполнена"));

    // A click on the body opens the task, or toggles it while a selection exists.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(opened, QStringList{QStringLiteral("t1")});
    // Selecting an id that is not in the list is enough to switch clicks from opening to
    // selecting.
    environment()->selection().toggle(QStringLiteral("other"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(environment()->selection().contains(QStringLiteral("t1")));
    // Still the one opening from the click before the selection.
    EXPECT_EQ(opened.size(), 1);
}

// The window's row details (project name, labels, subtask counts) are filled into
// the rows the view holds and brought up to date there when they change: after each
// kind of write the rows equal those a new view makes of the same screen rows, and a
// detail the screen gave itself stays as it was given.
TEST_F(TaskListViewTest, RowDetailsFollowEveryWriteAsAFreshViewShowsThem)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addProject(QStringLiteral("p2"), QStringLiteral("Дом"));
    const QString urgent = addLabel(QStringLiteral("срочно"));
    const QString calls = addLabel(QStringLiteral("звонки"));
    // Tasks a, b and c belong to p1 and d to p2, so a change to p1 touches several rows at once.
    for (const char* id : {"a", "b", "c", "d"}) {
        addTask(QString::fromLatin1(id), [id](TasksCompanion& task) {
            task.projectId = id[0] == 'd' ? QStringLiteral("p2") : QStringLiteral("p1");
        });
    }
    link(QStringLiteral("a"), urgent);
    link(QStringLiteral("b"), urgent);
    link(QStringLiteral("b"), calls);
    const QString item = db().checkItemDao().addItem(QStringLiteral("a"), QStringLiteral("Шаг"), QStringLiteral("p1"),
                                                     std::nullopt, 4);
    // Reads the tasks anew on each call. Row 0 is the header, so row 4 is d, whose stored project
    // differs from the name set here.
    const auto screenRows = [this] {
        QList<TaskListRow> rows{TaskListRow::header(QStringLiteral("Задачи"))};
        for (const char* id : {"a", "b", "c", "d"})
            rows << TaskListRow::forTask(storedTask(QString::fromLatin1(id)));
        // The screen names this one itself.
        rows[4].projectName = QStringLiteral("Свой");
        rows[4].labelNames = QStringList{QStringLiteral("своя")};
        return rows;
    };
    auto* list = new TaskListView(environment(), &window());
    list->setRows(screenRows());
    pump();
    // Builds a second view without a parent, lets it load its details, and returns a copy of its
    // rows before it is destroyed.
    const auto freshRows = [&] {
        TaskListView fresh(environment());
        fresh.setRows(screenRows());
        pump();
        return fresh.listModel().rows();
    };
    // Comparing two views would also pass if neither filled in any details, so the next checks
    // name actual values. Row b shows its labels with звонки first although срочно was linked
    // first.
    ASSERT_EQ(list->listModel().rows(), freshRows());
    ASSERT_EQ(list->listModel().rows().at(1).projectName, QStringLiteral("Работа"));
    ASSERT_EQ(list->listModel().rows().at(2).labelNames, (QStringList{QStringLiteral("звонки"), QStringLiteral("срочно")}));
    ASSERT_EQ(list->listModel().rows().at(1).checkTotal, 1);

    // The writes build on one another and cannot be reordered freely: the subtask is ticked before
    // it is deleted, and b loses calls first, so that deleting urgent at the end leaves it without
    // labels.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"a project renamed", [&] { db().projectDao().updateProject(QStringLiteral("p1"), {.name = QStringLiteral("Офис")}); }},
        {"a label renamed", [&] { renameLabel(urgent, QStringLiteral("важно")); }},
        {"a label taken off", [&] {
             db().deleteWhere(db().taskLabels(), QStringLiteral("task_id = ?1 AND label_id = ?2"), {QStringLiteral("b"), calls});
         }},
        {"a label put on", [&] { link(QStringLiteral("c"), calls); }},
        {"a subtask done", [&] { db().checkItemDao().toggleItem(item, true); }},
        {"a subtask deleted", [&] { db().checkItemDao().deleteItem(item); }},
        {"a project archived", [&] { db().projectDao().updateProject(QStringLiteral("p1"), {.isArchived = true}); }},
        {"a label deleted", [&] { db().deleteWhere(db().labels(), QStringLiteral("id = ?1"), {urgent}); }},
    };
    for (const auto& write : writes) {
        write.write();
        pump();
        const QList<TaskListRow> shown = list->listModel().rows();
        EXPECT_EQ(shown, freshRows()) << write.name;
        EXPECT_EQ(shown.at(4).projectName, QStringLiteral("Свой")) << write.name;
        EXPECT_EQ(shown.at(4).labelNames, QStringList{QStringLiteral("своя")}) << write.name;
    }
    // The end state in plain values: an archived project gives no name, and with both labels and
    // the subtask gone nothing of them lingers in the rows.
    EXPECT_EQ(list->listModel().rows().at(1).projectName, std::nullopt);
    EXPECT_TRUE(list->listModel().rows().at(2).labelNames.isEmpty());
    EXPECT_EQ(list->listModel().rows().at(1).checkTotal, 0);
}

// A subtask row's ring ticks the subtask with an undo. A refused write, the tick or
// its undo, says so and stores nothing.
TEST_F(TaskListViewTest, ASubtaskRingTicksWithUndoAndARefusedWriteSaysSo)
{
    addTask(QStringLiteral("t"), [](TasksCompanion& t) { t.title = QStringLiteral("Отчёт"); });
    const QString id = db().checkItemDao().addItem(QStringLiteral("t"), QStringLiteral("Собрать цифры"), std::nullopt,
                                                   std::nullopt, 4);
    // Reads the store on each call, so it reports what was written and not what the row shows.
    const auto ticked = [&] { return db().checkItemDao().forTask(QStringLiteral("t")).first().isCompleted; };
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 0, 1200, 700);
    list->show();
    list->setRows({TaskListRow::forSubtask({db().checkItemDao().forTask(QStringLiteral("t")).first(),
                                            storedTask(QStringLiteral("t"))})});
    pump();
    const QPoint ring = TaskRowDelegate::subtaskRingRect(list->visualRect(list->model()->index(0, 0))).center();

    // The fault covers the click alone and is lifted without a pump, so the tick has to be written
    // while the click is handled.
    db().connection().setWriteFault(SQLITE_FULL);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ring);
    db().connection().setWriteFault(std::nullopt);
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_FALSE(ticked());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ring);
    EXPECT_TRUE(ticked());
    ASSERT_EQ(snackText(), QStringLiteral("Подзадача выполнена"));
    db().connection().setWriteFault(SQLITE_BUSY);
    // The action button of the current message is the undo of the tick just made; the message must
    // still be up, hence the ASSERT on its text before.
    AppSnack::current(&window())->actionButton()->click();
    db().connection().setWriteFault(std::nullopt);
    // The subtask stays ticked because it was the undo that could not be stored.
    EXPECT_TRUE(ticked());
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_EQ(opened, QStringList()) << "the ring does not open the task";
}

TEST_F(TaskListViewTest, TheCheckboxSpeaksItsStateAndTheButtonsOfARowSayWhatTheyDo)
{
    TaskListRow open = row(QStringLiteral("open"), QStringLiteral("Позвонить"));
    // The entry is taken out as a copy, changed and put back whole; the completed row below is
    // made in the same way.
    TaskEntry inProject = open.task.entry();
    inProject.projectId = QStringLiteral("p1");
    open.task = inProject;
    open.projectName = QStringLiteral("Дом");
    open.setAssignee(TaskTileAssignee{QStringLiteral("Анна"), QStringLiteral("u-anna"), std::nullopt});
    TaskListRow done = row(QStringLiteral("done"), QStringLiteral("Купить хлеб"));
    TaskEntry completed = done.task.entry();
    completed.isCompleted = true;
    done.task = completed;
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 0, 1200, 700);
    list->show();
    list->setRows({open, done});
    pump();

    const QModelIndex first = list->model()->index(0, 0);
    const QModelIndex second = list->model()->index(1, 0);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(first.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Отметить выполненной"));
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(second.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Задача выполнена"));
    EXPECT_TRUE(list->model()->flags(first) & Qt::ItemIsUserCheckable);

    // Returns the tooltip the view shows at a point, or an empty string. It hides the previous
    // tooltip first, which would otherwise be read as the answer, and sends the event directly, so
    // there is no hover delay to wait for.
    const auto toolTipAt = [list](const QPoint& pos) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QRect rect = list->rowRect(first);
    const QPoint avatar = TaskCardPainter::avatarRect(rect, open, false).center();
    const QPoint remove = TaskCardPainter::deleteRect(rect, open, false).center();
    // Finds the row by hit test, so the check also proves that the avatar's point lies inside a
    // row of the view.
    const QModelIndex atAvatar = list->indexAt(avatar);
    ASSERT_TRUE(atAvatar.isValid());
    EXPECT_EQ(TaskCardPainter::toolTipAt(list->rowRect(atAvatar), list->listModel().rowAt(atAvatar.row()),
                                         list->isCompact(), false, avatar),
              QStringLiteral("Ответственный: Анна"));
    EXPECT_EQ(toolTipAt(avatar), QStringLiteral("Ответственный: Анна"));
    // The delete button is not there until the row is focused; the rest of the row
    // has no tooltip.
    EXPECT_EQ(TaskCardPainter::toolTipAt(rect, open, false, false, remove), QString());
    // Even with the row focused, its middle has nothing to explain.
    EXPECT_EQ(TaskCardPainter::toolTipAt(rect, open, false, true, rect.center()), QString());
    // Focus makes the delete button appear, and the pump lets the view take up the new state
    // before the tooltip is asked for.
    environment()->keyboardFocus().setActive(QStringLiteral("open"));
    pump();
    EXPECT_EQ(toolTipAt(remove), QStringLiteral("Удалить задачу"));
    // A row without an assignee has no avatar to explain.
    EXPECT_TRUE(TaskCardPainter::avatarRect(list->rowRect(second), done, false).isNull());
    QToolTip::hideText();
}

TEST_F(TaskListViewTest, AFittedListRelaysItsWrappedRowsAsSoonAsItsWidthChanges)
{
    auto* list = new TaskListView(environment(), &window());
    list->setFitsContent(true);
    list->setGeometry(0, 0, 320, 400);
    list->show();
    const QString longTitle = QStringLiteral("Подготовить квартальный отчёт для руководства и разослать его участникам совещания");
    list->setRows({row("a", longTitle), row("b", QStringLiteral("Забрать посылку на почте"))});
    pump();
    // The list starts at 320, so each of the three widths is a real change, once from narrow to
    // wide, once back and once more.
    for (const int width : {900, 320, 900}) {
        SCOPED_TRACE(width);
        list->resize(width, list->height());
        // One pass of the event loop, not the list's own 100 ms relayout delay.
        QCoreApplication::processEvents();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        const QRect second = list->visualRect(list->model()->index(1, 0));
        EXPECT_EQ(first.height(), TaskRowDelegate::rowHeight(list->listModel().rowAt(0), list->rowLayoutWidth(), list->isCompact()));
        // The bottom of a QRect is its last pixel row: a row at 0 with height 40 ends at 39, and
        // the next must start at 40.
        EXPECT_EQ(second.top(), first.bottom() + 1) << "no gap between the rows";
    }
}

// Collects what a widget paints.
class PaintRecorder : public QObject
{
public:
    // Sees the events before the widget does. The filter returns false, so the widget still paints
    // as usual and watching it does not alter the result.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // Adds up the regions of several paints, so its bounding rectangle covers whatever was
            // repainted since the recorder was made.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// A live change repaints only the changed rows in view: rows changed below the view
// (a sync download) repaint nothing, an edited row in view repaints itself alone, and
// a row that grows moves the rows under it.
TEST_F(TaskListViewTest, ChangedRowsRepaintOnlyWhereTheyAreShown)
{
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 0, 1000, 400);
    list->show();
    QList<TaskListRow> rows;
    for (int i = 0; i < 300; ++i)
        rows << row(QStringLiteral("t%1").arg(i), QStringLiteral("Задача %1").arg(i, 3, 10, QLatin1Char('0')));
    list->setRows(rows);
    // Repeated so that the repaints of showing and filling the list are over before the recorder
    // starts counting.
    for (int i = 0; i < 50; ++i)
        pump();
    PaintRecorder recorder(list->viewport());
    const auto rectOf = [&](int row) { return list->visualRect(list->model()->index(row, 0)); };
    // Makes sure that a row among those changed next is really out of view; otherwise the expected
    // count of zero would be wrong.
    ASSERT_FALSE(rectOf(200).intersects(list->viewport()->rect()));

    for (int i = 100; i < 300; ++i)
        rows[i].task.title = QStringLiteral("С сервера %1").arg(i, 3, 10, QLatin1Char('0'));
    list->setRows(rows);
    pump();
    EXPECT_EQ(recorder.paints, 0) << "nothing in view changed";

    // The new title is short, so the row keeps its height and the rows below have no reason to
    // repaint.
    rows[2].task.title = QStringLiteral("Правка 002");
    list->setRows(rows);
    pump();
    EXPECT_EQ(recorder.paints, 1);
    // The count of 1 and this rectangle include the edit alone, because the change to the rows
    // below the view added nothing to the recorder.
    EXPECT_EQ(recorder.painted.boundingRect(), rectOf(2)) << "the edited row alone";

    // Taken before the edit as the mark that row 3 has to move past.
    const int thirdTop = rectOf(3).top();
    rows[2].task.title = QStringLiteral("Очень длинное название задачи, которое занимает на строке гораздо больше места, "
                                        "чем ширина списка, и потому переносится на вторую строку");
    list->setRows(rows);
    // The new height need not be there after one pump, so this waits up to five seconds for row 3
    // to move before it measures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rectOf(3).top() > thirdTop; }, 5000)) << "the grown row pushes the rest down";
    EXPECT_EQ(rectOf(2).height(), TaskRowDelegate::rowHeight(list->listModel().rowAt(2), list->rowLayoutWidth(), list->isCompact()));
    EXPECT_EQ(rectOf(3).top(), rectOf(2).bottom() + 1);
}

TEST_F(TaskListViewTest, DayHeadersSayTheirDay)
{
    TaskListModel model;
    const QDate today = QDate::currentDate();
    // One day that has a relative name and one nine days ahead, which is compared with the
    // delegate's own text for the same date.
    model.setRows({TaskListRow::dayHeader(today.addDays(1)), TaskListRow::dayHeader(today.addDays(9))});
    for (int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
        SCOPED_TRACE(role);
        EXPECT_TRUE(model.index(0).data(role).toString().endsWith(QStringLiteral(" • Завтра")));
        EXPECT_EQ(model.index(1).data(role).toString(), TaskRowDelegate::dayHeaderText(today.addDays(9), today));
        // Without this, an empty text from both the model and the delegate would pass the
        // comparison above.
        EXPECT_FALSE(model.index(1).data(role).toString().isEmpty());
    }
}

TEST_F(TaskListViewTest, NarrowWindowsSwipeRightToCompleteAndLeftForActions)
{
    addTask(QStringLiteral("t1"));
    window().resize(600, 800);
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 0, 600, 700);
    list->show();
    list->setRows({TaskListRow::forTask(storedTask(QStringLiteral("t1")))});
    pump();
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    // Presses in the middle of the row, moves in ten equal steps and releases at dx: for -320 the
    // moves are at -32, -64 and so on. The steps give the view a drag to follow and not a single
    // jump.
    auto swipe = [&](int dx) {
        const QPoint from(rect.center().x(), rect.center().y());
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(list->viewport(), from + QPoint(dx * step / 10, 0));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
        pump();
    };
    // The left swipe comes first, while the task is still open, so that the check for not
    // completed means something.
    swipe(-320);
    EXPECT_FALSE(storedTask(QStringLiteral("t1")).isCompleted);
    EXPECT_TRUE(window().findChild<QWidget*>(QStringLiteral("taskQuickActions")));
    swipe(320);
    EXPECT_TRUE(storedTask(QStringLiteral("t1")).isCompleted);
    window().resize(1280, 800);
}

TEST_F(TaskListViewTest, KeyboardOrderIsReportedAfterTheFrameAndOnlyWhenItChanges)
{
    auto* list = new TaskListView(environment(), &window());
    TaskKeyboardFocus& focus = environment()->keyboardFocus();
    QSignalSpy reports(&focus, &TaskKeyboardFocus::changed);
    list->setRows({row("a", "А"), row("b", "Б")});
    EXPECT_TRUE(focus.state().visibleTaskIds.isEmpty()); // not during the build
    pump();
    EXPECT_EQ(focus.state().visibleTaskIds, (QStringList{"a", "b"}));
    // The count so far is the baseline: a new title with the same ids in the same order must add
    // no report, whereas swapping the two rows must change the visible order.
    const int after = int(reports.size());
    list->setRows({row("a", "А*"), row("b", "Б")});
    pump();
    EXPECT_EQ(reports.size(), after);
    list->setRows({row("b", "Б"), row("a", "А")});
    pump();
    EXPECT_EQ(focus.state().visibleTaskIds, (QStringList{"b", "a"}));
}

// The arrow keys select rows of the list: the list takes the keyboard focus from the
// button a click left it on, so Space no longer presses that button; a dialog above
// keeps the keys.
TEST_F(TaskListViewTest, ArrowMovesTakeTheFocusToTheListTheySelectIn)
{
    auto* button = new QPushButton(QStringLiteral("Добавить задачу"), &window());
    button->show();
    QSignalSpy pressed(button, &QPushButton::clicked);
    auto* list = new TaskListView(environment(), &window());
    list->setGeometry(0, 60, 600, 400);
    list->setRows({row("a", "А"), row("b", "Б")});
    list->show();
    pump();
    window().activateWindow();
    // Widgets get the keyboard focus only in an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    TaskKeyboardFocus& focus = environment()->keyboardFocus();

    // Four moves over two rows end on a, as they do when the first selects a and the third stays
    // on b instead of wrapping round. The button takes the focus back before each move, so each
    // one has to bring it to the list anew.
    for (const int step : {1, 1, 1, -1}) {
        SCOPED_TRACE(step);
        button->setFocus(Qt::MouseFocusReason);
        focus.moveBy(step);
        EXPECT_TRUE(list->hasFocus());
    }
    EXPECT_EQ(focus.state().activeTaskId, QStringLiteral("a"));
    // The key goes to whichever widget has the focus, so a click counted on the button would mean
    // the focus had stayed there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(pressed.size(), 0);

    // A sheet over the list keeps the focus where it is.
    showAdaptiveModal(&window(), [](ModalRoute&) {
        auto* body = new QWidget;
        auto* field = new QPushButton(QStringLiteral("ok"), body);
        field->setObjectName(QStringLiteral("modalButton"));
        return body;
    });
    pump();
    // The button inside the modal must hold the focus before the move, or the comparison after it
    // would prove nothing.
    QWidget* inModal = QApplication::focusWidget();
    ASSERT_TRUE(inModal);
    ASSERT_EQ(inModal->objectName(), QStringLiteral("modalButton"));
    focus.moveBy(1);
    EXPECT_EQ(QApplication::focusWidget(), inModal);
    OverlayRegistry::instance().closeAll();
    // Widgets closed with deleteLater are destroyed here, before the test ends, and not at some
    // later turn of the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TaskListViewTest, ContextMenuClosesOnlyAfterASuccessfulWrite)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& t) { t.priority = qint64(4); });
    auto* view = new QWidget(&window());
    view->show();
    const TaskEntry task = storedTask(QStringLiteral("t1"));

    refuseWrites();
    QWidget* menu = showTaskContextMenu(view, QPoint(10, 10), environment(), task);
    // Tells whether the menu still exists, as closing it may delete it and leave the plain pointer
    // dangling.
    QPointer<QWidget> guard(menu);
    auto* p1 = menu->findChild<QAbstractButton*>(QStringLiteral("priority:1"));
    ASSERT_TRUE(p1);
    p1->click();
    pump();
    // The menu must have survived the refused write, because the same menu and the same button are
    // used again below.
    ASSERT_TRUE(guard);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->findChild<QLabel*>(QStringLiteral("taskContextMenuError"))->isVisible());
    EXPECT_EQ(storedTask(QStringLiteral("t1")).priority, 4);

    // The reason shows in the menu, not in a message behind it.
    EXPECT_EQ(menu->findChild<QLabel*>(QStringLiteral("taskContextMenuError"))->text(),
              QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_EQ(snackText(), QString());

    allowWrites();
    p1->click();
    pump();
    // Accepts both a menu already deleted and one that is just hidden.
    EXPECT_FALSE(guard && guard->isVisible());
    EXPECT_EQ(storedTask(QStringLiteral("t1")).priority, 1);
}

TEST_F(TaskListViewTest, AssigningFromTheMenuOpensTheMemberChoiceNotTheEditor)
{
    // The command is offered for tasks in a project, so the task needs one before the button can
    // be found.
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addTask(QStringLiteral("work"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p1"); });
    auto* view = new QWidget(&window());
    view->setGeometry(0, 0, 600, 400);
    view->show();
    QWidget* menu = showTaskContextMenu(view, QPoint(10, 10), environment(), storedTask(QStringLiteral("work")));
    auto* assign = menu->findChild<QAbstractButton*>(QStringLiteral("command:Назначить ответственного"));
    ASSERT_NE(assign, nullptr);
    assign->click();
    pump();
    EXPECT_TRUE(opened.isEmpty());
    // Looked up from the window and not from the menu, since the picker is not part of the menu
    // that was clicked.
    QWidget* picker = window().findChild<QWidget*>(QStringLiteral("assigneePicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(TaskListViewTest, ContextMenuOffersAssigneeOnlyForProjectTasks)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addTask(QStringLiteral("inbox"));
    addTask(QStringLiteral("work"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p1"); });
    auto* view = new QWidget(&window());
    // An inbox task has no project and must lack the command, while the project task has it.
    for (const auto& [id, expected] : {std::pair{QStringLiteral("inbox"), false}, std::pair{QStringLiteral("work"), true}}) {
        SCOPED_TRACE(id.toStdString());
        QWidget* menu = showTaskContextMenu(view, QPoint(10, 10), environment(), storedTask(id));
        EXPECT_EQ(menu->findChild<QAbstractButton*>(QStringLiteral("command:Назначить ответственного")) != nullptr, expected);
        // Present for both tasks, which shows that the menu was filled and that the assignee
        // command alone is missing for the inbox task.
        EXPECT_TRUE(menu->findChild<QAbstractButton*>(QStringLiteral("command:Дублировать")));
        menu->close();
    }
}

} // namespace
} // namespace korvane
