#include "database/daos/label_dao.h"
#include "database/uuid.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/display_pipeline.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "database/daos/mirrored_task.h"
#include "database/daos/shared_task_texts.h"
#include "features/labels/application/label_providers.h"
#include "features/projects/presentation/background_board_layout.h"
#include "features/projects/presentation/board_first_rows.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/project_task_layout.h"
#include "features/projects/projects_fixture.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace korvane {
namespace {

// Enough tasks for more rows than a first screenful, in three sections and none.
constexpr int kLongProject = TaskListView::kFirstScreenfulRows + 70;

TaskEntry longProjectTask(int i)
{
    TaskEntry task;
    task.id = QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
    task.title = QStringLiteral("Задача ") + task.id;
    task.projectId = QStringLiteral("p");
    if (i % 5 != 0)
        task.sectionId = QStringLiteral("s%1").arg(i % 3);
    task.priority = 1 + i % 4;
    task.sortOrder = 7 * (i % 11) + i;
    task.isCompleted = i % 6 == 1;
    return task;
}

SectionEntry firstScreenfulSection(const QString& id)
{
    SectionEntry section;
    section.id = id;
    section.projectId = QStringLiteral("p");
    section.name = QStringLiteral("Раздел ") + id;
    return section;
}

QStringList rowKeys(const QList<TaskListRow>& rows)
{
    QStringList keys;
    for (const TaskListRow& row : rows) {
        QString key = row.kind == TaskListRow::Kind::AddTask ? QStringLiteral("add ") + row.headerKey() : row.key();
        if (row.count)
            key += QStringLiteral(" (%1)").arg(*row.count);
        keys << key;
    }
    return keys;
}

QStringList taskIds(const QList<TaskEntry>& tasks)
{
    QStringList ids;
    for (const TaskEntry& task : tasks)
        ids << task.id;
    return ids;
}

// A write to the task `id` (one shown at once or only further down), as the user,
// another device or a download makes it.
struct FirstScreenfulWrite
{
    const char* name;
    std::function<void(TaskController&, KorvaneDatabase&, const QString& id)> write;
};

std::vector<FirstScreenfulWrite> firstScreenfulWrites()
{
    return {
        {"rename", [](TaskController& tasks, KorvaneDatabase&, const QString& id) {
             tasks.updateTask(id, QStringLiteral("Новое имя ") + id, taskPriorityFromValue(2));
         }},
        {"complete", [](TaskController& tasks, KorvaneDatabase&, const QString& id) { tasks.setCompleted(id, true); }},
        {"move to another section",
         [](TaskController& tasks, KorvaneDatabase&, const QString& id) { tasks.setSection(id, QStringLiteral("s2")); }},
        {"move to another project",
         [](TaskController& tasks, KorvaneDatabase&, const QString& id) { tasks.setProject(id, QStringLiteral("q")); }},
        {"insert", [](TaskController& tasks, KorvaneDatabase&, const QString& id) {
             TaskDraft draft;
             draft.title = QStringLiteral("Новая после ") + id;
             draft.projectId = QStringLiteral("p");
             draft.sectionId = QStringLiteral("s1");
             tasks.addTask(draft);
         }},
        {"delete", [](TaskController& tasks, KorvaneDatabase&, const QString& id) { tasks.deleteTask(id); }},
        {"sync download", [](TaskController&, KorvaneDatabase& db, const QString& id) {
             TasksCompanion edit;
             edit.title = QString(QStringLiteral("С сервера ") + id);
             edit.sectionId = std::optional<QString>();
             edit.sortOrder = qint64(-1);
             db.update(db.tasks(), edit, QStringLiteral("id = ?1"), {id});
         }},
    };
}

// The first rows of a layout are exactly how the whole one begins, whatever the
// sections' state, the completed tasks shown or the display options; a layout that
// is not the list by sections is made whole.
TEST(ProjectFirstScreenfulLayout, TheFirstRowsAreHowTheWholeListBegins)
{
    struct Case
    {
        const char* name;
        std::function<void(ProjectTaskLayoutInput&)> shape;
    };
    const std::vector<Case> cases{
        {"sections and loose tasks", [](ProjectTaskLayoutInput&) {}},
        {"no sections", [](ProjectTaskLayoutInput& input) { input.sections.clear(); }},
        {"sections, none of them with a task",
         [](ProjectTaskLayoutInput& input) { input.sections << firstScreenfulSection(QStringLiteral("empty")); }},
        {"completed shown", [](ProjectTaskLayoutInput& input) { input.showCompleted = true; }},
        {"the loose tasks collapsed", [](ProjectTaskLayoutInput& input) { input.collapsedSectionIds = {kNoSectionId}; }},
        {"a section collapsed", [](ProjectTaskLayoutInput& input) { input.collapsedSectionIds = {QStringLiteral("s1")}; }},
        {"a section hidden", [](ProjectTaskLayoutInput& input) { input.hiddenSectionIds = {QStringLiteral("s0")}; }},
        {"every section hidden",
         [](ProjectTaskLayoutInput& input) {
             input.hiddenSectionIds = {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")};
         }},
        {"a viewer", [](ProjectTaskLayoutInput& input) { input.canEdit = false; }},
        {"no tasks at all",
         [](ProjectTaskLayoutInput& input) {
             input.tasks = AsyncValue<QList<TaskEntry>>::data({});
             input.sections.clear();
         }},
        {"sorted by priority", [](ProjectTaskLayoutInput& input) { input.options.sortBy = DisplaySortBy::Priority; }},
        {"sorted by name", [](ProjectTaskLayoutInput& input) { input.options.sortBy = DisplaySortBy::Name; }},
        {"grouped by priority", [](ProjectTaskLayoutInput& input) { input.options.groupBy = DisplayGroupBy::Priority; }},
        {"a board", [](ProjectTaskLayoutInput& input) {
             input.options.layout = DisplayLayout::Board;
             input.options.groupBy = DisplayGroupBy::Priority;
         }},
    };
    QList<TaskEntry> tasks;
    for (int i = 0; i < kLongProject; ++i)
        tasks << longProjectTask(i);
    for (const Case& c : cases) {
        ProjectTaskLayoutInput input;
        input.tasks = AsyncValue<QList<TaskEntry>>::data(tasks);
        input.projectName = QStringLiteral("Ремонт");
        input.sections = {firstScreenfulSection(QStringLiteral("s0")), firstScreenfulSection(QStringLiteral("s1")),
                          firstScreenfulSection(QStringLiteral("s2"))};
        input.canEdit = true;
        c.shape(input);
        const ProjectTaskLayout whole = layoutProjectTasks(input);
        SectionedRowsBuilder handedOver(sectionedShape(input));
        for (const TaskEntry& task : input.tasks.value())
            handedOver.add(task);
        for (const qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(9), qsizetype(TaskListView::kFirstScreenfulRows),
                                      qsizetype(10'000)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(limit) + " rows");
            const ProjectTaskLayout first = layoutProjectTasks(input, limit);
            EXPECT_EQ(first.view, whole.view);
            EXPECT_EQ(rowKeys(first.displayRows), rowKeys(whole.displayRows));
            EXPECT_EQ(first.boardColumns.size(), whole.boardColumns.size());
            if (whole.view != ProjectTaskView::Sectioned && whole.view != ProjectTaskView::Empty) {
                EXPECT_EQ(first.keyboardIds, whole.keyboardIds);
                EXPECT_FALSE(showsSectionedRows(input) && whole.view != ProjectTaskView::Empty);
                continue;
            }
            ASSERT_TRUE(showsSectionedRows(input));
            const QList<TaskListRow> expected = whole.sectioned.rows.mid(0, limit);
            EXPECT_EQ(first.sectioned.rows, expected);
            EXPECT_EQ(first.sectioned.hiddenSections, whole.sectioned.hiddenSections);
            EXPECT_EQ(first.sectioned.empty, whole.sectioned.empty);
            QStringList shownTasks;
            for (const TaskListRow& row : expected) {
                if (row.kind == TaskListRow::Kind::Task)
                    shownTasks << row.task.id;
            }
            EXPECT_EQ(first.sectioned.keyboardIds, shownTasks);
            // The same from tasks handed over one at a time.
            const ProjectTaskLayout fromHeld = layoutSectionedRows(handedOver, limit);
            EXPECT_EQ(fromHeld.view, whole.view);
            EXPECT_EQ(fromHeld.sectioned.rows, expected);
            EXPECT_EQ(fromHeld.sectioned.hiddenSections, whole.sectioned.hiddenSections);
            // The rows after them, made a stretch at a time, are the rest of the list.
            QList<TaskListRow> stretched = fromHeld.sectioned.rows;
            for (qsizetype from = limit; from < whole.sectioned.rows.size() + 20; from += 7)
                stretched += handedOver.build(from + 7, from).rows;
            EXPECT_EQ(stretched, whole.sectioned.rows);
        }
    }
}

// Each column of a board picked from the tasks where the rows in memory hold them is
// how the whole board's column begins, under the whole column's count: columns longer
// and shorter than a first screenful, a column of one task, none at all, whatever the
// grouping, order and filters the pick is made for and the completed tasks shown.
// The same names, every other task's id a copy of its text of its own.
TaskLabelNames withIdsCopied(const TaskLabelNames& names)
{
    TaskLabelNames copied;
    bool copy = false;
    for (auto entry = names.cbegin(); entry != names.cend(); ++entry, copy = !copy)
        copied.insert(copy ? QString(entry.key().constData(), entry.key().size()) : entry.key(), entry.value());
    return copied;
}

TEST(ProjectBoardFirstRows, EachColumnIsHowTheWholeBoardsColumnBegins)
{
    struct Case
    {
        const char* name;
        std::function<void(ProjectTaskLayoutInput&)> shape;
        std::function<void(QList<TaskEntry>&)> tasks = [](QList<TaskEntry>&) {};
    };
    const auto board = [](DisplayGroupBy groupBy, DisplaySortBy sortBy = DisplaySortBy::Manual) {
        return [groupBy, sortBy](ProjectTaskLayoutInput& input) {
            input.options.layout = DisplayLayout::Board;
            input.options.groupBy = groupBy;
            input.options.sortBy = sortBy;
        };
    };
    const std::vector<Case> cases{
        {"by priority, by hand", board(DisplayGroupBy::Priority)},
        {"by priority, completed shown",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Priority)(input);
             input.showCompleted = true;
         }},
        {"by priority, sorted by priority", board(DisplayGroupBy::Priority, DisplaySortBy::Priority)},
        {"by due date", board(DisplayGroupBy::DueDate)},
        {"by due date, sorted by priority, completed shown",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::DueDate, DisplaySortBy::Priority)(input);
             input.showCompleted = true;
         }},
        {"no grouping (by due date)", board(DisplayGroupBy::None)},
        {"a column of one task", board(DisplayGroupBy::Priority),
         [](QList<TaskEntry>& tasks) {
             tasks[tasks.size() / 2].priority = 4;
             tasks[tasks.size() / 2].isCompleted = false;
         }},
        {"every task completed, none shown", board(DisplayGroupBy::Priority),
         [](QList<TaskEntry>& tasks) {
             for (TaskEntry& task : tasks)
                 task.isCompleted = true;
         }},
        {"no tasks at all", board(DisplayGroupBy::DueDate), [](QList<TaskEntry>& tasks) { tasks.clear(); }},
        // A task of two labels stands in both columns; "Дом" and "дом" are two columns.
        {"by label, by hand", board(DisplayGroupBy::Label)},
        {"by label, sorted by title, completed shown",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label, DisplaySortBy::Name)(input);
             input.showCompleted = true;
         }},
        {"by label, no task labelled", board(DisplayGroupBy::Label),
         [](QList<TaskEntry>& tasks) {
             for (TaskEntry& task : tasks)
                 task.id += QStringLiteral("-bez-metok");
         }},
        {"by project", board(DisplayGroupBy::Project, DisplaySortBy::Priority)},
        // Titles equal but for their case keep the list's order; a title before the
        // longer one it begins; capitals and Cyrillic lower-cased.
        {"by priority, sorted by title", board(DisplayGroupBy::Priority, DisplaySortBy::Name)},
        {"by due date, sorted by title", board(DisplayGroupBy::DueDate, DisplaySortBy::Name)},
        // Tasks due at the same time and undated ones keep the list's order.
        {"by priority, sorted by due date", board(DisplayGroupBy::Priority, DisplaySortBy::DueDate)},
        {"by label, sorted by due date", board(DisplayGroupBy::Label, DisplaySortBy::DueDate)},
        {"by due date, sorted by creation", board(DisplayGroupBy::DueDate, DisplaySortBy::CreatedAt)},
        {"by priority, filtered by a label spelled in another case",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Priority)(input);
             input.options.labelFilter = QStringLiteral(" РАБОТА ");
         }},
        {"by label, filtered to one spelling of a label",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label, DisplaySortBy::Name)(input);
             input.options.labelFilter = QStringLiteral("дом");
         }},
        {"by due date, tasks without labels",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::DueDate)(input);
             input.options.labelFilter = DisplayOptions::kNoLabel;
         }},
        {"by label, priority 2 due this week",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label, DisplaySortBy::CreatedAt)(input);
             input.options.priorityFilter = DisplayPriorityFilter::P2;
             input.options.dueFilter = DisplayDueFilter::Week;
         }},
        {"by priority, overdue, completed shown",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Priority, DisplaySortBy::DueDate)(input);
             input.options.dueFilter = DisplayDueFilter::Overdue;
             input.showCompleted = true;
         }},
        // The names read by a join, or of a task written since, hold another copy of a
        // task id's text than the task: each is found all the same.
        {"by label, the names' ids other copies",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label, DisplaySortBy::Name)(input);
             input.labelNames = withIdsCopied(input.labelNames);
         }},
        {"by due date, filtered by a label, the names' ids other copies",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::DueDate)(input);
             input.options.labelFilter = QStringLiteral("Работа");
             input.labelNames = withIdsCopied(input.labelNames);
         }},
        // The label is judged once per set of labels, before the due date is read.
        {"by due date, filtered by a label, due this week, completed shown",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::DueDate)(input);
             input.options.labelFilter = QStringLiteral("работа");
             input.options.dueFilter = DisplayDueFilter::Week;
             input.showCompleted = true;
         }},
        {"by label sorted by creation, filtered by a label of few tasks",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label, DisplaySortBy::CreatedAt)(input);
             input.options.labelFilter = QStringLiteral("СРОЧНО");
         }},
        {"a filter no task passes",
         [&](ProjectTaskLayoutInput& input) {
             board(DisplayGroupBy::Label)(input);
             input.options.labelFilter = QStringLiteral("нет такой");
         }},
    };
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(10, 0));
    QList<TaskEntry> longProject;
    // Three priorities of more than a first screenful each, due from two days ago on
    // (some at other hours) or undated, made at a few times; titles that tie once
    // lower-cased or begin one another; labels of two spellings, two on a task, one
    // label on few tasks; some tasks of one label linked to a label gone since beside it,
    // one of them linked twice to its label.
    const QStringList titles{QStringLiteral("Позвонить"), QStringLiteral("позвонить"), QStringLiteral("ПОЗВОНИТЬ маме"),
                             QStringLiteral("Zebra"), QStringLiteral("apple"), QStringLiteral("Ёлка")};
    TaskLabelNames labelNames;
    QSet<QString> alsoLinkedToAGoneLabel;
    for (int i = 0; i < 3 * TaskListView::kFirstScreenfulRows + 50; ++i) {
        TaskEntry task = longProjectTask(i);
        task.priority = 1 + i % 3;
        if (i % 5 != 2)
            task.dueDate = today.addDays(i % 7 - 2).addSecs(i % 4 == 0 ? 3600 * (i % 3) : 0);
        task.createdAt = today.addSecs(-600 * (i % 13));
        if (i % 4 != 0)
            task.title = titles.at(i % titles.size());
        switch (i % 5) {
        case 1:
            // The first of them links "Дом" twice, so it has as many names as labels.
            labelNames.insert(task.id, i == 6 ? QStringList{QStringLiteral("Дом"), QStringLiteral("Дом")}
                                              : QStringList{QStringLiteral("Дом")});
            if (i % 10 == 6)
                alsoLinkedToAGoneLabel.insert(task.id);
            break;
        case 2:
            labelNames.insert(task.id, {QStringLiteral("дом"), QStringLiteral("Работа")});
            break;
        case 3:
            labelNames.insert(task.id, {QStringLiteral("Работа"), QStringLiteral("Дом")});
            break;
        case 4:
            labelNames.insert(task.id, i % 19 == 4 ? QStringList{QStringLiteral("Срочно")} : QStringList());
            break;
        default:
            break;
        }
        longProject << task;
    }
    // The rows carry their label links as the rows in memory do: one set per list of
    // links, a label gone since linked with no name (a task of an empty list of names
    // has it alone). A set turned down by a filter tells nothing of the gone label: the
    // task of it alone is one without labels.
    std::set<QString> labelIds;
    std::map<QStringList, TaskLabelLinks> setOfLinks;
    const auto labelSetOf = [&](const QString& taskId) -> const TaskLabelLinks* {
        const auto names = labelNames.constFind(taskId);
        if (names == labelNames.cend())
            return nullptr;
        QStringList links = *names;
        if (links.isEmpty() || alsoLinkedToAGoneLabel.contains(taskId))
            links << QStringLiteral("ушедшая");
        const auto [set, added] = setOfLinks.try_emplace(links);
        if (added) {
            for (const QString& label : std::as_const(links))
                set->second.add(&*labelIds.insert(label).first);
        }
        return &set->second;
    };
    for (const Case& c : cases) {
        QList<TaskEntry> tasks = longProject;
        c.tasks(tasks);
        ProjectTaskLayoutInput input;
        input.projectName = QStringLiteral("Ремонт");
        input.sections = {firstScreenfulSection(QStringLiteral("s0")), firstScreenfulSection(QStringLiteral("s1"))};
        input.canEdit = true;
        input.labelNames = labelNames;
        c.shape(input);
        ASSERT_TRUE(BoardFirstRows::canPick(input)) << c.name;
        SharedTaskTexts texts;
        std::vector<std::unique_ptr<MirroredTask>> held;
        for (const TaskEntry& task : tasks) {
            held.push_back(std::make_unique<MirroredTask>(task, qint64(held.size() + 1), texts));
            held.back()->setLabels(labelSetOf(task.id));
        }
        input.tasks = AsyncValue<QList<TaskEntry>>::data(tasks);
        const ProjectTaskLayout whole = layoutProjectTasks(input);
        // 30 keeps the first tasks of two priorities in a column sorted by priority.
        for (const qsizetype perColumn :
             {qsizetype(1), qsizetype(9), qsizetype(30), qsizetype(BoardLayout::kFirstCards),
              qsizetype(TaskListView::kFirstScreenfulRows)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(perColumn) + " rows a column");
            BoardFirstRows picked(input, perColumn);
            for (const auto& task : held)
                picked.add(*task);
            const std::optional<ProjectTaskLayout> first = picked.layout();
            ASSERT_TRUE(first);
            EXPECT_EQ(first->view, whole.view);
            if (whole.view != ProjectTaskView::Board) {
                EXPECT_EQ(first->keyboardIds, whole.keyboardIds);
                EXPECT_TRUE(first->boardColumns.empty());
                continue;
            }
            const QList<GroupedTasks> wholeColumns = tasksOfGroups(whole.layoutTasks, whole.boardColumns);
            const QList<GroupedTasks> firstColumns = tasksOfGroups(first->layoutTasks, first->boardColumns);
            ASSERT_EQ(firstColumns.size(), wholeColumns.size());
            ASSERT_EQ(first->boardColumnCounts.size(), wholeColumns.size());
            for (qsizetype column = 0; column < wholeColumns.size(); ++column) {
                const GroupedTasks& all = wholeColumns.at(column);
                EXPECT_EQ(firstColumns.at(column).title, all.title);
                EXPECT_EQ(taskIds(firstColumns.at(column).tasks), taskIds(all.tasks.mid(0, perColumn)))
                    << all.title.toStdString();
                EXPECT_EQ(first->boardColumnCounts.at(column), all.tasks.size()) << all.title.toStdString();
            }
        }
    }
    // The smart order, which only a sort of the whole column makes, and what is no
    // board: laid out from all the tasks instead.
    for (const auto& other : std::vector<std::function<void(ProjectTaskLayoutInput&)>>{
             board(DisplayGroupBy::Priority, DisplaySortBy::Smart),
             board(DisplayGroupBy::Label, DisplaySortBy::Smart),
             [](ProjectTaskLayoutInput& input) { input.options.layout = DisplayLayout::Calendar; }}) {
        ProjectTaskLayoutInput input;
        other(input);
        EXPECT_FALSE(BoardFirstRows::canPick(input));
    }
}

