#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/task_views/presentation/task_list_screen.h"
#include "features/task_views/presentation/today_screen.h"
#include "shared/util/local_date_time.h"

#include "features/tasks/presentation/task_view_fixture.h"
#include "support/model_signal_spies.h"

#include <QLabel>
#include <QScrollBar>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace korvane {
namespace {

constexpr int kListedTasks = 40;

// Today and the inbox, each a plain list of many tasks, take a write to one task as
// that one row's change or removal, and show the rows a fresh screen would build.
class TaskRowsInPlaceTest : public test::TaskViewFixture
{
protected:
    struct ScreenCase
    {
        const char* name;
        // Puts the listed tasks in place: each one shows on the screen.
        std::function<void(TaskRowsInPlaceTest&, const QString& id, int order)> addListed;
        std::function<TaskPage*(TaskRowsInPlaceTest&)> make;
        QString displayKey;
    };

    static std::vector<ScreenCase> screenCases()
    {
        return {
            {"today",
             [](TaskRowsInPlaceTest& test, const QString& id, int order) {
                 test.addTask(id, [&](TasksCompanion& t) {
                     t.dueDate = localDateTime(QDate::currentDate(), QTime(0, 0));
                     t.sortOrder = order;
                 });
             },
             [](TaskRowsInPlaceTest& test) -> TaskPage* { return new TodayScreen(test.environment()); },
             QStringLiteral("today")},
            {"inbox",
             [](TaskRowsInPlaceTest& test, const QString& id, int order) {
                 test.addTask(id, [&](TasksCompanion& t) { t.sortOrder = order; });
             },
             [](TaskRowsInPlaceTest& test) -> TaskPage* {
                 return new TaskListScreen(test.environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                           {QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Пусто"), QString()});
             },
             QStringLiteral("inbox")},
        };
    }

    static QString listedId(int i) { return QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')); }

    TaskPage* mountWithListedTasks(const ScreenCase& screen)
    {
        for (int i = 0; i < kListedTasks; ++i)
            screen.addListed(*this, listedId(i), i);
        return mount(screen.make(*this));
    }

    // The rows a screen of the same kind opened now shows.
    QList<TaskListRow> freshRows(const ScreenCase& screen)
    {
        std::unique_ptr<TaskPage> fresh(mount(screen.make(*this)));
        return fresh->list()->listModel().rows();
    }

    void removeAllTasks()
    {
        db().deleteWhere(db().tasks(), QStringLiteral("1"), {});
        pump();
    }

    // Runs `check` on each screen opened over the listed tasks, then clears them.
    void forEachScreenWithListedTasks(const std::function<void(const ScreenCase&, TaskPage*)>& check)
    {
        for (const ScreenCase& c : screenCases()) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<TaskPage> screen(mountWithListedTasks(c));
            check(c, screen.get());
            screen.reset();
            environment()->selection().clear();
            removeAllTasks();
        }
    }

    static int rowOf(TaskPage* screen, const QString& id) { return screen->list()->listModel().indexOfTask(id); }
};

TEST_F(TaskRowsInPlaceTest, ARenameChangesOnlyItsRowAndKeepsSelectionAndTheCurrentRow)
{
    forEachScreenWithListedTasks([this](const ScreenCase& c, TaskPage* screen) {
        TaskListView* list = screen->list();
        TaskListModel& model = list->listModel();
        ASSERT_EQ(model.taskIds().size(), kListedTasks);
        environment()->selection().toggle(listedId(3));
        list->setCurrentIndex(model.index(rowOf(screen, listedId(7))));
        const int scrolled = list->verticalScrollBar()->value();

        for (int round = 0; round < 2; ++round) {
            test::ModelSignalSpies signals_(model);
            const TaskListRow* storage = model.rows().constData();
            db().taskDao().updateTaskDetails(listedId(12), {.title = QStringLiteral("Новое название %1").arg(round)});
            pump();

            const int row = rowOf(screen, listedId(12));
            ASSERT_EQ(signals_.changed.size(), 1);
            EXPECT_EQ(signals_.changed.at(0).at(0).value<QModelIndex>().row(), row);
            EXPECT_EQ(signals_.changed.at(0).at(1).value<QModelIndex>().row(), row);
            EXPECT_EQ(signals_.structural() + signals_.removed.size(), 0);
            EXPECT_EQ(model.rowAt(row).task.title, QStringLiteral("Новое название %1").arg(round));
            // Made where it stands: once the rows are the model's own, no list is built anew.
            if (round == 1)
                EXPECT_EQ(model.rows().constData(), storage);
        }
        EXPECT_EQ(model.rows(), freshRows(c));
        EXPECT_EQ(environment()->selection().ids(), QStringList{listedId(3)});
        EXPECT_EQ(list->currentIndex().row(), rowOf(screen, listedId(7)));
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    });
}

// A download renaming many listed tasks in one commit: each row is given anew where
// it stands, and the list's rows are not built again.
TEST_F(TaskRowsInPlaceTest, ACommitRenamingManyTasksChangesOnlyTheirRows)
{
    forEachScreenWithListedTasks([this](const ScreenCase& c, TaskPage* screen) {
        TaskListModel& model = screen->list()->listModel();
        ASSERT_EQ(model.taskIds().size(), kListedTasks);
        constexpr int kRenamed = 30;
        for (int round = 0; round < 2; ++round) {
            test::ModelSignalSpies signals_(model);
            const TaskListRow* storage = model.rows().constData();
            db().transaction([&] {
                for (int i = 0; i < kRenamed; ++i)
                    db().taskDao().updateTaskDetails(listedId(i), {.title = QStringLiteral("С сервера %1.%2").arg(round).arg(i)});
            });
            pump();

            EXPECT_EQ(signals_.structural() + signals_.removed.size(), 0);
            EXPECT_EQ(signals_.changed.size(), kRenamed);
            EXPECT_EQ(model.rowAt(rowOf(screen, listedId(5))).task.title, QStringLiteral("С сервера %1.5").arg(round));
            // Once the rows are the model's own, no list is built anew.
            if (round == 1)
                EXPECT_EQ(model.rows().constData(), storage);
        }
        EXPECT_EQ(model.rows(), freshRows(c));
    });
}

TEST_F(TaskRowsInPlaceTest, CompletingATaskRemovesOnlyItsRow)
{
    forEachScreenWithListedTasks([this](const ScreenCase& c, TaskPage* screen) {
        TaskListView* list = screen->list();
        TaskListModel& model = list->listModel();
        list->setCurrentIndex(model.index(rowOf(screen, listedId(30))));
        const int row = rowOf(screen, listedId(20));
        test::ModelSignalSpies signals_(model);

        db().taskDao().toggleTask(listedId(20), true);
        pump();

        ASSERT_EQ(signals_.removed.size(), 1);
        EXPECT_EQ(signals_.removed.at(0).at(1).toInt(), row);
        EXPECT_EQ(signals_.removed.at(0).at(2).toInt(), row);
        EXPECT_EQ(signals_.structural() + signals_.changed.size(), 0);
        EXPECT_EQ(rowOf(screen, listedId(20)), -1);
        EXPECT_EQ(model.rows(), freshRows(c));
        EXPECT_EQ(list->currentIndex().row(), rowOf(screen, listedId(30)));
        EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(),
                  QStringLiteral("Открыто задач: %1").arg(kListedTasks - 1));
    });
}

// Where a change cannot be placed as one row (another sort, a task coming in, the
// last task leaving), the screen builds its rows again and shows what a fresh one does.
TEST_F(TaskRowsInPlaceTest, ChangesItCannotPlaceRebuildTheRows)
{
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.name);
        DisplayOptions byName;
        byName.sortBy = DisplaySortBy::Name;
        scope().read(displayOptionsControllerProvider)->save(c.displayKey, byName);
        TaskPage* screen = mountWithListedTasks(c);
        TaskListModel& model = screen->list()->listModel();

