#include "database/sync/sync_database.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/task_views/presentation/upcoming_screen.h"
#include "features/task_views/presentation/week_strip.h"
#include "shared/util/local_date_time.h"

#include "features/task_views/presentation/upcoming_fixture.h"
#include "support/model_signal_spies.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace korvane {
namespace {

// The upcoming feed takes a write to one task as that task's row changed, moved
// between days or blocks, inserted or taken out, and shows after every kind of write
// exactly the rows a feed built afresh shows.
class UpcomingFeedInPlaceTest : public test::UpcomingFixture
{
protected:
    // Overdue tasks, one overdue by its deadline only, thirty tasks over ten days,
    // two past the last day, an undated one and a daily one.
    void addAccount()
    {
        db().insert(db().projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Работа")), InsertMode::InsertOrIgnore);
        for (int i = 0; i < 3; ++i)
            addDated(QStringLiteral("o%1").arg(i), -1 - i, 1 + i % 4);
        addTask(QStringLiteral("deadline"), [](TasksCompanion& t) {
            t.dueDate = dayAt(3);
            t.deadline = dayAt(-1);
        });
        for (int i = 0; i < 30; ++i)
            addDated(QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0')), i % 10, 1 + i % 4, i % 3 == 0 ? 9 : 0);
        addDated(QStringLiteral("far1"), 600);
        addDated(QStringLiteral("far2"), 700);
        addTask(QStringLiteral("undated"));
        addTask(QStringLiteral("daily"), [](TasksCompanion& t) {
            t.dueDate = dayAt(0, 8);
            t.recurrenceRule = QStringLiteral("daily");
        });
    }

    // The rows an upcoming screen opened now shows.
    QList<TaskListRow> freshRows(bool overdueCollapsed = false)
    {
        std::unique_ptr<UpcomingScreen> fresh(mount(new UpcomingScreen(environment())));
        if (overdueCollapsed)
            collapseOverdue(fresh.get());
        return fresh->list()->listModel().rows();
    }

    // As the overdue header's arrow does.
    static void collapseOverdue(UpcomingScreen* screen)
    {
        Q_EMIT screen->list()->headerActionTriggered(QStringLiteral("overdue"), 1);
        pump();
    }

    TaskController& controller() { return *scope().read(taskControllerProvider); }

    void setDue(const QString& id, std::optional<QDateTime> due)
    {
        TasksCompanion change;
        change.dueDate = due;
        db().update(db().tasks(), change, QStringLiteral("id = ?1"), {id});
    }

    void setDeadline(const QString& id, std::optional<QDateTime> deadline)
    {
        TasksCompanion change;
        change.deadline = deadline;
        db().update(db().tasks(), change, QStringLiteral("id = ?1"), {id});
    }

    // A download from the server of many rows at once: new titles and dates.
    void downloadRows(int count)
    {
        QList<DownloadedRow> rows;
        for (int i = 0; i < count; ++i) {
            const TaskEntry task = storedTask(QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0')));
            QJsonObject data{{QStringLiteral("title"), QStringLiteral("С сервера %1").arg(i)},
                             {QStringLiteral("priority"), 1 + (i + 1) % 4},
                             {QStringLiteral("is_completed"), int(i % 7 == 0)},
                             {QStringLiteral("is_archived"), 0},
                             {QStringLiteral("sort_order"), 0},
                             {QStringLiteral("due_date"), dayAt((i * 3) % 12).toMSecsSinceEpoch()},
                             {QStringLiteral("created_at"), task.createdAt.toMSecsSinceEpoch()},
                             {QStringLiteral("updated_at"), QDateTime::currentDateTime().toMSecsSinceEpoch()},
                             {QStringLiteral("revision"), 2}};
            rows.append({QStringLiteral("tasks"), task.id, data});
        }
        sync().applyDownloadedRows(rows);
    }

    static int rowOf(UpcomingScreen* screen, const QString& id) { return screen->list()->listModel().indexOfTask(id); }
};

// With the overdue block open and folded (a task overdue by its deadline only then
// shows on its day).
TEST_F(UpcomingFeedInPlaceTest, EveryKindOfWriteShowsWhatAFreshFeedShows)
{
    struct WriteCase
    {
        const char* name;
        std::function<void()> write;
        // Made row by row: no reset of the model, at most this many row operations.
        int rowOperations;
        // Rows changed or taken out where they stand: the model keeps its list of rows
        // rather than taking one built afresh.
        bool sameRows = false;
    };
    const std::vector<WriteCase> cases{
        {"rename", [this] { tasks().updateTaskDetails(QStringLiteral("u05"), {.title = QStringLiteral("Другое название")}); }, 1, true},
        {"priority moves it within its day", [this] { tasks().updateTaskDetails(QStringLiteral("u13"), {.priority = 4}); }, 2},
        {"project", [this] { controller().setProject(QStringLiteral("u09"), QStringLiteral("p1")); }, 2, true},
        {"to another day", [this] { setDue(QStringLiteral("u03"), dayAt(5)); }, 2},
        {"out of the window", [this] { setDue(QStringLiteral("u04"), dayAt(650)); }, 3},
        {"back from past the window", [this] { setDue(QStringLiteral("far1"), dayAt(2)); }, 3},
        {"into the past", [this] { setDue(QStringLiteral("u06"), dayAt(-2)); }, 2},
        {"from overdue to tomorrow", [this] { setDue(QStringLiteral("o1"), dayAt(1)); }, 2},
        {"dates cleared", [this] { setDue(QStringLiteral("u16"), std::nullopt); }, 1, true},
        {"complete", [this] { tasks().toggleTask(QStringLiteral("u07"), true); }, 1, true},
        {"uncomplete", [this] { tasks().toggleTask(QStringLiteral("u07"), false); }, 1},
        {"complete overdue", [this] { tasks().toggleTask(QStringLiteral("o0"), true); }, 1, true},
        {"recurring completion", [this] { controller().setCompleted(QStringLiteral("daily"), true); }, 2},
        {"insert dated", [this] { addDated(QStringLiteral("new"), 4, 2); }, 1},
        {"insert past the window", [this] { addDated(QStringLiteral("newfar"), 800); }, 2},
        {"insert undated", [this] { addTask(QStringLiteral("newundated")); }, 0},
        {"deadline passes", [this] { setDeadline(QStringLiteral("u08"), dayAt(-1)); }, 3},
        {"deadline cleared", [this] { setDeadline(QStringLiteral("deadline"), std::nullopt); }, 2},
        {"delete", [this] { tasks().deleteTask(QStringLiteral("u11")); }, 1, true},
        // Past what is placed row by row: the feed is built again.
        {"sync download of many rows", [this] { downloadRows(24); }, -1},
        {"the last task past the window leaves", [this] {
             setDue(QStringLiteral("far1"), dayAt(1));
             setDue(QStringLiteral("far2"), dayAt(1));
             setDue(QStringLiteral("u04"), dayAt(1));
             setDue(QStringLiteral("newfar"), dayAt(1));
         }, -1},
        {"the overdue block empties", [this] {
             for (const QString& id : {QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("u06"), QStringLiteral("u08")})
                 tasks().toggleTask(id, true);
         }, -1},
    };
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "overdue folded" : "overdue open");
        db().deleteWhere(db().tasks(), QStringLiteral("1"), {});
        addAccount();
        std::unique_ptr<UpcomingScreen> screen(mount(new UpcomingScreen(environment())));
        if (collapsed)
            collapseOverdue(screen.get());
        TaskListModel& model = screen->list()->listModel();
        ASSERT_EQ(model.rows(), freshRows(collapsed));
        for (const WriteCase& c : cases) {
            SCOPED_TRACE(c.name);
            test::ModelSignalSpies signals_(model);
            const TaskListRow* storage = model.rows().constData();
            c.write();
            pump();
            if (c.rowOperations >= 0) {
                EXPECT_EQ(signals_.reset.size(), 0);
                EXPECT_LE(signals_.rowOperations(), c.rowOperations);
            }
            if (c.sameRows)
                EXPECT_EQ(model.rows().constData(), storage);
            ASSERT_EQ(model.rows(), freshRows(collapsed));
        }
    }
}

// A rename repaints its one row; a task due on another day leaves one block and
// enters the other, and the week strip marks the days that have tasks.
TEST_F(UpcomingFeedInPlaceTest, AMovedTaskLeavesOneDayForAnotherAndTheStripFollows)
{
    addDated(QStringLiteral("a"), 1);
    addDated(QStringLiteral("b"), 1, 2);
    std::unique_ptr<UpcomingScreen> screen(mount(new UpcomingScreen(environment())));
    TaskListModel& model = screen->list()->listModel();
    auto* strip = screen->findChild<WeekStrip*>();
    ASSERT_NE(strip, nullptr);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QDate later = QDate::currentDate().addDays(3);
    ASSERT_EQ(screen->list()->listModel().rowAt(rowOf(screen.get(), QStringLiteral("a")) - 1).day, tomorrow);

    test::ModelSignalSpies signals_(model);
    setDue(QStringLiteral("a"), dayAt(3));
    pump();

    EXPECT_EQ(signals_.reset.size(), 0);
    EXPECT_EQ(signals_.removed.size(), 1);
    EXPECT_EQ(signals_.inserted.size(), 1);
    const int row = rowOf(screen.get(), QStringLiteral("a"));
    EXPECT_EQ(model.rowAt(row - 1).kind, TaskListRow::Kind::DayHeader);
    EXPECT_EQ(model.rowAt(row - 1).day, later);
    EXPECT_TRUE(strip->daysWithTasks().contains(later));
    EXPECT_TRUE(strip->daysWithTasks().contains(tomorrow));

    tasks().toggleTask(QStringLiteral("b"), true);
    pump();
    EXPECT_FALSE(strip->daysWithTasks().contains(tomorrow));
    EXPECT_EQ(model.rows(), freshRows());
}

// Opening, the feed shows its first screenful at once and adds the rest of its rows
// below it in the next turns: the rows shown first stay where they are, and a write
// while the rest comes in is not lost.
TEST_F(UpcomingFeedInPlaceTest, OpensWithItsFirstScreenfulAndAddsTheRestBelowIt)
{
    addAccount();
    std::unique_ptr<UpcomingScreen> screen(new UpcomingScreen(environment()));
    screen->setParent(&window());
    screen->setGeometry(0, 0, window().width(), window().height());
    screen->show();
    TaskListModel& model = screen->list()->listModel();
    // One turn at a time: the rows after the first screenful come in later turns.
    for (int turn = 0; turn < 200 && model.rowCount() == 0; ++turn)
        QApplication::processEvents();
    // A copy of its own, so that the model's rows are not shared later.
    QList<TaskListRow> first = model.rows();
    first.detach();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(first.first().key(), QStringLiteral("h:overdue"));
    // 540 days with an add row each are far more than the first screenful.
    EXPECT_LT(first.size(), 540);

    test::ModelSignalSpies signals_(model);
    tasks().updateTaskDetails(QStringLiteral("far2"), {.title = QStringLiteral("Пока строилась лента")});
    pump();

    EXPECT_EQ(signals_.reset.size(), 0);
    EXPECT_EQ(signals_.removed.size(), 0);
    ASSERT_GT(model.rowCount(), 540 * 2);
    EXPECT_EQ(model.rows().first(first.size()), first);
    EXPECT_EQ(model.rows(), freshRows());
    EXPECT_EQ(model.rowAt(rowOf(screen.get(), QStringLiteral("far2"))).task.title, QStringLiteral("Пока строилась лента"));

    // Whole now, it follows single rows again.
    const TaskListRow* storage = model.rows().constData();
    tasks().toggleTask(QStringLiteral("u01"), true);
    pump();
    EXPECT_EQ(model.rows().constData(), storage);
    EXPECT_EQ(model.rows(), freshRows());
}

} // namespace
} // namespace korvane
