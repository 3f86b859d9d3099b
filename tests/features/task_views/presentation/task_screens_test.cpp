/*
 * Mounts the Today, inbox, Upcoming and archive screens over the fixture's database and checks
 * their rows, status labels, snack messages and stored tasks after user actions and outside
 * writes. A typical test writes tasks and display options, mounts a screen, acts, calls pump() so
 * the change reaches the screen, and reads the rows back through list()->listModel(). Undo is
 * tested by clicking the button in the current AppSnack, so it has to follow directly on the
 * action it reverses. Tests that depend on scrolling, painting, focus or a dialog wait for a
 * condition instead of relying on a single pump().
 */
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/display/presentation/display_button.h"
#include "features/widgets_bridge/application/widget_request_providers.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "features/navigation/domain/task_drag_payload.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/upcoming_selected_day.h"
#include "features/task_views/presentation/archive_screen.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/task_views/presentation/task_list_screen.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "features/task_views/presentation/today_screen.h"
#include "features/tasks/presentation/task_drag.h"
#include "features/task_views/presentation/upcoming_screen.h"
#include "features/task_views/presentation/week_strip.h"
#include "shared/util/local_date_time.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/overlay_registry.h"

#include "features/tasks/presentation/task_view_fixture.h"
#include "features/tasks/presentation/real_task_drag.h"
#include "features/tasks/application/task_controller.h"
#include "support/event_counter.h"
#include "support/run_on_platform.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace korvane {
namespace {

class TaskScreensTest : public test::TaskViewFixture
{
protected:
    // Reduces the rows to their section titles, with an add row written as "+" where it stands, so
    // one comparison covers both the order of the sections and the place where adding is offered.
    // Task rows are left out, and so are the day headers of Upcoming, which have a kind of their
    // own.
    static QStringList headers(TaskListView* list)
    {
        QStringList titles;
        for (const TaskListRow& row : list->listModel().rows()) {
            if (row.kind == TaskListRow::Kind::Header)
                titles << row.title;
            else if (row.kind == TaskListRow::Kind::AddTask)
                titles << QStringLiteral("+");
        }
        return titles;
    }
    static QStringList taskIds(TaskListView* list) { return list->listModel().taskIds(); }
    // An empty list's add row, with no quick-add dialog in the window: the title is
    // typed into the row's own field and Enter adds it.
    static void addInTheListsOwnRow(QWidget* screen, const QString& title)
    {
        screen->findChild<QAbstractButton*>(QStringLiteral("inlineAddRow"))->click();
        // The click needs a turn of the event loop before the field it opens can be looked up.
        pump();
        auto* field = screen->findChild<QLineEdit*>(QStringLiteral("inlineAddField"));
        // A failed ASSERT leaves only this helper, not the test that called it. The caller then
        // fails on its own count of stored tasks, because nothing was added.
        ASSERT_TRUE(field);
        field->setText(title);
        QTest::keyClick(field, Qt::Key_Return);
        pump();
    }
    // Local time, counted in days from today: day(0) is today at 00:00 and day(-1, 18, 30) is
    // yesterday at 18:30. Midnight is also what a task added in Today's own row is expected to
    // have as its due date.
    QDateTime day(int offset, int hour = 0, int minute = 0) { return localDateTime(today().addDays(offset), QTime(hour, minute)); }
    // Saves default options with only showCompleted turned on. The key has to be the one the
    // screen reads its options by, "today" or "inbox" in these tests, or the screen would go on
    // hiding completed tasks.
    void showCompleted(const QString& key)
    {
        DisplayOptions options;
        options.showCompleted = true;
        scope().read(displayOptionsControllerProvider)->save(key, options);
    }
};

TEST_F(TaskScreensTest, TodaySectionsCompletionAndUndo)
{
    // The overdue task has a time of 18:30 so that the move to today, and its undo, can be seen to
    // change the date and leave the time alone.
    addTask(QStringLiteral("late"), [this](TasksCompanion& t) { t.dueDate = day(-1, 18, 30); });
    addTask(QStringLiteral("now"), [this](TasksCompanion& t) { t.dueDate = day(0); });
    showCompleted(QStringLiteral("today"));
    auto* screen = mount(new TodayScreen(environment()));
    EXPECT_EQ(headers(screen->list()), (QStringList{"Просрочено", "Сегодня", "+"}));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Открыто задач: 2"));

    // Completing a task moves it under "Выполнено"; undo brings it back.
    environment()->actionsFor(screen->list()).completeWithUndo(storedTask(QStringLiteral("now")), true);
    pump();
    // The completed task leaves the open count, which goes from 2 to 1, but stays in the list
    // under its own section after the add row. The ids keep the order "late", "now" because the
    // overdue block comes first.
    EXPECT_EQ(headers(screen->list()), (QStringList{"Просрочено", "Сегодня", "+", "Выполнено"}));
    EXPECT_EQ(taskIds(screen->list()), (QStringList{"late", "now"}));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Открыто задач: 1"));
    AppSnack::current(&window())->findChild<QAbstractButton*>()->click();
    pump();
    EXPECT_EQ(headers(screen->list()), (QStringList{"Просрочено", "Сегодня", "+"}));

    // "На сегодня" keeps the time of day and the undo puts yesterday back.
    Q_EMIT screen->list()->headerActionTriggered(QStringLiteral("overdue"), 0);
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("late")).dueDate, day(0, 18, 30));
    EXPECT_EQ(snackText(), QStringLiteral("Просроченные перенесены на сегодня"));
    AppSnack::current(&window())->findChild<QAbstractButton*>()->click();
    // Read with no pump() after the click, so the undo has to write to the database within the
    // click itself.
    EXPECT_EQ(storedTask(QStringLiteral("late")).dueDate, day(-1, 18, 30));
}