// A long project's page opens with its first screenful and fills the rest behind
// it; a write before its live list answers, during the fill or after it lands, and
// the page ends showing what a page opened afresh shows.
class ProjectFirstScreenfulTest : public test::ProjectsFixture
{
protected:
    void SetUp() override
    {
        openTwoProjectsAsOwner();
        for (int s = 0; s < 3; ++s)
            addSection(QStringLiteral("s%1").arg(s), QStringLiteral("p"), QStringLiteral("Раздел %1").arg(s), s);
        for (int i = 0; i < kLongProject; ++i) {
            const TaskEntry task = longProjectTask(i);
            addTask(task.id, [&task](TasksCompanion& row) {
                row.projectId = task.projectId;
                row.sectionId = task.sectionId;
                row.priority = task.priority;
                row.sortOrder = task.sortOrder;
                row.isCompleted = task.isCompleted;
            });
        }
        settle();
    }

    void TearDown() override { setCurrentUserId(std::nullopt); }

    std::unique_ptr<ProjectDetailScreen> makeScreen()
    {
        auto screen = std::make_unique<ProjectDetailScreen>(scope(), ShellActions{}, QStringLiteral("p"));
        screen->resize(1000, 800);
        screen->show();
        return screen;
    }

    // The rows a page opened afresh shows once it has settled.
    QStringList freshRows()
    {
        const auto fresh = makeScreen();
        settle();
        QApplication::processEvents();
        return rowKeys(fresh->taskList()->listModel().rows());
    }