        // By name, a rename moves the row.
        db().taskDao().updateTaskDetails(listedId(5), {.title = QStringLiteral("Я последняя")});
        pump();
        EXPECT_EQ(model.taskIds().last(), listedId(5));
        EXPECT_EQ(model.rows(), freshRows(c));

        // In manual order, a new task and a task moved ahead in the order.
        scope().read(displayOptionsControllerProvider)->save(c.displayKey, DisplayOptions());
        pump();
        c.addListed(*this, QStringLiteral("new"), 7);
        TasksCompanion ahead;
        ahead.sortOrder = -1;
        db().update(db().tasks(), ahead, QStringLiteral("id = ?1"), {listedId(30)});
        pump();
        EXPECT_EQ(model.taskIds().first(), listedId(30));
        EXPECT_TRUE(model.taskIds().contains(QStringLiteral("new")));
        EXPECT_EQ(model.rows(), freshRows(c));

        // The last task leaving shows the empty state.
        for (int i = 0; i < kListedTasks; ++i)
            db().taskDao().toggleTask(listedId(i), true);
        pump();
        db().taskDao().toggleTask(QStringLiteral("new"), true);
        pump();
        EXPECT_EQ(screen->shownState(), QStringLiteral("empty"));
        delete screen;
        removeAllTasks();
    }
}