TEST_F(TaskScreensTest, AWidgetRescheduleRequestIsTakenOnceAndOpensTheSheetOnlyWithOverdueTasks)
{
    auto request = scope().read(widgetRescheduleRequestProvider);
    auto* screen = mount(new TodayScreen(environment()));
    // With nothing overdue the request must still be used up. If it stayed pending, the sheet
    // could open later, unasked, once some task became overdue.
    request->request();
    pump();
    EXPECT_FALSE(request->isPending());
    EXPECT_EQ(window().findChild<QWidget*>(QStringLiteral("rescheduleSheet")), nullptr);

    addTask(QStringLiteral("late"), [this](TasksCompanion& t) { t.dueDate = day(-2); });
    pump();
    request->request();
    request->request(); // a second notice before the frame changes nothing
    pump();
    EXPECT_FALSE(request->isPending());
    // Counted with findChildren because two requests were made before the pump; finding a single
    // sheet with findChild would not show whether a second one lay over it.
    EXPECT_EQ(window().findChildren<QWidget*>(QStringLiteral("rescheduleSheet")).size(), 1);
    delete screen;
}

TEST_F(TaskScreensTest, AddingFromAnEmptyTodayCreatesATaskDueToday)
{
    auto* screen = mount(new TodayScreen(environment()));
    ASSERT_EQ(screen->shownState(), QStringLiteral("empty"));
    addInTheListsOwnRow(screen, QStringLiteral("Купить хлеб"));
    const QList<TaskEntry> tasks = db().select(db().tasks());
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().title, QStringLiteral("Купить хлеб"));
    // The typed title carries no date, so the day comes from the section the add row stands in.
    // Without it the new task would not be listed on this screen, which the next check relies on.
    EXPECT_EQ(tasks.first().dueDate, day(0));
    EXPECT_EQ(taskIds(screen->list()), QStringList{tasks.first().id});
    // A window with a quick-add dialog gets the preset instead.
    std::optional<QuickAddPreset> asked;
    environment()->openQuickAdd = [&](QWidget*, const QuickAddPreset& preset) { asked = preset; };
    // An add row's key is "a:" followed by the ISO date of its day, so the row for today can be
    // found without knowing its position.
    screen->list()->openAddRow(screen->list()->listModel().indexOfKey(QStringLiteral("a:") + today().toString(Qt::ISODate)));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->dueDate, today());
    // The hook holds a reference to the local `asked`, so it has to be cleared before that
    // variable goes out of scope.
    environment()->openQuickAdd = nullptr;
}

// A task added in the list's own add row takes "Приоритет по умолчанию", as quick add does.
TEST_F(TaskScreensTest, AddingInTheListTakesTheDefaultPriority)
{
    // Two different preferences are tried because a priority fixed in the code could match one of
    // them by chance, but not both.
    for (const TaskPriority preferred : {TaskPriority::P4, TaskPriority::P2}) {
        SCOPED_TRACE(taskPriorityValue(preferred));
        SettingsRepository(db()).setDefaultPriority(preferred);
        pump();
        auto* screen = mount(new TodayScreen(environment()));
        addInTheListsOwnRow(screen, QStringLiteral("Купить хлеб"));
        const QList<TaskEntry> tasks = db().select(db().tasks());
        ASSERT_EQ(tasks.size(), 1);
        EXPECT_EQ(tasks.first().priority, taskPriorityValue(preferred));
        // Both rounds expect exactly one stored task, so the first round's task has to go before
        // the second starts.
        db().deleteWhere(db().tasks(), QStringLiteral("1 = 1"));
        delete screen;
        pump();
    }
}

TEST_F(TaskScreensTest, RowsShowAnAssigneeOnlyWhenTheyAreAMemberOfTheProject)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    // anna is the only member of p1 and the only user with a profile. The project's name plays no
    // part here: what counts is the membership row linking user and project.
    db().insert(db().projectMembers(), ProjectMembersCompanion::insert(QStringLiteral("m1"), QStringLiteral("p1"), QStringLiteral("anna")));
    ProfilesCompanion profile = ProfilesCompanion::insert(QStringLiteral("anna"));
    profile.displayName = QStringLiteral("Анна Смирнова");
    db().insert(db().profiles(), profile);
    // Three combinations: a member in her project, someone assigned in a project he does not
    // belong to, and the same member on a task with no project. The last shows that having a
    // profile is not enough, since without a project there is no membership to match.
    for (const auto& [id, assignee, project] : {std::tuple{"member", "anna", "p1"}, std::tuple{"stranger", "boris", "p1"},
                                                std::tuple{"inbox", "anna", ""}}) {
        addTask(QString::fromUtf8(id), [&, this](TasksCompanion& t) {
            t.dueDate = day(0);
            t.assigneeUserId = QString::fromUtf8(assignee);
            // An empty string here means that projectId is left unset, which puts the task in the
            // inbox, rather than set to an empty id.
            if (*project)
                t.projectId = QString::fromUtf8(project);
        });
    }
    auto* screen = mount(new TodayScreen(environment()));
    QHash<QString, QString> shown;
    for (const TaskListRow& row : screen->list()->listModel().rows()) {
        // A task shown without an assignee is recorded as "-". A task absent from the list would
        // give an empty string from value(), so the checks below also fail if a row is missing.
        if (row.kind == TaskListRow::Kind::Task)
            shown.insert(row.task.id, row.assignee ? row.assignee->displayName : QStringLiteral("-"));
    }
    EXPECT_EQ(shown.value(QStringLiteral("member")), QStringLiteral("Анна Смирнова"));
    EXPECT_EQ(shown.value(QStringLiteral("stranger")), QStringLiteral("-"));
    EXPECT_EQ(shown.value(QStringLiteral("inbox")), QStringLiteral("-"));
}