    static bool waitFor(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(20'000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents();
        return done();
    }

    enum class When { BeforeTheListAnswers, DuringTheFill, AfterTheFill };
    // Runs `check` for each write of the table at each moment, with the round's number.
    static void forEachWriteAndMoment(const std::function<void(const FirstScreenfulWrite&, When, int round)>& check)
    {
        int round = 0;
        for (const When when : {When::BeforeTheListAnswers, When::DuringTheFill, When::AfterTheFill}) {
            for (const FirstScreenfulWrite& write : firstScreenfulWrites()) {
                SCOPED_TRACE(std::string(write.name) + ", moment " + std::to_string(int(when)));
                check(write, when, round++);
            }
        }
    }
};

TEST_F(ProjectFirstScreenfulTest, ALongProjectShowsItsFirstScreenfulFirstAndTheRestBelowIt)
{
    const QStringList whole = freshRows();
    ASSERT_GT(whole.size(), TaskListView::kFirstScreenfulRows);
    const auto screen = makeScreen();
    // Before the event loop runs: the first screenful, read from the rows in memory.
    ASSERT_TRUE(screen->taskList());
    EXPECT_EQ(rowKeys(screen->taskList()->listModel().rows()), whole.mid(0, TaskListView::kFirstScreenfulRows));
    ASSERT_TRUE(waitFor([&] { return screen->taskList()->isFilling(); }));
    EXPECT_EQ(rowKeys(screen->taskList()->listModel().rows()), whole.mid(0, TaskListView::kFirstScreenfulRows));
    ASSERT_TRUE(waitFor([&] { return !screen->taskList()->isFilling(); }));
    settle();
    EXPECT_EQ(rowKeys(screen->taskList()->listModel().rows()), whole);
    EXPECT_EQ(screen->keyboardTaskIds().size(), screen->taskList()->listModel().taskIds().size());
    EXPECT_EQ(screen->keyboardTaskIds(), screen->taskList()->listModel().taskIds());
}

// A project shown as a board opens as a board in its first frame, not as its list by
// sections laid out again as a board once its options arrive.
TEST_F(ProjectFirstScreenfulTest, AProjectShownAsABoardOpensAsABoard)
{
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    board.groupBy = DisplayGroupBy::Priority;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
    settle();
    const auto columnRowCounts = [](const ProjectDetailScreen& screen) {
        QStringList counts;
        for (const BoardColumn* column : screen.findChildren<BoardColumn*>())
            counts << QString::number(column->list()->listModel().rowCount());
        return counts;
    };
    const auto fresh = makeScreen();
    settle();
    const QStringList settled = columnRowCounts(*fresh);
    ASSERT_FALSE(settled.isEmpty());
    const auto screen = makeScreen();
    // Before the event loop runs: the board, with what it shows once settled.
    EXPECT_FALSE(screen->taskList());
    EXPECT_EQ(columnRowCounts(*screen), settled);
    settle();
    EXPECT_FALSE(screen->taskList());
    EXPECT_EQ(columnRowCounts(*screen), settled);
}

TEST_F(ProjectFirstScreenfulTest, AWriteBeforeTheListAnswersDuringTheFillOrAfterItIsNotLost)
{
    TaskController& tasks = *scope().read(taskControllerProvider);
    forEachWriteAndMoment([&](const FirstScreenfulWrite& write, When when, int round) {
        const auto screen = makeScreen();
        if (when == When::DuringTheFill)
            ASSERT_TRUE(waitFor([&] { return screen->taskList()->isFilling(); }));
        if (when == When::AfterTheFill) {
            ASSERT_TRUE(waitFor([&] { return screen->taskList()->isFilling(); }));
            ASSERT_TRUE(waitFor([&] { return !screen->taskList()->isFilling(); }));
        }
        // One task shown in the first screenful (a loose one, near the top) and
        // one only further down; each round takes others.
        const int top = 5 * (round % 8);
        const int below = kLongProject - 1 - 3 * round;
        write.write(tasks, db(), longProjectTask(top).id);
        write.write(tasks, db(), longProjectTask(below).id);
        ASSERT_TRUE(waitFor([&] { return !screen->taskList()->isFilling(); }));
        settle();
        QApplication::processEvents();
        EXPECT_EQ(rowKeys(screen->taskList()->listModel().rows()), freshRows());
        EXPECT_EQ(screen->keyboardTaskIds(), screen->taskList()->listModel().taskIds());
    });
}

// The project as a board by priority with two columns longer than a first screenful.
class ProjectBoardFillTest : public ProjectFirstScreenfulTest
{
protected:
    static constexpr int kTallColumnTasks = 200;
    // Few rows a turn, so that the fill lasts some turns in a small project.
    static constexpr int kRowsPerTurn = 15;

