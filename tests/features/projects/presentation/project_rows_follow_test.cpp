/*
 * Keeps one project page open while a fixed sequence of writes changes its database, and after
 * each write compares what it shows with a second page opened at that moment. Rows and column
 * labels are turned into lines of text, so a mismatch prints as readable lists. Signal logs
 * attached to the list models before a write tell whether a change to one task arrived as a change
 * of one row. The page has to be at rest before a write and again before a comparison, which is
 * why each opening and each write is followed by settling. The whole sequence runs once per page
 * shape.
 */
#include "database/daos/label_dao.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/presentation/background_board_layout.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/projects_fixture.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "support/model_signal_log.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace korvane {
namespace {

// A row as the comparison prints it.
QString describeRow(const TaskListRow& row)
{
    QString text = row.key();
    // A header without a count prints as (-1), which keeps it apart from a header that counts 0.
    if (row.kind == TaskListRow::Kind::Header)
        text += QStringLiteral(" (%1)").arg(row.count.value_or(-1));
    // Title and tick are added to the key so that a stale name or completion state shows up as a
    // difference even when the key and the position agree.
    if (row.kind == TaskListRow::Kind::Task)
        text += QStringLiteral(" «%1»%2").arg(row.task.title, row.task.isCompleted() ? QStringLiteral(" ✓") : QString());
    return text;
}

QStringList describeRows(const QList<TaskListRow>& rows)
{
    QStringList lines;
    for (const TaskListRow& row : rows)
        lines << describeRow(row);
    return lines;
}

// Decides what SetUp stores before the page opens, and whether the helpers read one list or a set
// of board columns.
enum class ProjectShape { Sectioned, SectionedWithCompleted, SectionedWithCollapsed, Board, BoardByLabel };

struct OneWrite
{
    const char* name;
    std::function<void(TaskController&, KorvaneDatabase&)> write;
    // False for a write that may change several rows of one model or add, move or empty whole
    // columns; such a write is still compared with a fresh page, but its signals aren't judged.
    bool oneRow = true;
};

TaskPriority priorityOf(qint64 value)
{
    return taskPriorityFromValue(int(value));
}

// Writes to the table directly instead of through TaskController, so the open page has only the
// database change to learn of the new order from.
void setSortOrder(KorvaneDatabase& db, const QString& id, qint64 order)
{
    TasksCompanion edit;
    edit.sortOrder = order;
    db.update(db.tasks(), edit, QStringLiteral("id = ?1"), {id});
}

// The project page open over a project of three sections and tasks without one, of
// every priority, some completed; after each write its rows (or its board's columns)
// must be what a page opened afresh shows, and a write of one task must reach the
// list as that one row.
class ProjectRowsFollowTest : public test::ProjectsFixture, public ::testing::WithParamInterface<ProjectShape>
{
protected:
    void SetUp() override
    {
        openTwoProjectsAsOwner();
        addSection(QStringLiteral("s1"), QStringLiteral("p"), QStringLiteral("Планирование"), 0);
        addSection(QStringLiteral("s2"), QStringLiteral("p"), QStringLiteral("Закупка"), 1);
        addSection(QStringLiteral("s3"), QStringLiteral("p"), QStringLiteral("Работы"), 2);
        // The remainders spread the tasks over sections, priorities and states. For i = 6: section
        // s2, priority 1, sort order 100 * 1 + 6 = 106, not completed. The added i keeps the sort
        // orders distinct, so no two tasks tie.
        for (int i = 0; i < 30; ++i) {
            addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [i](TasksCompanion& task) {
                task.projectId = QStringLiteral("p");
                // Multiples of four stay without a section: t00, t04 and so on up to t28, eight
                // tasks in all.
                if (i % 4 != 0)
                    task.sectionId = QStringLiteral("s%1").arg(i % 4);
                task.priority = 1 + i % 3;
                task.sortOrder = 100 * (i % 5) + i;
                // Completes t03, t10, t17 and t24; the "uncomplete" write relies on t10 being one
                // of them.
                task.isCompleted = i % 7 == 3;
            });
        }
        if (GetParam() == ProjectShape::SectionedWithCompleted)
            scope().read(projectViewPrefsControllerProvider)->setShowCompleted(QStringLiteral("p"), true);
        // The value is a JSON array of section ids. It names s3 because a later write moves t02
        // into that section, which in this shape is collapsed.
        if (GetParam() == ProjectShape::SectionedWithCollapsed)
            SettingsRepository(db()).writeValue(collapsedSectionsKey(QStringLiteral("p")), QStringLiteral("[\"s3\"]"));
        // A few tasks labelled, one with two labels (a card in two columns).
        TaskController& tasks = *scope().read(taskControllerProvider);
        tasks.setTaskLabels(QStringLiteral("t01"), {QStringLiteral("Дом")});
        tasks.setTaskLabels(QStringLiteral("t02"), {QStringLiteral("Дом"), QStringLiteral("Сад")});
        tasks.setTaskLabels(QStringLiteral("t08"), {QStringLiteral("Сад")});
        if (GetParam() == ProjectShape::Board || GetParam() == ProjectShape::BoardByLabel) {
            // Saved under the project's own key before the page is opened, so the page comes up as
            // a board from the start and doesn't switch to one during the test.
            DisplayOptions board;
            board.layout = DisplayLayout::Board;
            board.groupBy = GetParam() == ProjectShape::Board ? DisplayGroupBy::Priority : DisplayGroupBy::Label;
            scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
        }
        settle();
        m_screen = openScreen();
    }