TEST_F(TaskScreensTest, EmptyTextsOfTheScreens)
{
    struct Case
    {
        const char* name;
        // Creation is put off to the loop, so each screen is built, checked and deleted before the
        // next one exists, and findChild cannot meet widgets of another case.
        std::function<TaskPage*()> make;
        const char* status;
    };
    const std::vector<Case> cases{
        {"today", [this] { return new TodayScreen(environment()); }, "Открыто задач: 0"},
        {"inbox", [this] {
             return new TaskListScreen(environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                       {QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Во входящих пока нет задач"),
                                        QStringLiteral("x")});
         }, "Открыто задач: 0"},
        {"archive", [this] { return new ArchiveScreen(environment()); }, "Архив пуст"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskPage* screen = mount(c.make());
        EXPECT_EQ(screen->shownState(), QStringLiteral("empty"));
        // The task screens report a zero count when empty, while the archive has a sentence of its
        // own in the same label.
        EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QString::fromUtf8(c.status));
        // No list heading stands over the empty state.
        EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("sectionHeading"))->isHidden());
        delete screen;
    }
}

TEST_F(TaskScreensTest, InboxCountsOpenTasksBeforeFiltersAndFollowsWrites)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("done"), [](TasksCompanion& t) { t.isCompleted = true; });
    showCompleted(QStringLiteral("inbox"));
    auto* screen = mount(new TaskListScreen(environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                            {QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Пусто"), QString()}));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Открыто задач: 1"));
    QStringList shown = taskIds(screen->list());
    // Sorted because only the set of shown tasks matters here, not the order the screen gives
    // them.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a", "done"})); // completed ones show, but do not count
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("sectionHeading"))->isHidden());
    // A write that did not come from this screen shows without a reload.
    addTask(QStringLiteral("b"));
    pump();
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Открыто задач: 2"));
    EXPECT_TRUE(taskIds(screen->list()).contains(QStringLiteral("b")));
}