    void SetUp() override
    {
        ProjectFirstScreenfulTest::SetUp();
        for (int i = 0; i < kTallColumnTasks; ++i) {
            addTask(QStringLiteral("x%1").arg(i, 3, 10, QLatin1Char('0')), [i](TasksCompanion& row) {
                row.projectId = QStringLiteral("p");
                row.priority = 1 + i % 2;
                row.sortOrder = 1000 + (i * 37) % kTallColumnTasks;
            });
        }
        DisplayOptions board;
        board.layout = DisplayLayout::Board;
        board.groupBy = DisplayGroupBy::Priority;
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
        settle();
    }

    static BoardLayout* boardOf(const ProjectDetailScreen& screen) { return screen.findChild<BoardLayout*>(); }

    static DisplayOptions boardBy(DisplayGroupBy groupBy, std::optional<QString> labelFilter = std::nullopt)
    {
        DisplayOptions board;
        board.layout = DisplayLayout::Board;
        board.groupBy = groupBy;
        board.labelFilter = std::move(labelFilter);
        return board;
    }

    // The columns shown, from left to right.
    static QList<const BoardColumn*> shownColumns(const ProjectDetailScreen& screen)
    {
        QList<const BoardColumn*> columns;
        for (const BoardColumn* column : screen.findChildren<BoardColumn*>()) {
            if (!column->isHidden())
                columns << column;
        }
        std::sort(columns.begin(), columns.end(), [](const BoardColumn* a, const BoardColumn* b) { return a->x() < b->x(); });
        return columns;
    }