    void TearDown() override
    {
        // The page goes first, so that it's no longer open when the current user is cleared.
        m_screen.reset();
        setCurrentUserId(std::nullopt);
    }

    std::unique_ptr<ProjectDetailScreen> openScreen()
    {
        auto screen = std::make_unique<ProjectDetailScreen>(scope(), ShellActions{}, QStringLiteral("p"));
        screen->resize(1000, 800);
        screen->show();
        settleScreen(*screen);
        return screen;
    }

    // Lets the page's deferred work run, and waits for a board's layout on a pool thread
    // and the list's or the board's fill: on a loaded machine any of them may still be
    // under way after a few turns, and a write then would meet it, not the page at rest.
    static void settleScreen(ProjectDetailScreen& screen)
    {
        settle();
        const auto atRest = [&screen] {
            // The lookup is by object name, and a cast of null gives null, so a page without such
            // a layout simply counts as not running one.
            const auto* layout = dynamic_cast<BackgroundBoardLayout*>(screen.findChild<QObject*>(QStringLiteral("backgroundBoardLayout")));
            if ((layout && layout->isRunning()) || (screen.taskList() && screen.taskList()->isFilling()))
                return false;
            const QList<BoardLayout*> boards = screen.findChildren<BoardLayout*>();
            // With no boards on the page none_of is true for the empty list, so list shapes depend
            // only on the checks above.
            return std::none_of(boards.begin(), boards.end(), [](const BoardLayout* board) { return board->isFilling(); });
        };
        // Twenty seconds is only the upper bound; the loop ends as soon as the page is at rest.
        const QDeadlineTimer deadline(20'000);
        while (!atRest() && !deadline.hasExpired())
            QApplication::processEvents();
        // A fatal assertion needs a function that returns void, and it leaves only this function:
        // on a timeout the caller carries on, with the failure already recorded.
        ASSERT_TRUE(atRest());
        // One more turn delivers whatever the last step of the fill or the layout queued.
        QApplication::processEvents();
    }

    // The lists the page shows: its one list, or each board column's title, count and rows.
    static QStringList shownRows(ProjectDetailScreen& screen)
    {
        QStringList lines;
        if (GetParam() != ProjectShape::Board && GetParam() != ProjectShape::BoardByLabel) {
            if (screen.taskList())
                lines << describeRows(screen.taskList()->listModel().rows());
            return lines;
        }
        // In the order the board shows them, not the order they were made in.
        QList<BoardColumn*> columns = screen.findChildren<BoardColumn*>();
        // Positions are mapped to the screen because a column's own x is relative to its parent.
        // The sort is stable, so columns at the same x keep the order they were found in.
        std::stable_sort(columns.begin(), columns.end(), [&screen](const BoardColumn* a, const BoardColumn* b) {
            return a->mapTo(&screen, QPoint()).x() < b->mapTo(&screen, QPoint()).x();
        });
        for (BoardColumn* column : columns) {
            // Asks whether the column would show within the screen, whatever the state of the
            // window itself; a column that exists but is hidden must not count as shown.
            if (!column->isVisibleTo(&screen))
                continue;
            // The prefix marks these lines as labels, so a wrong title or count can't be mistaken
            // for a row in the printed difference.
            for (const QLabel* label : column->findChildren<QLabel*>()) {
                if (label->isVisibleTo(column))
                    lines << QStringLiteral("label ") + label->text();
            }
            lines << describeRows(column->list()->listModel().rows());
        }
        return lines;
    }

    // The models the write may reach.
    std::vector<std::unique_ptr<test::ModelSignalLog>> logSignals()
    {
        std::vector<std::unique_ptr<test::ModelSignalLog>> logs;
        if (GetParam() != ProjectShape::Board && GetParam() != ProjectShape::BoardByLabel) {
            logs.push_back(std::make_unique<test::ModelSignalLog>(m_screen->taskList()->listModel()));
            return logs;
        }
        // Takes hidden columns as well, unlike shownRows. A column that the write itself creates
        // has no log, since the logs are made beforehand.
        for (BoardColumn* column : m_screen->findChildren<BoardColumn*>())
            logs.push_back(std::make_unique<test::ModelSignalLog>(column->list()->listModel()));
        return logs;
    }

    std::unique_ptr<ProjectDetailScreen> m_screen;
};

TEST_P(ProjectRowsFollowTest, EachWriteShowsWhatAFreshPageShowsAndOneTaskIsOneRow)
{
    // The writes run in this order on one database and one page, so each starts from what the
    // earlier ones left: "uncomplete again" needs t09 completed above, and "and back" needs t13
    // moved away. Adding, removing or reordering an entry can change what the later ones test.
    const std::vector<OneWrite> writes = {
        {"rename", [](TaskController& tasks, KorvaneDatabase&) { tasks.updateTask(QStringLiteral("t05"), QStringLiteral("Новое имя"), priorityOf(3)); }},
        {"reprioritise", [](TaskController& tasks, KorvaneDatabase&) { tasks.setPriority(QStringLiteral("t05"), priorityOf(1)); }},
        {"complete", [](TaskController& tasks, KorvaneDatabase&) { tasks.setCompleted(QStringLiteral("t09"), true); }},
        {"uncomplete", [](TaskController& tasks, KorvaneDatabase&) { tasks.setCompleted(QStringLiteral("t10"), false); }},
        {"uncomplete again", [](TaskController& tasks, KorvaneDatabase&) { tasks.setCompleted(QStringLiteral("t09"), false); }},
        {"move to another section", [](TaskController& tasks, KorvaneDatabase&) { tasks.setSection(QStringLiteral("t01"), QStringLiteral("s2")); }},
        {"move into a collapsed section", [](TaskController& tasks, KorvaneDatabase&) { tasks.setSection(QStringLiteral("t02"), QStringLiteral("s3")); }},
        {"move out of a section", [](TaskController& tasks, KorvaneDatabase&) { tasks.setSection(QStringLiteral("t06"), std::nullopt); }},
        {"move to another project", [](TaskController& tasks, KorvaneDatabase&) { tasks.setProject(QStringLiteral("t13"), QStringLiteral("q")); }},
        {"and back", [](TaskController& tasks, KorvaneDatabase&) { tasks.setProject(QStringLiteral("t13"), QStringLiteral("p")); }},
        {"insert into a section",
         [](TaskController& tasks, KorvaneDatabase&) {
             TaskDraft draft;
             draft.title = QStringLiteral("Купить плитку");
             draft.projectId = QStringLiteral("p");
             draft.sectionId = QStringLiteral("s2");
             draft.priority = priorityOf(2);
             tasks.addTask(draft);
         }},
        {"delete", [](TaskController& tasks, KorvaneDatabase&) { tasks.deleteTask(QStringLiteral("t14")); }},
        {"reorder by drag", [](TaskController&, KorvaneDatabase& db) { setSortOrder(db, QStringLiteral("t17"), -5); }},
        {"reorder to the end", [](TaskController&, KorvaneDatabase& db) { setSortOrder(db, QStringLiteral("t21"), 9999); }},
        {"the last task without a section leaves it",
         [](TaskController& tasks, KorvaneDatabase& db) {
             for (const QString& id : {QStringLiteral("t00"), QStringLiteral("t04"), QStringLiteral("t08"), QStringLiteral("t12"),
                                       QStringLiteral("t16"), QStringLiteral("t20"), QStringLiteral("t24"), QStringLiteral("t28")})
                 tasks.setSection(id, QStringLiteral("s1"));
             // t06 joins the eight because "move out of a section" took it out of s2 earlier.
             tasks.setSection(QStringLiteral("t06"), QStringLiteral("s1"));
             Q_UNUSED(db);
         },
         false},
        {"a sync download of many rows",
         [](TaskController&, KorvaneDatabase& db) {
             // The updates share one transaction, so they're committed together, as a batch and
             // not as thirty separate writes.
             db.transaction([&] {
                 for (int i = 0; i < 30; i += 1) {
                     TasksCompanion edit;
                     edit.title = QStringLiteral("С сервера %1").arg(i);
                     // Gives priorities 1 to 4, where SetUp used only 1 to 3. For i = 4: priority
                     // 1 + 5 % 4 = 2 and section s2; for i = 3: priority 1 and no section. The
                     // section number is 2 or 3, so no task is put into s1.
                     edit.priority = 1 + (i + 1) % 4;
                     edit.sectionId = i % 3 == 0 ? std::optional<QString>() : QStringLiteral("s%1").arg(1 + i % 3);
                     db.update(db.tasks(), edit, QStringLiteral("id = ?1"), {QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'))});
                 }
             });
         },
         false},
        {"rename after the download", [](TaskController& tasks, KorvaneDatabase&) { tasks.updateTask(QStringLiteral("t11"), QStringLiteral("Последняя правка"), priorityOf(2)); }},
        // A card joins a label's column, a second one, leaves one, leaves the last for
        // the column of tasks without labels; a label of one card gets a column of its own.
        {"label a task", [](TaskController& tasks, KorvaneDatabase&) { tasks.setTaskLabels(QStringLiteral("t05"), {QStringLiteral("Дом")}); }},
        {"a second label", [](TaskController& tasks, KorvaneDatabase&) { tasks.setTaskLabels(QStringLiteral("t05"), {QStringLiteral("Дом"), QStringLiteral("Сад")}); }},
        {"take a label off", [](TaskController& tasks, KorvaneDatabase&) { tasks.setTaskLabels(QStringLiteral("t02"), {QStringLiteral("Сад")}); }},
        {"take the last label off", [](TaskController& tasks, KorvaneDatabase&) { tasks.setTaskLabels(QStringLiteral("t08"), {}); }},
        {"a label of its own", [](TaskController& tasks, KorvaneDatabase&) { tasks.setTaskLabels(QStringLiteral("t11"), {QStringLiteral("Срочно")}); },
         false},
        // A labelled card leaves the project and comes back; a label renamed moves its
        // column; a download links and unlinks; a label deleted takes its links along.
        {"a labelled task leaves the project", [](TaskController& tasks, KorvaneDatabase&) { tasks.setProject(QStringLiteral("t05"), QStringLiteral("q")); }},
        {"and comes back", [](TaskController& tasks, KorvaneDatabase&) { tasks.setProject(QStringLiteral("t05"), QStringLiteral("p")); }},
        {"rename a label",
         [](TaskController&, KorvaneDatabase& db) {
             LabelsCompanion edit;
             edit.name = QStringLiteral("Огород");
             // Finds the label by its old name; from here on a lookup of that name would no longer
             // find it.
             db.update(db.labels(), edit, QStringLiteral("name = ?1"), {QStringLiteral("Сад")});
         },
         false},
        {"a download links and unlinks",
         [](TaskController&, KorvaneDatabase& db) {
             // The id is dereferenced unchecked, so the label has to exist at this point, which
             // the earlier setTaskLabels writes see to.
             const QString home = *db.labelDao().findIdByName(QStringLiteral("Дом"));
             db.transaction([&] {
                 db.insert(db.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("from-server"), QStringLiteral("t07"), home));
                 // Removes the links of t01 whatever their label, while the line above links t07,
                 // so two cards change within one commit.
                 db.deleteWhere(db.taskLabels(), QStringLiteral("task_id = ?1"), {QStringLiteral("t01")});
             });
         },
         false},
        {"delete a label",
         [](TaskController&, KorvaneDatabase& db) { db.labelDao().deleteLabel(*db.labelDao().findIdByName(QStringLiteral("Дом"))); },
         false},
    };
    TaskController& tasks = *scope().read(taskControllerProvider);
    // Without this, two empty pages would compare equal and the loop could pass without having
    // checked a single row.
    ASSERT_FALSE(shownRows(*m_screen).isEmpty());
    for (const OneWrite& write : writes) {
        SCOPED_TRACE(write.name);
        // Made anew for each write and before it, while the page is at rest, so the logs hold only
        // the signals that this write caused.
        const auto logs = logSignals();
        write.write(tasks, db());
        settleScreen(*m_screen);
        // Opened after the write, so it builds its rows from the present state, whereas m_screen
        // had to follow the change. It closes at the end of the round, before the next write.
        const auto fresh = openScreen();
        EXPECT_EQ(shownRows(*m_screen), shownRows(*fresh));
        // The order the keyboard walks the tasks in is compared separately, since it could go
        // stale while the visible rows are right.
        EXPECT_EQ(m_screen->keyboardTaskIds(), fresh->keyboardTaskIds());
        // The progress card's figures, moved task by task, are those counted afresh.
        EXPECT_EQ(valueOf(projectDashboardStatsProvider.watch(scope(), QStringLiteral("p"))),
                  ProjectDashboardStats::fromEntries(QStringLiteral("p"), valueOf(projectTasksProvider.watch(scope(), QStringLiteral("p"))),
                                                     valueOf(sectionsForProjectProvider.watch(scope(), QStringLiteral("p"))),
                                                     QDateTime::currentDateTime()));
        if (!write.oneRow)
            continue;
        // Each model is judged on its own: a card that moves between two columns is a change in
        // two logs, and both have to pass. On failure the recorded signals are printed.
        for (const auto& log : logs)
            EXPECT_TRUE(log->isOneRowsChange()) << log->entries.join(QStringLiteral(", ")).toStdString();
    }
}

// Each shape gets a fixture of its own, so the whole sequence starts from freshly stored tasks
// five times over.
INSTANTIATE_TEST_SUITE_P(Shapes, ProjectRowsFollowTest,
                         ::testing::Values(ProjectShape::Sectioned, ProjectShape::SectionedWithCompleted,
                                           ProjectShape::SectionedWithCollapsed, ProjectShape::Board,
                                           ProjectShape::BoardByLabel));

} // namespace
} // namespace korvane