// Today keeps no list of the overdue tasks it shows beside its rows: "На сегодня"
// works them out when pressed, so after writes made in place (and under a filter) it
// moves exactly the overdue tasks the list shows, no fewer and none it hides.
TEST_F(TaskRowsInPlaceTest, TheOverdueButtonMovesTheOverdueTasksShownAfterWritesInPlace)
{
    const QDateTime yesterday = localDateTime(QDate::currentDate().addDays(-1), QTime(9, 0));
    const QDateTime today = localDateTime(QDate::currentDate(), QTime(9, 0));
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "only the first priority shown" : "all shown");
        for (int i = 0; i < kListedTasks; ++i) {
            addTask(listedId(i), [&](TasksCompanion& t) {
                t.dueDate = yesterday;
                t.sortOrder = i;
                t.priority = i % 2 == 0 ? 1 : 4;
            });
        }
        DisplayOptions options;
        if (filtered)
            options.priorityFilter = DisplayPriorityFilter::P1;
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("today"), options);
        std::unique_ptr<TaskPage> screen(mount(new TodayScreen(environment())));
        TaskListModel& model = screen->list()->listModel();
        db().taskDao().updateTaskDetails(listedId(4), {.title = QStringLiteral("Переименована")});
        db().taskDao().toggleTask(listedId(6), true);
        db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {listedId(8)});
        pump();
        ASSERT_EQ(model.rows(), freshRows(screenCases().front()));
        const QStringList shown = model.taskIds();
        ASSERT_FALSE(shown.contains(listedId(6)));
        ASSERT_EQ(shown.contains(listedId(3)), !filtered);

        Q_EMIT screen->list()->headerActionTriggered(QStringLiteral("overdue"), 0);
        pump();
        for (const TaskEntry& task : db().select(db().tasks()))
            EXPECT_EQ(task.dueDate == today, shown.contains(task.id)) << task.id.toStdString();
        screen.reset();
        removeAllTasks();
    }
}

// A list longer than a screenful opens with its first rows and fills the rest below
// them a turn later; a write during the fill or after it lands once, in its place.
class FirstScreenfulTest : public TaskRowsInPlaceTest
{
protected:
    static constexpr int kLongList = TaskListView::kFirstScreenfulRows + 70;

    // The screen made and shown over kLongList listed tasks, the event loop run only
    // until its first rows are in.
    TaskPage* openToFirstScreenful(const ScreenCase& screen)
    {
        for (int i = 0; i < kLongList; ++i)
            screen.addListed(*this, QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), i);
        TaskPage* page = screen.make(*this);
        page->setParent(&window());
        page->setGeometry(0, 0, window().width(), window().height());
        page->show();
        QDeadlineTimer deadline(10'000);
        while (page->list()->listModel().rowCount() == 0 && !deadline.hasExpired())
            QApplication::processEvents();
        return page;
    }

    static QStringList keysOf(const QList<TaskListRow>& rows)
    {
        QStringList keys;
        for (const TaskListRow& row : rows)
            keys << row.key();
        return keys;
    }