    // Each column in its place: its title, its count and its rows.
    static QStringList boardState(const ProjectDetailScreen& screen)
    {
        QStringList state;
        for (const BoardColumn* column : shownColumns(screen)) {
            state << column->findChild<QLabel*>(QStringLiteral("boardColumnTitle"))->text() + QStringLiteral(" (")
                    + column->findChild<QLabel*>(QStringLiteral("boardColumnCount"))->text() + QStringLiteral("): ")
                    + rowKeys(column->list()->listModel().rows()).join(QStringLiteral(", "));
        }
        return state;
    }

    // The columns' tasks as shown, column by column.
    static QList<QStringList> columnTasks(const ProjectDetailScreen& screen)
    {
        QList<QStringList> tasks;
        for (const BoardColumn* column : shownColumns(screen))
            tasks << column->list()->listModel().taskIds();
        return tasks;
    }

    std::unique_ptr<ProjectDetailScreen> settledBoard()
    {
        auto screen = makeScreen();
        EXPECT_TRUE(waitFor([&] { return listAnswered() && boardOf(*screen) && !boardOf(*screen)->isFilling(); }));
        settle();
        QApplication::processEvents();
        return screen;
    }

    bool listAnswered() { return projectTasksProvider.watch(scope(), QStringLiteral("p"))->value().hasData(); }