// The inbox as a board by priority: a row of the last column is carried in the
// platform's own drag loop while a write (here, another device's) empties the first
// column. The drag and the list it started from run on to the end.
TEST_F(TaskScreensTest, InboxBoardKeepsARealDragRunningWhileAWriteRemovesAColumn)
{
    // When the helper returns false the test ends at this point, so the drag below runs only where
    // the helper has said to go on.
    if (!test::continueOnPlatform(QStringLiteral("minimal")))
        return;
    // Three priorities make three columns with one task each. Raising no new column, the write
    // below moves "urgent" from P1 to P2, so it joins "middle" and the first column is left with
    // nothing while "carried" is being dragged from the last.
    addTask(QStringLiteral("urgent"), [](TasksCompanion& t) { t.priority = qint64(1); });
    addTask(QStringLiteral("middle"), [](TasksCompanion& t) { t.priority = qint64(2); });
    addTask(QStringLiteral("carried"), [](TasksCompanion& t) { t.priority = qint64(4); });
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    board.groupBy = DisplayGroupBy::Priority;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("inbox"), board);
    auto* screen = mount(new TaskListScreen(environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                            {QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Пусто"), QString()}));
    auto* layout = screen->findChild<BoardLayout*>();
    ASSERT_TRUE(layout && layout->columnCount() == 3);
    test::expectADragToOutliveAColumnsGoing(
        layout, QStringLiteral("carried"),
        [this] { environment()->controller().setPriority(QStringLiteral("urgent"), TaskPriority::P2); }, [] { settle(); });
    delete screen;
}

// The inbox grouped by label and sorted by name keeps what it worked out from one
// rebuild to the next: a rename, a new label link and a renamed label still place
// every row where a first build would. A task with two labels stands in both groups.
TEST_F(TaskScreensTest, InboxByLabelAndNameFollowsRenamesAndLabelChanges)
{
    const QString home = addLabel(QStringLiteral("дом"));
    const QString work = addLabel(QStringLiteral("Работа"));
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.title = QStringLiteral("Бета"); });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.title = QStringLiteral("альфа"); });
    addTask(QStringLiteral("c"), [](TasksCompanion& t) { t.title = QStringLiteral("Гамма"); });
    link(QStringLiteral("a"), home);
    link(QStringLiteral("a"), work);
    link(QStringLiteral("b"), work);
    DisplayOptions options;
    options.groupBy = DisplayGroupBy::Label;
    options.sortBy = DisplaySortBy::Name;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("inbox"), options);
    auto* screen = mount(new TaskListScreen(environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                            {QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Пусто"), QString()}));
    // Header titles and task ids go into one flat list, so a comparison checks the order of the
    // groups, the order within each, and which group a task stands in. A task with two labels
    // appears twice.
    const auto layout = [&] {
        QStringList shown;
        for (const TaskListRow& row : screen->list()->listModel().rows()) {
            if (row.kind == TaskListRow::Kind::Header)
                shown << row.title;
            else if (row.kind == TaskListRow::Kind::Task)
                shown << row.task.id;
        }
        return shown;
    };
    // Names are compared without regard to case: "альфа" (b) comes before "Бета" (a) under
    // "Работа", although the capital Б has the lower code point. The unlabelled group comes last.
    EXPECT_EQ(layout(), (QStringList{"дом", "a", "Работа", "b", "a", "Без метки", "c"}));

    const auto rename = [this](const QString& id, const QString& title) {
        // Only the title is set in the companion, so the update leaves the task's other columns as
        // they are. It goes straight to the database and not through an action of the screen.
        db().update(db().tasks(), TasksCompanion().copyWith([&](TasksCompanion& t) { t.title = title; }),
                    QStringLiteral("id = ?1"), {id});
    };
    rename(QStringLiteral("a"), QStringLiteral("Аист"));
    link(QStringLiteral("c"), home);
    pump();
    // "Аист" now precedes "альфа", so a and b change places under "Работа". With c linked to "дом"
    // no task is without a label, and the group "Без метки" disappears.
    EXPECT_EQ(layout(), (QStringList{"дом", "a", "c", "Работа", "a", "b"}));

    LabelsCompanion renamed;
    renamed.name = QStringLiteral("Алиса");
    db().update(db().labels(), renamed, QStringLiteral("id = ?1"), {work});
    rename(QStringLiteral("b"), QStringLiteral("ёж"));
    pump();
    // Renaming the label moves its whole group: "Алиса" sorts before "дом", where "Работа" came
    // after it. Its tasks stay in the order "Аист", "ёж".
    EXPECT_EQ(layout(), (QStringList{"Алиса", "a", "b", "дом", "a", "c"}));
}

TEST_F(TaskScreensTest, UpcomingShowsFarTasksUnderLaterAndMovesDroppedTasks)
{
    addTask(QStringLiteral("soon"), [this](TasksCompanion& t) { t.dueDate = day(0, 9, 30); });
    addTask(QStringLiteral("far"), [this](TasksCompanion& t) { t.dueDate = day(600); });
    auto* screen = mount(new UpcomingScreen(environment()));
    EXPECT_EQ(scope().read(upcomingSelectedDayProvider)->day(), today());
    const QList<TaskListRow>& rows = screen->list()->listModel().rows();
    int dayHeaders = 0;
    for (const TaskListRow& row : rows)
        dayHeaders += row.kind == TaskListRow::Kind::DayHeader ? 1 : 0;
    // Each of the 540 days has a header whether or not it has tasks, since only one task here
    // falls inside that span. The task 600 days ahead lies beyond it and is expected directly
    // under the "h:later" header.
    EXPECT_EQ(dayHeaders, 540);
    const int later = screen->list()->listModel().indexOfKey(QStringLiteral("h:later"));
    ASSERT_GE(later, 0);
    EXPECT_EQ(screen->list()->listModel().indexOfTask(QStringLiteral("far")), later + 1);

    // A drop on tomorrow keeps the time of day; undo restores today.
    DraggedTask dragged{QStringLiteral("soon"), QString(), std::nullopt};
    // The dragged task carries its own copy of the due date, so it is given the same 09:30 as the
    // stored one. The drop replaces the date and must keep that time.
    dragged.dueDate = day(0, 9, 30);
    screen->rescheduleByDrag(dragged, today().addDays(1));
    EXPECT_EQ(storedTask(QStringLiteral("soon")).dueDate, day(1, 9, 30));
    EXPECT_EQ(snackText(), QStringLiteral("Срок изменён на Завтра"));
    AppSnack::current(&window())->findChild<QAbstractButton*>()->click();
    EXPECT_EQ(storedTask(QStringLiteral("soon")).dueDate, day(0, 9, 30));

    delete screen;
    // The selected day lives in a shared provider and not in the screen, so the screen has to
    // clear it when destroyed, or a day would stay chosen with no Upcoming open.
    EXPECT_EQ(scope().read(upcomingSelectedDayProvider)->day(), std::nullopt);
}

// The feed is built once, when the project names have arrived, not first without them.
// The overdue block's header: "Перенести", then an arrow that folds the block, which
// says "Свернуть" or "Развернуть" in its tooltip and to screen readers.
TEST_F(TaskScreensTest, UpcomingOverdueArrowFoldsTheBlockAndSaysWhatItDoes)
{
    addTask(QStringLiteral("late"), [&](TasksCompanion& t) { t.dueDate = day(-2); });
    auto* screen = mount(new UpcomingScreen(environment()));
    TaskListView* list = screen->list();
    ASSERT_EQ(list->listModel().rowAt(0).title, QStringLiteral("Просрочено"));
    // The arrow is the last of the header's action areas, after "Перенести". Its rectangle is
    // worked out again on each call because it follows from the header's current row. Before
    // clicking, the tooltip at its centre is compared with the accessible description, so the two
    // texts cannot drift apart.
    const auto clickArrow = [&] {
        const QRect rect = list->rowRect(list->listModel().index(0));
        const QRect arrow = TaskRowDelegate::headerActionRects(rect, list->listModel().rowAt(0)).last();
        EXPECT_EQ(TaskRowDelegate::headerActionHint(rect, list->listModel().rowAt(0), arrow.center()),
                  list->listModel().data(list->listModel().index(0), Qt::AccessibleDescriptionRole).toString());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, arrow.center());
        pump();
    };
    const struct
    {
        bool open;
        QString says;
    } states[] = {{true, QStringLiteral("Свернуть")}, {false, QStringLiteral("Развернуть")}, {true, QStringLiteral("Свернуть")}};
    // The first state is the one the screen opens with and is checked without a click. The two
    // clicks that follow fold the block and open it again.
    bool first = true;
    for (const auto& state : states) {
        SCOPED_TRACE(state.says.toStdString());
        if (!first)
            clickArrow();
        first = false;
        const TaskListRow header = list->listModel().rowAt(0);
        EXPECT_EQ(header.headerActions(), QStringList{QStringLiteral("Перенести")}) << "the arrow is no text button";
        EXPECT_EQ(header.expanded(), state.open);
        EXPECT_EQ(list->listModel().data(list->listModel().index(0), Qt::AccessibleDescriptionRole).toString(), state.says);
        // Folding takes the block's tasks out of the model altogether, so a lookup by id gives -1,
        // while the header stays at row 0.
        EXPECT_EQ(list->listModel().indexOfTask(QStringLiteral("late")) >= 0, state.open);
    }
    // A point close to the header's left edge lies on the title, outside the action areas, and
    // must give an empty hint.
    const QRect rect = list->rowRect(list->listModel().index(0));
    EXPECT_EQ(TaskRowDelegate::headerActionHint(rect, list->listModel().rowAt(0), rect.topLeft() + QPoint(4, 20)), QString())
        << "the title says nothing";
}

TEST_F(TaskScreensTest, UpcomingOpensWithItsProjectNamesInOneBuild)
{
    addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
    addTask(QStringLiteral("t"), [this](TasksCompanion& t) {
        t.dueDate = day(2);
        t.projectId = QStringLiteral("p");
    });
    // The task lists are loaded already, as when the screen is opened again.
    const auto upcoming = scope().read(upcomingTasksProvider);
    const auto overdue = scope().read(overdueTasksProvider);
    pump();
    ASSERT_TRUE(upcoming->value().hasData());
    window().resize(800, 800); // no add rows, so the rows' count does not change with the window
    auto* screen = new UpcomingScreen(environment());
    // The spies are attached after construction but before mounting, so they count what the model
    // announces from the mount onwards.
    QSignalSpy resets(&screen->list()->listModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(&screen->list()->listModel(), &QAbstractItemModel::dataChanged);
    mount(screen);
    // One reset and no dataChanged together mean that the name came in with the first rows. A
    // build without names, corrected afterwards, would show up as a second reset or as changed
    // rows.
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(changes.size(), 0);
    const int row = screen->list()->listModel().indexOfTask(QStringLiteral("t"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(screen->list()->listModel().rowAt(row).projectName, QStringLiteral("Ремонт"));
}

TEST_F(TaskScreensTest, UpcomingAddRowsFollowTheWindowsWidth)
{
    addTask(QStringLiteral("t"), [this](TasksCompanion& t) { t.dueDate = day(3); });
    const auto addRows = [](UpcomingScreen* screen) {
        int count = 0;
        for (const TaskListRow& row : screen->list()->listModel().rows())
            count += row.kind == TaskListRow::Kind::AddTask ? 1 : 0;
        return count;
    };
    // Resizes the window and the screen together and then pumps, so the rows are counted after the
    // new width has taken effect.
    const auto resizeTo = [this](QWidget* screen, int width) {
        window().resize(width, 800);
        screen->resize(width, 800);
        pump();
    };
    auto* screen = mount(new UpcomingScreen(environment()));
    // At the starting width each of the 540 days offers an add row. At 800 there are none, though
    // the task itself stays, and at 1280 they are back. The switch is only known to lie between
    // those two widths; its exact place is not fixed here.
    EXPECT_EQ(addRows(screen), 540);
    resizeTo(screen, 800);
    EXPECT_EQ(addRows(screen), 0);
    EXPECT_GE(screen->list()->listModel().indexOfTask(QStringLiteral("t")), 0);
    resizeTo(screen, 1280);
    EXPECT_EQ(addRows(screen), 540);
    delete screen;
}

TEST_F(TaskScreensTest, UpcomingReleasesAChosenDayAsSoonAsTheUserScrolls)
{
    auto* screen = mount(new UpcomingScreen(environment()));
    const QDate chosen = today().addDays(20);
    screen->selectDay(chosen);
    // Waits for the screen's own scroll to bring the chosen day to the top, looking at the row
    // under a point just inside the corner. Validity is tested first because there may be no row
    // at that point yet.
    QTRY_VERIFY(screen->list()->indexAt(QPoint(4, 4)).isValid()
                && screen->list()->listModel().rowAt(screen->list()->indexAt(QPoint(4, 4)).row()).day == chosen);
    // Scrolling up a little keeps the chosen day on screen, which alone would hold
    // it; the hand scroll lets the day at the top take over once the screen's own
    // scroll has settled.
    const auto wheelUp = [screen] {
        QWidget* viewport = screen->list()->viewport();
        const QPointF at(20, 20);
        // An angle delta of 30 is a quarter of the usual 120 for one wheel notch, and a positive
        // value scrolls up, so each event is a small step towards earlier days.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 30), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    // The comma expression sends another wheel event at each poll, so the scrolling goes on until
    // the selection lets go of the chosen day or the time runs out.
    QTRY_VERIFY_WITH_TIMEOUT((wheelUp(), screen->selectedDay() != chosen), 2500);
    // Scrolling up can only bring an earlier day to the top. The shared provider has to follow the
    // screen, since other parts read the day from there.
    EXPECT_LT(screen->selectedDay(), chosen);
    EXPECT_EQ(scope().read(upcomingSelectedDayProvider)->day(), screen->selectedDay());
    delete screen;
}

TEST_F(TaskScreensTest, ListScreensOfferTheirDisplayButtonAndTheArchiveNone)
{
    const auto resizeTo = [this](QWidget* screen, int width) {
        window().resize(width, 800);
        screen->resize(width, 800);
        pump();
    };
    auto* upcoming = mount(new UpcomingScreen(environment()));
    ASSERT_NE(upcoming->displayButton(), nullptr);
    EXPECT_EQ(upcoming->displayButton()->inputs().scope, QStringLiteral("upcoming"));
    EXPECT_FALSE(upcoming->displayButton()->isCompact());
    // Compactness is checked in both directions, at 600 and again at 1280, so a button that
    // shrinks but does not recover its label would fail.
    resizeTo(upcoming, 600);
    EXPECT_TRUE(upcoming->displayButton()->isCompact());
    resizeTo(upcoming, 1280);
    EXPECT_FALSE(upcoming->displayButton()->isCompact());
    delete upcoming;

    // The inbox keeps its label at every width.
    auto* inbox = mount(new TaskListScreen(environment(), TaskListQuery{TaskListScope::Inbox, std::nullopt},
                                           TaskListScreen::Copy{QStringLiteral("Входящие"), QStringLiteral("inbox"),
                                                                QStringLiteral("Пусто"), QString()}));
    resizeTo(inbox, 600);
    ASSERT_NE(inbox->displayButton(), nullptr);
    EXPECT_FALSE(inbox->displayButton()->isCompact());
    EXPECT_TRUE(inbox->displayButton()->inputs().offerCompleted);
    delete inbox;

    auto* archive = mount(new ArchiveScreen(environment()));
    EXPECT_EQ(archive->displayButton(), nullptr);
    // Searching the widget tree as well rules out a button that exists on the screen but is not
    // returned by displayButton().
    EXPECT_EQ(archive->findChild<DisplayButton*>(), nullptr);
    delete archive;
    // Puts the window back to the wide size after the narrow checks.
    window().resize(1280, 800);
}

TEST_F(TaskScreensTest, WeekStripTakesADroppedTaskOnlyOnAnotherDay)
{
    addTask(QStringLiteral("t"), [this](TasksCompanion& t) { t.dueDate = day(0, 9, 30); });
    auto* screen = mount(new UpcomingScreen(environment()));
    auto* strip = screen->findChild<WeekStrip*>();
    ASSERT_TRUE(strip);
    // Sends the strip the whole sequence of enter, move and drop over one day. The drop is sent
    // even when the move was refused, so the test also shows that a refused day writes nothing.
    // The returned value is the answer to the move.
    auto dropOn = [&](const QDate& target) {
        const int column = int(strip->weekStart().daysTo(target));
        // Aims at the middle of the day's column, one seventh of the width: on a strip 700 wide,
        // column 2 gives x = 250.
        const QPoint point(int((column + 0.5) * strip->width() / 7.0), strip->height() - 12);
        // The drag events keep only a raw pointer to the data, so it is owned here until all three
        // have been delivered.
        std::unique_ptr<QMimeData> data(taskMimeData(storedTask(QStringLiteral("t"))));
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &drop);
        return accepted;
    };
    const QDate today = QDate::currentDate();
    // Picks a neighbour within the same Monday-to-Sunday week, so that it has a column on the
    // strip: Saturday when today is Sunday, otherwise tomorrow.
    const QDate other = today.dayOfWeek() == 7 ? today.addDays(-1) : today.addDays(1);
    EXPECT_FALSE(dropOn(today));
    EXPECT_EQ(storedTask(QStringLiteral("t")).dueDate, day(0, 9, 30));
    EXPECT_TRUE(dropOn(other));
    EXPECT_EQ(storedTask(QStringLiteral("t")).dueDate, localDateTime(other, QTime(9, 30)));
    // Only the start is compared, because the rest of the message depends on which day was picked.
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Срок изменён на ")));
    delete screen;
}

// A write that moves no task to another day (a rename, a download of other rows)
// leaves the week strip unpainted; a task landing on a new day repaints it.
TEST_F(TaskScreensTest, WeekStripRepaintsOnlyWhenItsDaysChange)
{
    addTask(QStringLiteral("t"), [this](TasksCompanion& t) { t.dueDate = day(0, 9, 30); });
    auto* screen = mount(new UpcomingScreen(environment()));
    auto* strip = screen->findChild<WeekStrip*>();
    ASSERT_TRUE(strip);
    // Attached after mounting, so paints delivered before this point are not counted.
    test::EventCounter paints(QEvent::Paint, strip);
    const QDate today = QDate::currentDate();
    const QDate other = today.dayOfWeek() == 7 ? today.addDays(-1) : today.addDays(1);

    db().taskDao().updateTaskDetails(QStringLiteral("t"), {.title = QStringLiteral("Новое название")});
    pump();
    // Confirms that the rename was stored; otherwise a count of zero paints could simply mean that
    // nothing had been written.
    ASSERT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Новое название"));
    EXPECT_EQ(paints.count, 0) << "the strip shows the same days";

    addTask(QStringLiteral("u"), [&](TasksCompanion& t) { t.dueDate = localDateTime(other, QTime(10, 0)); });
    // Painting is scheduled and not immediate, so the test waits up to five seconds for the first
    // paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000)) << "a new day with tasks shows its mark";
    strip->removeEventFilter(&paints);
    delete screen;
}

TEST_F(TaskScreensTest, ArchiveAsksWithTheKitsConfirmationBeforeClearing)
{
    addTask(QStringLiteral("a1"), [](TasksCompanion& t) { t.isArchived = true; });
    auto* screen = mount(new ArchiveScreen(environment()));
    // Looks through the top-level windows for a dialog that is visible. A dialog already hidden
    // but not yet destroyed does not count, which matters when the second question follows the
    // first.
    const auto shownDialog = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = top->findChild<QWidget*>(QStringLiteral("confirmDialog")); dialog && dialog->isVisible())
                return dialog;
        }
        return static_cast<QWidget*>(nullptr);
    };
    // Answers the dialog once it shows: first "Отмена", then the confirm button.
    const auto answerWith = [screen, shownDialog](const QString& button) {
        // Without this wait the dialog just answered could be taken for the new one and clicked a
        // second time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownDialog() == nullptr; }, 20000)) << "the last one is still open";
        // The answer is queued before clearArchive() is called, so it can run in the event loop
        // while the question is open. The lambda copies what it needs because it outlives this
        // call, and the timer is bound to the screen, so it does not fire once the screen is gone.
        QTimer::singleShot(0, screen, [button, shownDialog] {
            QWidget* dialog = nullptr;
            // The caller checks what the wait ends with.
            static_cast<void>(QTest::qWaitFor([&] { return (dialog = shownDialog()) != nullptr; }, 20000));
            if (!dialog) {
                ADD_FAILURE() << "no confirmation";
                // After a recorded failure the overlays are closed, so that nothing is left open
                // waiting for an answer that will not come.
                OverlayRegistry::instance().closeAll();
                return;
            }
            QTest::mouseClick(dialog->findChild<QWidget*>(button), Qt::LeftButton);
        });
    };
    answerWith(QStringLiteral("cancelButton"));
    screen->clearArchive();
    pump();
    // Cancelling must leave the task archived and show no message at all, so the snack checked
    // after the second answer can only come from the confirmed clearing.
    EXPECT_TRUE(storedTask(QStringLiteral("a1")).isArchived);
    EXPECT_TRUE(snackText().isEmpty());
    answerWith(QStringLiteral("confirmButton"));
    screen->clearArchive();
    pump();
    EXPECT_EQ(snackText(), QStringLiteral("Архив очищен: удалено 1"));
    delete screen;
}

TEST_F(TaskScreensTest, ArchiveBulkActionsReportWhatReallyHappened)
{
    for (const char* id : {"a1", "a2", "a3"})
        addTask(QString::fromUtf8(id), [](TasksCompanion& t) { t.isArchived = true; });
    auto* screen = mount(new ArchiveScreen(environment()));
    // Replaces the question with an immediate yes, so these actions run without a dialog.
    screen->confirm = [](const QString&, const QString&, const QString&) { return true; };
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("В архиве задач: 3"));

    screen->toggleSelectionMode();
    screen->selectAllOrNone();
    EXPECT_EQ(screen->selectedIds().size(), 3);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Выбрано: 3 из 3"));
    // With writes refused, the message has to give the number really deleted, 0, and not the 3
    // that were chosen. Selection mode ends all the same.
    refuseWrites();
    screen->deleteSelected();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Удалено задач: 0")));
    EXPECT_FALSE(screen->inSelectionMode());
    allowWrites();
    pump();

    // The refused deletion left all three tasks in the archive. Two are returned here, so clearing
    // it afterwards removes exactly one and leaves the empty state.
    screen->toggleSelectionMode();
    screen->toggle(QStringLiteral("a1"));
    screen->toggle(QStringLiteral("a2"));
    screen->unarchiveSelected();
    pump();
    EXPECT_EQ(snackText(), QStringLiteral("Возвращено задач: 2"));
    EXPECT_FALSE(storedTask(QStringLiteral("a1")).isArchived);
    EXPECT_TRUE(storedTask(QStringLiteral("a3")).isArchived);

    screen->clearArchive();
    pump();
    EXPECT_EQ(snackText(), QStringLiteral("Архив очищен: удалено 1"));
    EXPECT_EQ(screen->shownState(), QStringLiteral("empty"));
}