    QJsonObject downloadedTask(const QString& title, bool dueToday)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QJsonObject data{{QStringLiteral("title"), title},         {QStringLiteral("priority"), 2},
                         {QStringLiteral("is_completed"), 0},      {QStringLiteral("is_archived"), 0},
                         {QStringLiteral("sort_order"), 3},        {QStringLiteral("created_at"), now},
                         {QStringLiteral("updated_at"), now},      {QStringLiteral("revision"), 1}};
        if (dueToday)
            data.insert(QStringLiteral("due_date"), QDate::currentDate().startOfDay().toMSecsSinceEpoch());
        return data;
    }
};

TEST_F(FirstScreenfulTest, ALongListShowsItsFirstScreenfulAtOnceAndTheRestBelowIt)
{
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TaskPage> screen(openToFirstScreenful(c));
        TaskListView* list = screen->list();
        ASSERT_TRUE(list->isFilling());
        ASSERT_EQ(list->listModel().rowCount(), TaskListView::kFirstScreenfulRows);
        const QStringList first = keysOf(list->listModel().rows());
        test::ModelSignalSpies announced(list->listModel());
        pump();
        EXPECT_FALSE(list->isFilling());
        const QList<TaskListRow> all = list->listModel().rows();
        EXPECT_EQ(all, freshRows(c));
        // The rows shown first keep their places: the rest came in below them.
        EXPECT_EQ(keysOf(all.mid(0, first.size())), first);
        EXPECT_EQ(announced.removed.size() + announced.moved.size() + announced.reset.size(), 0);
        screen.reset();
        removeAllTasks();
    }
}

TEST_F(FirstScreenfulTest, EachKindOfWriteDuringTheFillAndAfterItEndsAsAFreshList)
{
    struct Write
    {
        const char* name;
        // Writes to the listed task `id` (or a new one named after it).
        std::function<void(const ScreenCase&, const QString& id)> write;
    };
    const std::vector<Write> writes{
        {"insert", [this](const ScreenCase& c, const QString& id) { c.addListed(*this, id + QStringLiteral("-new"), 5); }},
        {"title", [this](const ScreenCase&, const QString& id) {
             db().taskDao().updateTaskDetails(id, {.title = QStringLiteral("Новое название")});
         }},
        {"date", [this](const ScreenCase&, const QString& id) {
             TasksCompanion later;
             later.dueDate = localDateTime(QDate::currentDate().addDays(3), QTime(0, 0));
             db().update(db().tasks(), later, QStringLiteral("id = ?1"), {id});
         }},
        {"priority", [this](const ScreenCase&, const QString& id) {
             TasksCompanion urgent;
             urgent.priority = qint64(1);
             db().update(db().tasks(), urgent, QStringLiteral("id = ?1"), {id});
         }},
        {"complete", [this](const ScreenCase&, const QString& id) { db().taskDao().toggleTask(id, true); }},
        {"move project", [this](const ScreenCase&, const QString& id) {
             TasksCompanion moved;
             moved.projectId = QStringLiteral("p1");
             db().update(db().tasks(), moved, QStringLiteral("id = ?1"), {id});
         }},
        {"delete", [this](const ScreenCase&, const QString& id) {
             db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {id});
         }},
        {"sync download", [this](const ScreenCase& c, const QString& id) {
             sync().applyDownloadedRows(
                 {{QStringLiteral("tasks"), id, downloadedTask(QStringLiteral("С сервера"), QString(c.name) == "today")}});
         }},
    };
    for (const ScreenCase& c : screenCases()) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(c.name) + ", " + write.name);
            std::unique_ptr<TaskPage> screen(openToFirstScreenful(c));
            ASSERT_TRUE(screen->list()->isFilling());
            // One task shown in the first screenful, one only in the rest.
            write.write(c, QStringLiteral("t002"));
            write.write(c, QStringLiteral("t140"));
            pump();
            EXPECT_FALSE(screen->list()->isFilling());
            EXPECT_EQ(screen->list()->listModel().rows(), freshRows(c)) << "during the fill";
            write.write(c, QStringLiteral("t010"));
            write.write(c, QStringLiteral("t145"));
            pump();
            EXPECT_EQ(screen->list()->listModel().rows(), freshRows(c)) << "after the fill";
            screen.reset();
            removeAllTasks();
        }
    }
}

} // namespace
} // namespace korvane