    // Each column's title and tasks as shown.
    static QStringList shownColumnTasks(const ProjectDetailScreen& screen)
    {
        QStringList columns;
        for (const BoardColumn* column : shownColumns(screen)) {
            columns << column->findChild<QLabel*>(QStringLiteral("boardColumnTitle"))->text() + QStringLiteral(": ")
                    + column->list()->listModel().taskIds().join(QStringLiteral(", "));
        }
        return columns;
    }

    // The same of the live list as the display pipeline lays it out on this thread.
    QStringList pipelineColumns()
    {
        const auto tasks = projectTasksProvider.watch(scope(), QStringLiteral("p"));
        EXPECT_TRUE(waitFor([&] { return tasks->value().hasData(); }));
        const auto options = displayOptionsProvider.watch(scope(), QStringLiteral("project:p"));
        const auto labels = scope().read(taskLabelNamesProvider);
        const auto noProject = [](const std::optional<QString>&) { return QString(); };
        QStringList columns;
        for (const GroupedTasks& column : applyDisplayPipeline(tasks->value().value(), options->value().value(),
                                                               labels->value().value(), noProject, QDate::currentDate(), true)) {
            columns << (column.title.isEmpty() ? QStringLiteral("Все") : column.title) + QStringLiteral(": ")
                    + taskIds(column.tasks).join(QStringLiteral(", "));
        }
        return columns;
    }

    static BackgroundBoardLayout* backgroundLayoutOf(const ProjectDetailScreen& screen)
    {
        return dynamic_cast<BackgroundBoardLayout*>(screen.findChild<QObject*>(QStringLiteral("backgroundBoardLayout")));
    }

