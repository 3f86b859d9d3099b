#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_details.h"
#include "features/task_views/presentation/upcoming_screen.h"
#include "shared/util/local_date_time.h"

#include "features/task_views/presentation/upcoming_fixture.h"

#include <QDeadlineTimer>

#include <functional>
#include <memory>

namespace korvane {
namespace {

// Upcoming opens in a window that already holds the overdue tasks and the rows'
// details: it shows the feed's first days, read at once, before its own list
// answers, and builds the rest of the feed behind them over a few turns. The first
// rows are how the whole feed begins, and a write at any moment of the opening
// shows as in a feed opened afresh.
class UpcomingFirstDaysTest : public test::UpcomingFixture
{
protected:
    // `overdue` tasks before today, then `upcoming` tasks spread over `days` days from
    // today with mixed priorities and hours (so that a day's order is not the order of
    // their due times).
    void addAccount(int overdue, int upcoming, int days)
    {
        db().transaction([&] {
            for (int i = 0; i < overdue; ++i)
                addDated(QStringLiteral("o%1").arg(i, 4, 10, QLatin1Char('0')), -1 - i % 20, 1 + i % 4);
            for (int i = 0; i < upcoming; ++i)
                addDated(QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0')), i % days, 1 + (i * 7) % 4, (i * 5) % 24);
        });
    }

    // A scope of the window's: the overdue tasks and the rows' details already in.
    std::unique_ptr<ProviderScope> windowScope()
    {
        auto window = std::make_unique<ProviderScope>();
        window->overrideWithValue(databaseProvider, &db());
        const auto overdue = window->read(overdueTasksProvider);
        const auto details = taskRowDetails(*window);
        turnUntil([&] { return overdue->value().hasData() && details->isReady(); });
        return window;
    }

    // The upcoming list of a window, held back (loading) until released, as a long
    // list is while it is built over the rows in memory; afterwards it follows the list.
    struct HeldUpcomingList
    {
        std::unique_ptr<ProviderScope> source;
        std::shared_ptr<TaskListProvider> list;
        std::shared_ptr<TaskListProvider> shown = std::make_shared<TaskListProvider>();
        std::shared_ptr<bool> released = std::make_shared<bool>(false);

        void release()
        {
            *released = true;
            shown->setValue(list->value());
        }
    };

    HeldUpcomingList holdUpcomingList(ProviderScope& window)
    {
        HeldUpcomingList held;
        held.source = std::make_unique<ProviderScope>();
        held.source->overrideWithValue(databaseProvider, &db());
        held.list = held.source->read(upcomingTasksProvider);
        QObject::connect(held.list.get(), &LiveValueBase::changed, held.shown.get(),
                         [list = held.list.get(), shown = held.shown.get(), released = held.released] {
                             if (*released)
                                 shown->setValue(list->value());
                         });
        window.overrideWithValue(upcomingTasksProvider, held.shown);
        turnUntil([&] { return held.list->value().hasData(); });
        return held;
    }

    UpcomingScreen* open(ProviderScope& window)
    {
        auto* screen = new UpcomingScreen(taskViewEnvironment(window));
        screen->setParent(&this->window());
        screen->setGeometry(0, 0, this->window().width(), this->window().height());
        screen->show();
        return screen;
    }

    // Turn by turn until `done`.
    static void turnUntil(const std::function<bool()>& done)
    {
        const QDeadlineTimer bound(20'000);
        while (!bound.hasExpired() && !done())
            QApplication::processEvents();
        ASSERT_TRUE(done());
    }

    static void finish(UpcomingScreen& screen)
    {
        turnUntil([&] { return !screen.isFilling(); });
        pump();
    }

    // The rows of Upcoming opened afresh in a window of its own, whole.
    QList<TaskListRow> freshRows()
    {
        auto window = windowScope();
        std::unique_ptr<UpcomingScreen> fresh(open(*window));
        finish(*fresh);
        return fresh->list()->listModel().rows();
    }

    struct Opening
    {
        std::unique_ptr<ProviderScope> window;
        HeldUpcomingList upcoming;
        std::unique_ptr<UpcomingScreen> screen;
        // The rows shown while the upcoming list was held back.
        QList<TaskListRow> first;
    };

    // Opens Upcoming with its list held back, until it shows rows.
    Opening openToFirstRows()
    {
        Opening opening;
        opening.window = windowScope();
        opening.upcoming = holdUpcomingList(*opening.window);
        opening.screen.reset(open(*opening.window));
        TaskListModel& model = opening.screen->list()->listModel();
        turnUntil([&] { return model.rowCount() > 0; });
        pump();
        opening.first = model.rows();
        opening.first.detach();
        return opening;
    }
};

TEST_F(UpcomingFirstDaysTest, TheFirstDaysShownBeforeTheListAnswersAreHowTheWholeFeedBegins)
{
    struct Shape
    {
        const char* name;
        std::function<void()> add;
    };
    const std::vector<Shape> shapes{
        {"an overdue block longer than the screen", [this] { addAccount(150, 60, 10); }},
        {"a short overdue block and busy first days", [this] { addAccount(4, 400, 3); }},
        {"no overdue task and one crowded day", [this] { addAccount(0, 250, 1); }},
        {"a few tasks, one past the last day, one overdue by its deadline", [this] {
             addAccount(2, 9, 9);
             addDated(QStringLiteral("far"), 600);
             addTask(QStringLiteral("deadline"), [](TasksCompanion& t) {
                 t.dueDate = dayAt(2);
                 t.deadline = dayAt(-1);
             });
         }},
        {"tasks only past the last day", [this] {
             for (int i = 0; i < 5; ++i)
                 addDated(QStringLiteral("far%1").arg(i), 560 + i);
         }},
        {"a dated subtask among the first days", [this] {
             addAccount(1, 130, 4);
             TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QStringLiteral("c1"), QStringLiteral("u0001"),
                                                                            QStringLiteral("Шаг на завтра"));
             item.dueDate = dayAt(1);
             db().insert(db().taskCheckItems(), item);
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        db().deleteWhere(db().taskCheckItems(), QStringLiteral("1"), {});
        db().deleteWhere(db().tasks(), QStringLiteral("1"), {});
        shape.add();
        Opening opening = openToFirstRows();
        ASSERT_TRUE(opening.screen->isFilling());
        opening.upcoming.release();
        finish(*opening.screen);
        const QList<TaskListRow> whole = opening.screen->list()->listModel().rows();
        ASSERT_LE(opening.first.size(), whole.size());
        EXPECT_EQ(whole.first(opening.first.size()), opening.first);
        EXPECT_EQ(whole, freshRows());
    }
}

TEST_F(UpcomingFirstDaysTest, AWriteBeforeTheListAnswersDuringTheFillOrAfterItIsNotLost)
{
    enum class Moment { BeforeTheList, DuringTheFill, AfterTheFill };
    struct WriteCase
    {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<WriteCase> writes{
        {"rename on the first day", [this] { tasks().updateTaskDetails(QStringLiteral("u0000"), {.title = QStringLiteral("Новое имя")}); }},
        {"complete on the first day", [this] { tasks().toggleTask(QStringLiteral("u0040"), true); }},
        {"move to a later day", [this] { tasks().updateTaskDetails(QStringLiteral("u0002"), {.dueDate = Value<QDateTime>(dayAt(30))}); }},
        {"insert today", [this] { addDated(QStringLiteral("new"), 0, 4); }},
        {"delete", [this] { tasks().deleteTask(QStringLiteral("u0003")); }},
        {"overdue to tomorrow", [this] { tasks().updateTaskDetails(QStringLiteral("o0001"), {.dueDate = Value<QDateTime>(dayAt(1))}); }},
        {"past the last day", [this] { tasks().updateTaskDetails(QStringLiteral("u0005"), {.dueDate = Value<QDateTime>(dayAt(700))}); }},
    };
    for (const Moment moment : {Moment::BeforeTheList, Moment::DuringTheFill, Moment::AfterTheFill}) {
        for (const WriteCase& write : writes) {
            SCOPED_TRACE(std::string(write.name) + (moment == Moment::BeforeTheList   ? ", before the list answers"
                                                    : moment == Moment::DuringTheFill ? ", during the fill"
                                                                                      : ", after the fill"));
            db().deleteWhere(db().tasks(), QStringLiteral("1"), {});
            // More rows than one turn adds: the fill takes several turns.
            addAccount(3, 3200, 40);
            Opening opening = openToFirstRows();
            if (moment != Moment::BeforeTheList) {
                opening.upcoming.release();
                QApplication::processEvents();
                ASSERT_TRUE(opening.screen->isFilling());
            }
            if (moment == Moment::AfterTheFill)
                finish(*opening.screen);
            write.write();
            // Before the list answers, the write shows on the first days first.
            if (moment == Moment::BeforeTheList) {
                pump();
                const QList<TaskListRow>& shown = opening.screen->list()->listModel().rows();
                EXPECT_EQ(shown, freshRows().first(shown.size()));
                opening.upcoming.release();
            }
            finish(*opening.screen);
            EXPECT_EQ(opening.screen->list()->listModel().rows(), freshRows());
        }
    }
}

} // namespace
} // namespace korvane