// A task restored while the archive's question is open (here or on another device)
// is not deleted by the answer, and the message counts only what really went.
TEST_F(TaskScreensTest, ArchiveDeletesOnlyWhatIsStillArchivedOnceAnswered)
{
    struct Case
    {
        const char* name;
        // Starts the deletion under test. The hook set as `confirm` runs inside it, between the
        // choice of tasks and the deletion.
        std::function<void(ArchiveScreen&)> ask;
        QString message;
    };
    const QList<Case> cases{
        {"the chosen ones",
         [](ArchiveScreen& screen) {
             screen.toggleSelectionMode();
             screen.selectAllOrNone();
             screen.deleteSelected();
         },
         QStringLiteral("Удалено задач: 2")},
        {"the whole archive", [](ArchiveScreen& screen) { screen.clearArchive(); },
         QStringLiteral("Архив очищен: удалено 2")},
        {"the one task", [this](ArchiveScreen& screen) { screen.confirmDelete(storedTask(QStringLiteral("a1"))); },
         QStringLiteral("Задача уже не в архиве")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const char* id : {"a1", "a2", "a3"})
            addTask(QString::fromUtf8(id), [](TasksCompanion& t) { t.isArchived = true; });
        auto* screen = mount(new ArchiveScreen(environment()));
        // Restores a1 at the moment the question is asked and then answers yes. Of the three tasks
        // chosen or archived before the question, only a2 and a3 may be deleted, hence the count
        // of 2. When a1 was the only one asked about, nothing is deleted and the message says so.
        screen->confirm = [this](const QString&, const QString&, const QString&) {
            environment()->controller().unarchiveTask(QStringLiteral("a1"));
            return true;
        };
        test.ask(*screen);
        pump();
        EXPECT_EQ(snackText(), test.message);
        // Looked up first, so that a wrongly deleted task ends the test with a clear message
        // before its fields are read.
        ASSERT_TRUE(db().taskDao().findById(QStringLiteral("a1"))) << "the restored task was deleted";
        EXPECT_FALSE(storedTask(QStringLiteral("a1")).isArchived);
        delete screen;
        // a1 survives each case, and a2 and a3 survive the last one. The table is emptied because
        // the next case adds tasks under the same ids.
        db().customStatement(QStringLiteral("DELETE FROM tasks"));
        pump();
    }
}