    // Each column's title and count with its first `cards` tasks.
    static QStringList firstCards(const ProjectDetailScreen& screen, qsizetype cards)
    {
        QStringList state;
        for (const BoardColumn* column : shownColumns(screen)) {
            state << column->findChild<QLabel*>(QStringLiteral("boardColumnTitle"))->text() + QStringLiteral(" (")
                    + column->findChild<QLabel*>(QStringLiteral("boardColumnCount"))->text() + QStringLiteral("): ")
                    + column->list()->listModel().taskIds().mid(0, cards).join(QStringLiteral(", "));
        }
        return state;
    }
};

// The board's first frame shows each column's first screenful under its whole count;
// the rest of each column follows on the next turns.
TEST_F(ProjectBoardFillTest, EachColumnShowsItsFirstScreenfulFirstAndTheRestBelowIt)
{
    const auto fresh = settledBoard();
    const QList<QStringList> whole = columnTasks(*fresh);
    const QStringList settled = boardState(*fresh);
    ASSERT_GE(whole.size(), 2);
    ASSERT_GT(whole.at(0).size(), BoardLayout::kFirstCards);
    ASSERT_GT(whole.at(1).size(), BoardLayout::kFirstCards);

    const auto screen = makeScreen();
    // Before the event loop runs.
    ASSERT_TRUE(boardOf(*screen));
    EXPECT_TRUE(boardOf(*screen)->isFilling());
    boardOf(*screen)->setRowsPerFillTurn(kRowsPerTurn);
    const QList<QStringList> first = columnTasks(*screen);
    ASSERT_EQ(first.size(), whole.size());
    for (qsizetype column = 0; column < whole.size(); ++column)
        EXPECT_EQ(first.at(column), whole.at(column).mid(0, BoardLayout::kFirstCards)) << column;
    for (qsizetype column = 0; column < settled.size(); ++column)
        EXPECT_TRUE(boardState(*screen).at(column).startsWith(settled.at(column).section(QStringLiteral(": "), 0, 0)));
    // The whole board's order for the keyboard from the first frame on.
    EXPECT_EQ(screen->keyboardTaskIds(), fresh->keyboardTaskIds());
    ASSERT_TRUE(waitFor([&] { return !boardOf(*screen)->isFilling(); }));
    settle();
    EXPECT_EQ(boardState(*screen), settled);
}

// A board by label (or filtered by one) picks its first frame's cards from the rows in
// memory, each with the labels its row carries: after each write to the labels, their
// links or a labelled task's project, that frame begins each column as the settled
// board does, under the same count.
TEST_F(ProjectBoardFillTest, ABoardByLabelsFirstFrameFollowsEachLabelWrite)
{
    TaskController& tasks = *scope().read(taskControllerProvider);
    const auto labelTasks = [&] {
        for (int i = 0; i < 90; ++i) {
            if (i % 3 != 2)
                tasks.setTaskLabels(QStringLiteral("x%1").arg(i, 3, 10, QLatin1Char('0')),
                                    i % 3 == 0 ? QStringList{QStringLiteral("Дом")}
                                               : QStringList{QStringLiteral("Дом"), QStringLiteral("Сад")});
        }
    };
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"label a task", [&] { tasks.setTaskLabels(QStringLiteral("x002"), {QStringLiteral("Сад")}); }},
        {"a second label", [&] { tasks.setTaskLabels(QStringLiteral("x002"), {QStringLiteral("Сад"), QStringLiteral("Дом")}); }},
        {"take a label off", [&] { tasks.setTaskLabels(QStringLiteral("x001"), {QStringLiteral("Сад")}); }},
        {"take the last label off", [&] { tasks.setTaskLabels(QStringLiteral("x003"), {}); }},
        {"a labelled task leaves the project", [&] { tasks.setProject(QStringLiteral("x004"), QStringLiteral("q")); }},
        {"and comes back", [&] { tasks.setProject(QStringLiteral("x004"), QStringLiteral("p")); }},
        {"a download links and unlinks",
         [&] {
             const QString home = *db().labelDao().findIdByName(QStringLiteral("Дом"));
             db().transaction([&] {
                 db().insert(db().taskLabels(), TaskLabelsCompanion::insert(newUuid(), QStringLiteral("x005"), home));
                 db().deleteWhere(db().taskLabels(), QStringLiteral("task_id = ?1"), {QStringLiteral("x007")});
             });
         }},
        {"rename a label",
         [&] {
             LabelsCompanion edit;
             edit.name = QStringLiteral("Огород");
             db().update(db().labels(), edit, QStringLiteral("name = ?1"), {QStringLiteral("Сад")});
         }},
        {"delete a label", [&] { db().labelDao().deleteLabel(*db().labelDao().findIdByName(QStringLiteral("Огород"))); }},
    };
    for (const auto& [shape, options] : std::vector<std::pair<const char*, DisplayOptions>>{
             {"by label", boardBy(DisplayGroupBy::Label)},
             {"by priority, filtered by a label", boardBy(DisplayGroupBy::Priority, QStringLiteral("дом"))}}) {
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), options);
        labelTasks();
        settle();
        for (const auto& [name, write] : writes) {
            SCOPED_TRACE(std::string(shape) + ", " + name);
            write();
            settle();
            const QStringList settled = firstCards(*settledBoard(), BoardLayout::kFirstCards);
            ASSERT_FALSE(settled.isEmpty());
            const auto screen = makeScreen();
            // Before the event loop runs: picked from the rows in memory.
            ASSERT_TRUE(boardOf(*screen));
            EXPECT_FALSE(listAnswered());
            EXPECT_EQ(firstCards(*screen, BoardLayout::kFirstCards), settled);
            // Then the live list's answer, laid out on a pool thread: the columns end as
            // the pipeline lays the list out here.
            ASSERT_TRUE(waitFor([&] { return listAnswered() && !boardOf(*screen)->isFilling(); }));
            settle();
            EXPECT_EQ(shownColumnTasks(*screen), pipelineColumns());
        }
    }
}