// The archive's toolbar keeps its buttons through selections and live changes: the
// focused one stays and follows what it offers.
TEST_F(TaskScreensTest, ArchiveToolbarButtonsStayThroughChanges)
{
    for (const char* id : {"a1", "a2"})
        addTask(QString::fromUtf8(id), [](TasksCompanion& t) { t.isArchived = true; });
    auto* screen = mount(new ArchiveScreen(environment()));
    screen->window()->activateWindow();
    // A widget has keyboard focus only in an active window, so the focus checks mean nothing until
    // activation has gone through.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    screen->toggleSelectionMode();
    // The pointers are guarded: if the toolbar replaced a button, its QPointer would become null
    // and the assertion in the loop would catch it. The button is looked up once, by object name,
    // because its visible text changes later.
    QPointer<AppButton> all = screen->findChild<AppButton*>(QStringLiteral("archive:Выбрать все"));
    QPointer<AppButton> unarchive = screen->findChild<AppButton*>(QStringLiteral("archive:Вернуть"));
    ASSERT_TRUE(all && unarchive);
    EXPECT_FALSE(unarchive->isEnabled());
    all->setFocus();
    ASSERT_TRUE(all->hasFocus());

    struct Step
    {
        const char* name;
        std::function<void()> act;
        QString allText;
        bool unarchiveEnabled;
    };
    // The steps build on one another. First a1 is chosen out of two, then a3 arrives and one of
    // three is chosen, so "Выбрать все" still applies. Choosing all three turns the same button
    // into "Снять все". Returning tasks is possible throughout, since at least one stays chosen.
    const QList<Step> steps{
        {"one chosen", [&] { screen->toggle(QStringLiteral("a1")); }, QStringLiteral("Выбрать все"), true},
        {"a task archived elsewhere", [&] { addTask(QStringLiteral("a3"), [](TasksCompanion& t) { t.isArchived = true; }); },
         QStringLiteral("Выбрать все"), true},
        {"all chosen", [&] { screen->selectAllOrNone(); }, QStringLiteral("Снять все"), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        pump();
        ASSERT_TRUE(all && unarchive);
        EXPECT_TRUE(all->hasFocus());
        EXPECT_EQ(all->text(), step.allText);
        EXPECT_EQ(unarchive->isEnabled(), step.unarchiveEnabled);
    }
    delete screen;
}

} // namespace
} // namespace korvane