// A write before the live list answers, while the columns fill after it, or after
// they have filled is not lost: the board ends as one opened afresh.
TEST_F(ProjectBoardFillTest, AWriteBeforeTheListAnswersDuringTheFillOrAfterItIsNotLost)
{
    TaskController& tasks = *scope().read(taskControllerProvider);
    forEachWriteAndMoment([&](const FirstScreenfulWrite& write, When when, int round) {
        // One task near the top of the first column and one far below its first screenful.
        const QList<QStringList> shown = columnTasks(*settledBoard());
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_GT(shown.at(0).size(), BoardLayout::kFirstCards + 10);
        const QString top = shown.at(0).at(round % 8);
        const QString below = shown.at(0).at(shown.at(0).size() - 1 - round % 8);

        const auto screen = makeScreen();
        ASSERT_TRUE(boardOf(*screen));
        boardOf(*screen)->setRowsPerFillTurn(kRowsPerTurn);
        if (when == When::BeforeTheListAnswers) {
            EXPECT_FALSE(listAnswered());
            EXPECT_TRUE(boardOf(*screen)->isFilling());
        }
        if (when == When::DuringTheFill)
            ASSERT_TRUE(waitFor([&] { return listAnswered() && boardOf(*screen)->isFilling(); }));
        if (when == When::AfterTheFill)
            ASSERT_TRUE(waitFor([&] { return listAnswered() && !boardOf(*screen)->isFilling(); }));
        write.write(tasks, db(), top);
        write.write(tasks, db(), below);
        ASSERT_TRUE(waitFor([&] { return !boardOf(*screen)->isFilling(); }));
        settle();
        QApplication::processEvents();
        // The keyboard walks the board as shown, column by column, each task once.
        QStringList walked;
        for (const QStringList& column : columnTasks(*screen))
            walked << column;
        EXPECT_EQ(taskViewEnvironment(scope())->keyboardFocus().state().visibleTaskIds, walked);
        const auto fresh = settledBoard();
        EXPECT_EQ(boardState(*screen), boardState(*fresh));
        EXPECT_EQ(screen->keyboardTaskIds(), fresh->keyboardTaskIds());
    });
}

// A write that lands while the live list's answer is laid out on a pool thread (held
// there until the write is made) is not lost: the board ends as the pipeline lays out
// the list with the write, and as a board opened afresh, whichever of the layout and
// the write's change reaches the window first.
TEST_F(ProjectBoardFillTest, AWriteWhileTheBoardIsLaidOutOnAPoolThreadIsNotLost)
{
    TaskController& tasks = *scope().read(taskControllerProvider);
    for (const auto& [shape, options] : std::vector<std::pair<const char*, DisplayOptions>>{
             {"by priority", boardBy(DisplayGroupBy::Priority)},
             {"by label", boardBy(DisplayGroupBy::Label)},
             {"filtered by a label", boardBy(DisplayGroupBy::Priority, QStringLiteral("дом"))}}) {
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), options);
        for (int i = 0; i < 120; i += 2)
            tasks.setTaskLabels(QStringLiteral("x%1").arg(i, 3, 10, QLatin1Char('0')), {QStringLiteral("Дом")});
        settle();
        int round = 0;
        for (const FirstScreenfulWrite& write : firstScreenfulWrites()) {
            SCOPED_TRACE(std::string(shape) + ", " + write.name);
            const QList<QStringList> shown = columnTasks(*settledBoard());
            ASSERT_FALSE(shown.isEmpty());
            const QString top = shown.at(0).at(round % 8);
            const QString below = shown.at(0).at(shown.at(0).size() - 1 - round % 8);
            ++round;

            // The layouts' only thread held, so that the layout waits until the write is made.
            QThreadPool pool;
            pool.setMaxThreadCount(1);
            QSemaphore held;
            pool.start([&held] { held.acquire(); });
            const auto screen = makeScreen();
            ASSERT_TRUE(boardOf(*screen));
            ASSERT_TRUE(backgroundLayoutOf(*screen));
            backgroundLayoutOf(*screen)->setThreadPool(&pool);
            const bool laying = waitFor([&] {
                return listAnswered() && backgroundLayoutOf(*screen) && backgroundLayoutOf(*screen)->isRunning();
            });
            write.write(tasks, db(), top);
            write.write(tasks, db(), below);
            held.release();
            ASSERT_TRUE(laying);
            ASSERT_TRUE(waitFor([&] { return !boardOf(*screen)->isFilling() && !backgroundLayoutOf(*screen)->isRunning(); }));
            settle();
            QApplication::processEvents();
            EXPECT_EQ(shownColumnTasks(*screen), pipelineColumns());
            EXPECT_EQ(boardState(*screen), boardState(*settledBoard()));
        }
    }
}

} // namespace
} // namespace korvane
