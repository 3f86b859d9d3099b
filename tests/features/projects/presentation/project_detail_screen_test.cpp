/*
 * Runs the project page against a real database and checks what a user would see: rows, sections,
 * header, note, progress card, board and calendar. Most tests follow one path: the fixture writes
 * the data, open() builds and shows the page, a click or a database write changes something,
 * settle() lets the change arrive, and then the widgets, models or stored rows are read. Many
 * tests hold on to widgets across a change to prove that the page updates them in place. A few
 * tests at the end of their groups check the row builder and the card on their own.
 */
#include "database/daos/members_dao.h"
#include "database/daos/pinned_info_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/projects/presentation/project_dashboard_card.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/project_header.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "features/projects/presentation/project_sectioned_rows.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/projects/projects_fixture.h"
#include "features/tasks/presentation/real_task_drag.h"
#include "support/run_on_platform.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/projects/presentation/event_form.h"
#include "features/project_info/presentation/pinned_info_block.h"
#include "features/tasks/presentation/calendar_empty_day.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/project_info/presentation/markdown_view.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/inline_add_task_row.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace korvane {
namespace {

// The window fills in the page's pinned information; these tests stand in for it.
ShellActions withProjectInfo(ProviderScope& scope)
{
    ShellActions actions;
    // The block is created with the given parent, which then owns it. The scope is captured by
    // reference, so it has to outlive every copy of these actions.
    actions.projectInfoBlock = [&scope](const QString& id, bool compact, QWidget* parent) -> QWidget* {
        return new PinnedInfoBlock(scope, id, compact, parent);
    };
    return actions;
}

class ProjectDetailScreenTest : public test::ProjectsFixture
{
protected:
    // The common picture: project "p" with three visible sections and a hidden fourth, task "a" in
    // the first section, task "b" in none, and a pinned note. Neither task is given a due date.
    // Tests rely on these counts.
    void SetUp() override
    {
        // Editing needs a signed-in member who is not a viewer.
        setCurrentUserId(QStringLiteral("me"));
        addProject(QStringLiteral("p"), QStringLiteral("Ремонт кухни"));
        db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("me"), QStringLiteral("owner"));
        addSection(QStringLiteral("s1"), QStringLiteral("p"), QStringLiteral("Планирование"), 0);
        addSection(QStringLiteral("s2"), QStringLiteral("p"), QStringLiteral("Закупка"), 1);
        addSection(QStringLiteral("s3"), QStringLiteral("p"), QStringLiteral("Работы"), 2);
        addSection(QStringLiteral("s4"), QStringLiteral("p"), QStringLiteral("Скрытый"), 3);
        // Hidden sections are kept as a setting per project, a JSON array of section ids. It is
        // written before the page opens, so the page starts with "s4" hidden.
        SettingsRepository(db()).writeValue(hiddenSectionsKey(QStringLiteral("p")), QStringLiteral("[\"s4\"]"));
        addTask(QStringLiteral("a"), [](TasksCompanion& t) {
            t.projectId = QStringLiteral("p");
            t.sectionId = QStringLiteral("s1");
        });
        addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
        // A later test reads the stored revision of this note and passes it back when it replaces
        // the text.
        db().pinnedInfoDao().saveBody(QStringLiteral("p"), QStringLiteral("# Бюджет\n**450 000 ₽**"), 0, false);
    }

    // Takes back the user set in SetUp, so the next test does not start signed in.
    void TearDown() override { setCurrentUserId(std::nullopt); }

    // Opens the page 1000 pixels wide, which is above the 900 where the header turns compact. The
    // fixture keeps the page, and the returned pointer is valid until m_screen is replaced or
    // reset. On a second call the new page is built before the old one is destroyed, so a test
    // that needs them apart resets m_screen first.
    ProjectDetailScreen* open()
    {
        m_screen = std::make_unique<ProjectDetailScreen>(scope(), withProjectInfo(scope()), QStringLiteral("p"));
        m_screen->resize(1000, 800);
        m_screen->show();
        settle();
        QApplication::processEvents();
        return m_screen.get();
    }

    // Reads the titles from the model in row order, so sections below the visible part of the list
    // are included.
    QStringList headerTitles()
    {
        QStringList titles;
        for (const TaskListRow& row : m_screen->taskList()->listModel().rows()) {
            if (row.kind == TaskListRow::Kind::Header)
                titles.append(row.title);
        }
        return titles;
    }

    // The row of the task, or -1.
    int taskRow(const QString& id) const { return m_screen->taskList()->listModel().indexOfTask(id); }

    // Clicks the place where the checkbox is drawn, as a user would, instead of calling the
    // controller. The row must be in the list; if it is not, the assertion leaves only this helper
    // and the test goes on.
    void clickCheckbox(const QString& id)
    {
        TaskListView* list = m_screen->taskList();
        const int row = taskRow(id);
        ASSERT_GE(row, 0);
        const QRect rect = list->rowRect(list->listModel().index(row));
        // The rectangle comes from the painter's own calculation, including the compact layout, so
        // the click follows the checkbox when its place changes.
        const QRect box = TaskCardPainter::checkboxRect(rect, list->listModel().rowAt(row), list->isCompact());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    QString snackText() const
    {
        // Without a snack bar the text is empty, so comparing it with a message fails normally
        // instead of following a null pointer.
        const SnackBar* snack = AppSnack::current(m_screen.get());
        return snack ? snack->text() : QString();
    }

    // As a member of the derived fixture it is destroyed before the base fixture, so the page is
    // gone before the base's own members are.
    std::unique_ptr<ProjectDetailScreen> m_screen;
};

// Compares the freshly opened page with the data from SetUp, part by part.
TEST_F(ProjectDetailScreenTest, ShowsNoteProgressAndVisibleSections)
{
    ProjectDetailScreen* screen = open();
    auto* note = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoView"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    auto* dashboard = screen->findChild<ProjectDashboardCard*>();
    ASSERT_TRUE(dashboard);
    EXPECT_TRUE(dashboard->isVisible());
    // Tasks "a" and "b" are both open and undated, hence two in each count.
    EXPECT_EQ(dashboard->countItems(), (QStringList{QStringLiteral("2 открыто"), QStringLiteral("2 без срока")}));
    ASSERT_TRUE(screen->taskList());
    // The tester checks the model's structure now and on its later signals, and ends the run at
    // the first broken rule.
    QAbstractItemModelTester tester(&screen->taskList()->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Tasks without a section come first under their own title, then the visible sections in
    // stored order. "Скрытый" must not appear.
    EXPECT_EQ(headerTitles(), (QStringList{kNoSectionTitle, QStringLiteral("Планирование"), QStringLiteral("Закупка"),
                                           QStringLiteral("Работы")}));
    // The keyboard order follows the page: "b" stands in the group without a section at the top,
    // ahead of "a" in the first section.
    EXPECT_EQ(screen->keyboardTaskIds(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    auto* footer = screen->findChild<QWidget*>(QStringLiteral("hiddenSectionsLabel"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(static_cast<QLabel*>(footer)->text(), QStringLiteral("Скрытые разделы (1)"));
}

// The footer of hidden sections keeps its toggle and lines while it opens, while
// tasks change and while another section is hidden: the pressed toggle and the
// focused "Показать" stay, with the new count.
TEST_F(ProjectDetailScreenTest, TheHiddenSectionsFooterChangesInPlace)
{
    ProjectDetailScreen* screen = open();
    screen->activateWindow();
    // A widget gets the keyboard focus only in an active window, so without this wait the hasFocus
    // checks below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // A QPointer turns null when its widget is destroyed. Checking it after a change therefore
    // shows whether the footer was updated or built anew.
    QPointer<QWidget> toggle = screen->findChild<QWidget*>(QStringLiteral("hiddenSectionsToggle"));
    ASSERT_TRUE(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    // The line for the hidden section is looked up after the click has opened the footer.
    QPointer<QWidget> show = screen->findChild<QWidget*>(QStringLiteral("showSection:s4"));
    ASSERT_TRUE(toggle && show);
    show->setFocus();
    ASSERT_TRUE(show->hasFocus());

    // First an unrelated change, a new task; next a change to the footer itself, a second hidden
    // section. Both must leave the two widgets alive.
    addTask(QStringLiteral("c"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
    settle();
    SettingsRepository(db()).writeValue(hiddenSectionsKey(QStringLiteral("p")), QStringLiteral("[\"s4\",\"s3\"]"));
    settle();
    ASSERT_TRUE(toggle && show);
    EXPECT_TRUE(show->hasFocus());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("hiddenSectionsLabel"))->text(), QStringLiteral("Скрытые разделы (2)"));
    // The newly hidden section gets its own line beside the one that kept the focus.
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("showSection:s3")));
}

// New figures from another device go into the kept progress card: the focused close
// button, the open breakdown and its toggle stay.
TEST_F(ProjectDetailScreenTest, TheProgressCardTakesNewFiguresInPlace)
{
    ProjectDetailScreen* screen = open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    auto* dashboard = screen->findChild<ProjectDashboardCard*>();
    ASSERT_TRUE(dashboard);
    QPointer<QWidget> toggle = dashboard->findChild<QWidget*>(QStringLiteral("dashboardBreakdownToggle"));
    QPointer<QWidget> close = dashboard->findChild<QWidget*>(QStringLiteral("dashboardClose"));
    ASSERT_TRUE(toggle && close);
    // Opens the breakdown first, so that a rebuilt card would show itself by a closed breakdown as
    // well as by lost widgets.
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    ASSERT_TRUE(dashboard->breakdownOpen());
    close->setFocus();
    ASSERT_TRUE(close->hasFocus());

    // A completed task makes one of three: the fraction becomes "1 / 3" and the percentage 33.
    addTask(QStringLiteral("c"), [](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.sectionId = QStringLiteral("s2");
        t.isCompleted = true;
        t.completedAt = QDateTime::currentDateTime();
    });
    // Tries again until the label shows the new figure, since the change reaches the card through
    // the event loop.
    QTRY_COMPARE(dashboard->findChild<QLabel*>(QStringLiteral("dashboardFraction"))->text(), QStringLiteral("1 / 3"));
    settle();
    ASSERT_TRUE(toggle && close) << "the card's controls stay";
    EXPECT_TRUE(close->hasFocus());
    EXPECT_TRUE(dashboard->breakdownOpen());
    EXPECT_TRUE(dashboard->findChild<QWidget*>(QStringLiteral("dashboardBreakdown"))->isVisible());
    EXPECT_EQ(dashboard->findChild<QLabel*>(QStringLiteral("dashboardPercent"))->text(), QStringLiteral("33%"));
    // Task "c" was given no due date either, yet the second count stays at two: completed tasks
    // are left out of it.
    EXPECT_EQ(dashboard->countItems(), (QStringList{QStringLiteral("2 открыто"), QStringLiteral("2 без срока")}));
}

// Changes that leave the pinned note looking the same (a new member, a new task)
// leave its card alone: the focused toggle stays; its own click still folds the note.
TEST_F(ProjectDetailScreenTest, ThePinnedNoteIsLeftAloneByChangesItDoesNotShow)
{
    ProjectDetailScreen* screen = open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    QPointer<QWidget> toggle = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoToggle"));
    QPointer<QWidget> view = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoView"));
    ASSERT_TRUE(toggle && view);
    toggle->setFocusPolicy(Qt::StrongFocus);
    toggle->setFocus();
    ASSERT_TRUE(toggle->hasFocus());

    // Both writes concern data the page watches but the note does not show, so the card has no
    // reason to change.
    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("anna"), QStringLiteral("member"));
    addTask(QStringLiteral("c"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
    settle();
    ASSERT_TRUE(toggle && view);
    EXPECT_TRUE(toggle->hasFocus());
    // Asks whether the view itself was hidden. The note started unfolded and must still be so
    // before the click.
    EXPECT_FALSE(view->isHidden());

    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    QWidget* preview = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoPreview"));
    ASSERT_TRUE(preview);
    // Folding swaps the full text for the short preview, which shows that the kept toggle is still
    // connected.
    EXPECT_FALSE(preview->isHidden());
}

// A new text of the note from another member goes into the same card: the focused
// menu button and the toggle stay, and the toggle still folds the note.
TEST_F(ProjectDetailScreenTest, ANoteEditedElsewhereChangesInPlace)
{
    ProjectDetailScreen* screen = open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    QPointer<QWidget> toggle = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoToggle"));
    QPointer<QWidget> menu = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoMenu"));
    ASSERT_TRUE(toggle && menu);
    menu->setFocus();
    ASSERT_TRUE(menu->hasFocus());

    // The save is based on the revision now stored, as an edit that has seen the present text
    // would be.
    const qint64 revision = db().pinnedInfoDao().findForProject(QStringLiteral("p"))->revision;
    db().pinnedInfoDao().saveBody(QStringLiteral("p"), QStringLiteral("# Бюджет\n**500 000 ₽**"), revision, true);
    // This one view is polled for the new text and read again at the end, so the text has to
    // arrive in the same widget and not in a replacement.
    auto* view = screen->findChild<MarkdownView*>(QStringLiteral("pinnedInfoView"));
    ASSERT_TRUE(view);
    QTRY_COMPARE(view->text(), QStringLiteral("# Бюджет\n**500 000 ₽**"));
    ASSERT_TRUE(toggle && menu) << "the card's controls stay";
    EXPECT_TRUE(menu->hasFocus());

    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    ASSERT_TRUE(toggle);
    QWidget* preview = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoPreview"));
    ASSERT_TRUE(preview);
    // After folding, exactly one of the two forms is on screen: the preview is visible and the
    // full text is not.
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(view->isVisible());
}

// Moves a section through the list's own section handling and then reads both the database and the
// page.
TEST_F(ProjectDetailScreenTest, DraggingASectionStoresTheNewOrderWithHiddenLast)
{
    ProjectDetailScreen* screen = open();
    TaskListSections& sections = screen->taskList()->sections();
    // The hidden section is not offered for dragging, because it has no header in the list.
    ASSERT_EQ(sections.draggableSectionIds(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}));
    // The first section dropped after the last one.
    sections.dropSection(QStringLiteral("s1"), screen->taskList()->listModel().rowCount());
    settle();
    QStringList order;
    for (const SectionEntry& section : db().sectionDao().sectionsOf(QStringLiteral("p")))
        order.append(section.id);
    // The visible sections s1, s2, s3 become s2, s3, s1. The hidden s4 was not part of the move
    // and keeps its place behind them.
    EXPECT_EQ(order, (QStringList{QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s1"), QStringLiteral("s4")}));
    EXPECT_EQ(headerTitles(), (QStringList{kNoSectionTitle, QStringLiteral("Закупка"), QStringLiteral("Работы"),
                                           QStringLiteral("Планирование")}));
}

TEST_F(ProjectDetailScreenTest, ATaskDropsOnlyOnAnotherSectionOfItsProject)
{
    addProject(QStringLiteral("q"), QStringLiteral("Другой"));
    addTask(QStringLiteral("x"), [](TasksCompanion& t) { t.projectId = QStringLiteral("q"); });
    ProjectDetailScreen* screen = open();
    TaskListView* list = screen->taskList();
    // Finds the header by its title at the moment of each drop, because a moved task shifts the
    // rows. It gives -1 when no header matches.
    const auto headerRow = [&](const QString& title) {
        const auto& rows = list->listModel().rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == TaskListRow::Kind::Header && rows[i].title == title)
                return i;
        }
        return -1;
    };
    TaskListSections& sections = list->sections();
    // Both refusals are checked before the moves that succeed, while "a" still stands in its first
    // section.
    EXPECT_FALSE(sections.dropTaskOn(QStringLiteral("x"), headerRow(QStringLiteral("Закупка")))) << "another project";
    EXPECT_FALSE(sections.dropTaskOn(QStringLiteral("a"), headerRow(QStringLiteral("Планирование")))) << "its own section";
    EXPECT_TRUE(sections.dropTaskOn(QStringLiteral("a"), headerRow(QStringLiteral("Закупка"))));
    settle();
    // Reads the stored task, so a move shown only on the page would not pass.
    EXPECT_EQ(storedTask(QStringLiteral("a")).sectionId, QStringLiteral("s2"));
    EXPECT_TRUE(sections.dropTaskOn(QStringLiteral("a"), headerRow(kNoSectionTitle)));
    settle();
    // Dropping on the title for loose tasks clears the section; it does not store some id for
    // "none".
    EXPECT_FALSE(storedTask(QStringLiteral("a")).sectionId.has_value());
}

TEST_F(ProjectDetailScreenTest, AWriteChangesOneRowWithoutAReset)
{
    ProjectDetailScreen* screen = open();
    TaskListModel* model = &screen->taskList()->listModel();
    // The counters are connected after the page has settled, so filling the list for the first
    // time does not count. A reset would make views lose their selection and scroll position,
    // which is why a single write must not cause one.
    int resets = 0;
    int changed = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [&] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [&] { ++changed; });
    scope().read(taskControllerProvider)->updateTask(QStringLiteral("a"), QStringLiteral("Новое название"), TaskPriority::P4);
    // Looks the title up again on each call, and gives an empty string when the task is not in the
    // list, so the wait below simply continues.
    const auto shownTitle = [&] {
        for (const TaskListRow& row : model->rows()) {
            if (row.kind == TaskListRow::Kind::Task && row.task.id == QStringLiteral("a"))
                return row.task.title;
        }
        return QString();
    };
    // Waits for the result instead of a fixed time. The 20 seconds are only the limit after which
    // the test gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTitle() == QStringLiteral("Новое название"); }, 20000));
    EXPECT_EQ(resets, 0);
    // One write to one task must arrive as one change signal and not as a refresh of every row.
    EXPECT_EQ(changed, 1);
    const int rowsBefore = model->rowCount();
    TaskDraft draft;
    draft.title = QStringLiteral("Третья");
    draft.projectId = QStringLiteral("p");
    scope().read(taskControllerProvider)->addTask(draft);
    // The new row may come in several steps of the event loop, so the count is awaited before the
    // resets are judged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == rowsBefore + 1; }, 20000));
    EXPECT_EQ(resets, 0) << "one new row is an insertion";
}

// The page's rows are the rows of every list: a completion goes through the task
// actions, so "Отменить" undoes exactly what it did and a refused write says so.
TEST_F(ProjectDetailScreenTest, CompletingARecurringTaskAndUndoingItRestoresTheOccurrence)
{
    // A fixed date and time lets the test compare the exact occurrence after the undo, with no
    // dependence on the clock.
    const QDateTime due(QDate(2026, 1, 15), QTime(9, 0));
    addTask(QStringLiteral("r"), [&](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.dueDate = due;
        t.recurrenceRule = QStringLiteral("FREQ=DAILY");
    });
    open();
    clickCheckbox(QStringLiteral("r"));
    settle();
    // Completing an occurrence moves the due date on and keeps the task itself open, so the date
    // is what changes here.
    EXPECT_NE(storedTask(QStringLiteral("r")).dueDate, due) << "the series moved on";
    ASSERT_EQ(snackText(), QStringLiteral("Задача выполнена"));
    // The undo goes through the button the user would press on the message. The assertion above
    // makes sure that this message is there.
    AppSnack::current(m_screen.get())->actionButton()->click();
    settle();
    // Both halves are restored: the old date is back and the task is not marked as completed.
    EXPECT_EQ(storedTask(QStringLiteral("r")).dueDate, due);
    EXPECT_FALSE(storedTask(QStringLiteral("r")).isCompleted);
}

TEST_F(ProjectDetailScreenTest, ARefusedCompletionSaysSoAndChangesNothing)
{
    open();
    // Taken before the fault, so that the comparison below covers the whole stored entry and not
    // just its completed flag.
    const TaskEntry before = storedTask(QStringLiteral("b"));
    // Makes writes fail with SQLite's code for a full disk. The fault is lifted directly after the
    // click, so the refused write has to be tried within the click itself.
    db().connection().setWriteFault(SQLITE_FULL);
    clickCheckbox(QStringLiteral("b"));
    db().connection().setWriteFault(std::nullopt);
    settle();
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_EQ(storedTask(QStringLiteral("b")), before);
    // The row must not vanish as if the completion had worked.
    EXPECT_GE(taskRow(QStringLiteral("b")), 0) << "the row stays";
}

// Hiding the dashboard, showing the completed tasks and clearing the pinned note are
// writes too: refused, each says so, and what was shown stays.
TEST_F(ProjectDetailScreenTest, ARefusedDashboardShowCompletedOrNoteClearingSaysSo)
{
    // A case is a name and the action that leads to one refused write; the loop does the rest
    // alike for the three of them.
    struct Case
    {
        const char* name;
        std::function<void(ProjectDetailScreen&)> act;
    };
    // The button must be visible, as a hidden one could not be clicked by a user. A failed
    // assertion leaves this lambda only, and the missing message then fails the case too.
    const auto clickNamed = [](QWidget& root, const QString& name) {
        auto* button = root.findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button && button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const QList<Case> cases{
        {"hide the dashboard", [&](ProjectDetailScreen& screen) { clickNamed(screen, QStringLiteral("dashboardClose")); }},
        {"show completed", [&](ProjectDetailScreen& screen) { clickNamed(screen, QStringLiteral("showCompletedToggle")); }},
        {"clear the pinned note",
         [&](ProjectDetailScreen& screen) {
             clickNamed(screen, QStringLiteral("pinnedInfoMenu"));
             QMenu* menu = nullptr;
             // The menu opens in its own time, so the lambda is asked repeatedly until one of the
             // page's menus is visible.
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 for (QMenu* shown : screen.findChildren<QMenu*>())
                     menu = shown->isVisible() ? shown : menu;
                 return menu != nullptr;
             }));
             // The action is picked by its text, so its position in the menu may change.
             for (QAction* action : menu->actions()) {
                 if (action->text() == QStringLiteral("Очистить"))
                     action->trigger();
             }
             // Clearing asks for confirmation first. The button is looked for under every
             // top-level widget, so it is found wherever the question opens, and nothing is
             // written before it is pressed.
             QWidget* confirm = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 for (QWidget* top : QApplication::topLevelWidgets()) {
                     if (auto* button = top->findChild<QWidget*>(QStringLiteral("confirmButton")); button && button->isVisible())
                         confirm = button;
                 }
                 return confirm != nullptr;
             }));
             QTest::mouseClick(confirm, Qt::LeftButton);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ProjectDetailScreen* screen = open();
        const QString note = db().pinnedInfoDao().findForProject(QStringLiteral("p"))->body;
        // The fault stays on until settle() has run, because the write may follow the click by
        // some turns of the event loop.
        db().connection().setWriteFault(SQLITE_FULL);
        test.act(*screen);
        settle();
        db().connection().setWriteFault(std::nullopt);
        // The same message is expected whichever write was refused.
        EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
        EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("projectDashboard"))->isVisible());
        // The stored note must be unchanged in each case, including the two that do not touch it.
        EXPECT_EQ(db().pinnedInfoDao().findForProject(QStringLiteral("p"))->body, note);
        // The page is destroyed before the next case opens its own, so no message or menu of this
        // case can be taken for one of the next.
        m_screen.reset();
        settle();
    }
}

// Rows on this page show what rows show everywhere, and the keyboard walks them.
TEST_F(ProjectDetailScreenTest, RowsShowTheirLabelsAndCountsAndTheKeyboardWalksThem)
{
    // Task "a" gets one label and two check items, of which one is done; the row must therefore
    // show 1 of 2.
    db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("l"), QStringLiteral("дом")));
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("a/l"), QStringLiteral("a"), QStringLiteral("l")));
    TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QStringLiteral("i"), QStringLiteral("a"), QStringLiteral("Шаг"));
    item.isCompleted = true;
    db().insert(db().taskCheckItems(), item);
    db().insert(db().taskCheckItems(), TaskCheckItemsCompanion::insert(QStringLiteral("j"), QStringLiteral("a"), QStringLiteral("Ещё")));
    open();
    // Waits for the labels as well as for the row, because a row may be listed before its labels
    // have been loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int row = taskRow(QStringLiteral("a"));
        return row >= 0 && !m_screen->taskList()->listModel().rowAt(row).labelNames.isEmpty();
    }, 20000));
    const TaskListRow& row = m_screen->taskList()->listModel().rowAt(taskRow(QStringLiteral("a")));
    EXPECT_EQ(row.labelNames, QStringList{QStringLiteral("дом")});
    EXPECT_EQ(row.checkDone, 1);
    EXPECT_EQ(row.checkTotal, 2);
    TaskKeyboardFocus& focus = *scope().read(taskKeyboardFocusProvider);
    // The page hands its order of tasks to the shared keyboard focus. The test waits until both
    // agree and then checks the order itself, as two empty lists would agree too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus.state().visibleTaskIds == m_screen->keyboardTaskIds(); }, 20000));
    EXPECT_EQ(focus.state().visibleTaskIds, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

// The page names its project: no row of it repeats the name, neither painted nor
// spoken, whichever view shows the tasks. A list elsewhere shows the same task's
// project as ever.
TEST_F(ProjectDetailScreenTest, RowsOnTheProjectsOwnPageDoNotRepeatItsName)
{
    // Collects each task row together with the text a screen reader would get. Lists that are not
    // shown within the page are skipped, so the rows of a view that has been switched off are not
    // counted.
    const auto taskRowsShown = [&] {
        settle();
        QApplication::processEvents();
        QList<QPair<TaskListRow, QString>> shown;
        for (TaskListView* list : m_screen->findChildren<TaskListView*>()) {
            if (!list->isVisibleTo(m_screen.get()))
                continue;
            const TaskListModel& model = list->listModel();
            for (int i = 0; i < model.rowCount(); ++i) {
                if (model.rowAt(i).kind == TaskListRow::Kind::Task)
                    shown.append({model.rowAt(i), model.data(model.index(i), Qt::AccessibleTextRole).toString()});
            }
        }
        return shown;
    };
    DisplayOptions byPriority;
    byPriority.groupBy = DisplayGroupBy::Priority;
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    // One entry for each way the page can show tasks: its own sections, a list grouped by
    // priority, and a board.
    const struct
    {
        const char* view;
        DisplayOptions options;
    } cases[] = {{"by sections", DisplayOptions()}, {"grouped", byPriority}, {"board", board}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Saved under the page's own key while the page is open, so the view switches on the spot.
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), c.options);
        const auto shown = taskRowsShown();
        // Guards the loop below: with no rows collected, it would pass without checking anything.
        ASSERT_EQ(shown.size(), 2);
        // The row must neither carry the name nor be allowed to show it. The spoken text is also
        // searched for the word "проект" and for "Входящие", so no substitute name is read out.
        for (const auto& [row, spoken] : shown) {
            EXPECT_FALSE(row.showsProject);
            EXPECT_EQ(row.projectName, std::nullopt);
            EXPECT_FALSE(spoken.contains(QStringLiteral("проект"))) << spoken.toStdString();
            EXPECT_FALSE(spoken.contains(QStringLiteral("Входящие"))) << spoken.toStdString();
        }
    }

    // A list built outside the page from the same environment and the same stored task. It shows
    // that leaving the name out belongs to the page and not to the row in general.
    TaskListView elsewhere(taskViewEnvironment(scope()));
    elsewhere.setRows({TaskListRow::forTask(storedTask(QStringLiteral("a")))});
    // The row is made from the task alone and receives its project name later, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.listModel().rowAt(0).projectName.has_value(); }, 20000));
    EXPECT_EQ(elsewhere.listModel().rowAt(0).projectName, QStringLiteral("Ремонт кухни"));
    EXPECT_TRUE(elsewhere.listModel().data(elsewhere.listModel().index(0), Qt::AccessibleTextRole).toString().endsWith(
        QStringLiteral("проект Ремонт кухни")));
}

// The project as a board, a long column scrolled down, the board scrolled sideways
// and a row of another column being dragged: live changes meanwhile (another device
// renames a task, a new one arrives, a write elsewhere) update the columns in place.
// The drag carries on from the same list, and every scroll stays where it was.
TEST_F(ProjectDetailScreenTest, TheBoardKeepsItsScrollsAndARunningDragAcrossLiveChanges)
{
    // Sixty tasks of one priority make a column long enough to scroll. The number is padded to two
    // digits, so the ids run from "long-00" to "long-59".
    for (int i = 0; i < 60; ++i) {
        addTask(QStringLiteral("long-%1").arg(i, 2, 10, QLatin1Char('0')), [](TasksCompanion& t) {
            t.projectId = QStringLiteral("p");
            t.priority = qint64(1);
        });
    }
    // The dragged task and the low one get other priorities, so the drag starts in a different
    // column from the long one.
    addTask(QStringLiteral("dragged"), [](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.priority = qint64(2);
    });
    addTask(QStringLiteral("low"), [](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.priority = qint64(3);
    });
    addProject(QStringLiteral("q"), QStringLiteral("Другой"));
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    board.groupBy = DisplayGroupBy::Priority;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
    ProjectDetailScreen* screen = open();
    // A narrower window makes the columns wider than the page together, which gives the board a
    // sideways scroll bar.
    screen->resize(700, 800);
    settle();
    QApplication::processEvents();
    auto* layout = screen->findChild<BoardLayout*>();
    ASSERT_TRUE(layout);
    const QList<BoardColumn*> columns = layout->findChildren<BoardColumn*>();
    ASSERT_GE(columns.size(), 3);
    // Guarded pointers to the lists, taken before the changes, so the end of the test can tell a
    // kept list from a replaced one.
    QList<QPointer<TaskListView>> lists;
    for (BoardColumn* column : columns)
        lists << QPointer<TaskListView>(column->list());
    // Finds the list by a task it contains, because the order of the columns is no concern of this
    // test.
    const auto columnOf = [&](const QString& id) -> TaskListView* {
        for (const QPointer<TaskListView>& list : lists) {
            if (list && list->listModel().indexOfTask(id) >= 0)
                return list.data();
        }
        return nullptr;
    };
    TaskListView* longList = columnOf(QStringLiteral("long-00"));
    TaskListView* source = columnOf(QStringLiteral("dragged"));
    ASSERT_TRUE(longList && source && longList != source);
    QScrollBar* rows = longList->verticalScrollBar();
    // A scroll bar cuts a value down to its maximum, so without this check the 400 set below might
    // not be what is stored.
    ASSERT_GT(rows->maximum(), 400) << "the column must be long enough to scroll";
    rows->setValue(400);
    QScrollBar* sideways = layout->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the board must be wider than the page";
    // Halfway, so that a jump to either end would be noticed.
    sideways->setValue(sideways->maximum() / 2);
    const int boardScroll = sideways->value();

    bool checkedDuringDrag = false;
    const QPointer<TaskListView> dragSource(source);
    // Replaces the blocking drag loop with this function. It is called once the list has begun its
    // drag, so the writes inside it happen while the drag is still running.
    source->setDragRunner([&](QWidget*, const TaskEntry& task) {
        EXPECT_EQ(task.id, QStringLiteral("dragged"));
        TaskController& tasks = *scope().read(taskControllerProvider);
        // The renamed task keeps the priority of the long column, so it stays in its column and
        // only its row changes.
        tasks.updateTask(QStringLiteral("long-30"), QStringLiteral("Изменено на другом устройстве"), TaskPriority::P1);
        TaskDraft draft;
        draft.title = QStringLiteral("Пришла во время перетаскивания");
        draft.projectId = QStringLiteral("p");
        // The same priority as the sixty tasks, so the new one joins them and the long column then
        // has 61 rows.
        draft.priority = TaskPriority::P1;
        tasks.addTask(draft);
        addTask(QStringLiteral("elsewhere"), [](TasksCompanion& t) { t.projectId = QStringLiteral("q"); });
        settle();
        QApplication::processEvents();
        // Widgets released with deleteLater may outlive processEvents, so their deletion is forced
        // here. Otherwise a list already given up would still look alive in the next check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dragSource) << "the list the drag started from is still there";
        if (dragSource)
            EXPECT_EQ(dragSource->draggingTaskId(), QStringLiteral("dragged")) << "and still carries the drag";
        EXPECT_EQ(longList->listModel().rowCount(), 61) << "the new task arrived in place";
        checkedDuringDrag = true;
        // Reports that nothing was dropped, so the dragged task stays where it was.
        return Qt::IgnoreAction;
    });
    const int row = source->listModel().indexOfTask(QStringLiteral("dragged"));
    QWidget* viewport = source->viewport();
    const QPoint start = source->visualRect(source->model()->index(row, 0)).center();
    // A drag starts only when the pointer has moved far enough with the button held. The move
    // event is therefore built by hand with the left button down and goes twice the start
    // distance.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    const QPoint moved = start + QPoint(0, 2 * QApplication::startDragDistance());
    QMouseEvent move(QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, moved);
    // The checks made during the drag sit inside the runner. Had it not been called, none of them
    // would have run and the test would seem to pass.
    ASSERT_TRUE(checkedDuringDrag) << "the drag did not start";

    settle();
    QApplication::processEvents();
    const QList<BoardColumn*> after = layout->findChildren<BoardColumn*>();
    // The counts must match before the loop uses one index for both lists.
    ASSERT_EQ(after.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        // Compares the widgets themselves and not their contents: an equal-looking new column
        // would be a failure.
        EXPECT_EQ(after.at(i), columns.at(i)) << "column " << i;
        EXPECT_TRUE(lists.at(i)) << "list " << i;
    }
    EXPECT_EQ(rows->value(), 400) << "the long column stays scrolled";
    EXPECT_EQ(sideways->value(), boardScroll) << "the board stays scrolled";
    // The mark for the dragged row must be cleared once the runner has returned.
    EXPECT_TRUE(source->draggingTaskId().isEmpty()) << "the drag ended";
}

// The project's board by priority: a row of the last column is carried in the
// platform's own drag loop while a write empties the first column. The drag and the
// list it started from run on to the end.
TEST_F(ProjectDetailScreenTest, TheBoardKeepsARealDragRunningWhileAWriteRemovesAColumn)
{
    // When this gives false, the test ends here without checks of its own.
    if (!test::continueOnPlatform(QStringLiteral("minimal")))
        return;
    // One task for each of three priorities, so each stands alone in its column and moving one
    // away empties that column.
    for (const auto& [id, priority] : {std::pair{"urgent", 1}, std::pair{"middle", 2}, std::pair{"carried", 4}}) {
        addTask(QString::fromLatin1(id), [priority](TasksCompanion& t) {
            t.projectId = QStringLiteral("p");
            t.priority = qint64(priority);
        });
    }
    // The fixture's two tasks would add to the columns. They are removed before the page is built,
    // so the page does not have to hear of the deletion.
    db().customStatement(QStringLiteral("DELETE FROM tasks WHERE id IN ('a', 'b')"));
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    board.groupBy = DisplayGroupBy::Priority;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
    ProjectDetailScreen* screen = open();
    auto* layout = screen->findChild<BoardLayout*>();
    // Three columns are the starting point: the helper needs the first one to be there so that it
    // can go.
    ASSERT_TRUE(layout && layout->columnCount() == 3);
    // The write moves "urgent" to the priority of "middle", which leaves the first column without
    // a task while "carried" is being dragged from the last.
    test::expectADragToOutliveAColumnsGoing(
        layout, QStringLiteral("carried"),
        [this] { scope().read(taskControllerProvider)->setPriority(QStringLiteral("urgent"), TaskPriority::P2); },
        [] { settle(); });
}

// Every add row of the page starts the task in this project, in the section it
// stands under; the empty project's action and add row start it in the project too.
TEST_F(ProjectDetailScreenTest, AddRowsStartTheTaskInTheirProjectAndSection)
{
    QList<QuickAddPreset> opened;
    // Takes the place of the real quick add and records what it was asked to start with, so no
    // dialog opens and the clicks can follow one another.
    taskViewEnvironment(scope())->openQuickAdd = [&](QWidget*, const QuickAddPreset& preset) { opened << preset; };
    // Builds the expected preset from three values. An empty section means that the task starts
    // outside the sections.
    const auto preset = [](const QString& project, const QString& name, std::optional<QString> section) {
        QuickAddPreset expected;
        expected.projectId = project;
        expected.projectName = name;
        expected.sectionId = std::move(section);
        return expected;
    };
    // Clicks each add row where its button is drawn. The recorded presets come in the order of the
    // rows, so their order can be compared as well.
    const auto clickAddRows = [&] {
        TaskListView* list = m_screen->taskList();
        for (int row = 0; row < list->listModel().rowCount(); ++row) {
            if (list->listModel().rowAt(row).kind != TaskListRow::Kind::AddTask)
                continue;
            const QRect button = TaskRowDelegate::addButtonRect(list->rowRect(list->listModel().index(row)));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
        }
    };
    const QString name = QStringLiteral("Ремонт кухни");

    open();
    clickAddRows();
    // The loose tasks come first and then the three visible sections. The hidden section has no
    // add row.
    EXPECT_EQ(opened, (QList<QuickAddPreset>{preset("p", name, std::nullopt), preset("p", name, "s1"),
                                             preset("p", name, "s2"), preset("p", name, "s3")}))
        << "one under each section";

    opened.clear();
    DisplayOptions byPriority;
    byPriority.groupBy = DisplayGroupBy::Priority;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), byPriority);
    settle();
    QApplication::processEvents();
    clickAddRows();
    // Grouped by priority, the list has a single add row, and it names the project without a
    // section.
    EXPECT_EQ(opened, QList<QuickAddPreset>{preset("p", name, std::nullopt)}) << "after the grouped list";

    opened.clear();
    addProject(QStringLiteral("e"), QStringLiteral("Пустой"));
    // The user needs a role in the new project too, since the add controls are for those who may
    // edit.
    db().membersDao().addMember(QStringLiteral("e"), QStringLiteral("me"), QStringLiteral("owner"));
    // Built by hand because open() shows the project "p".
    m_screen = std::make_unique<ProjectDetailScreen>(scope(), withProjectInfo(scope()), QStringLiteral("e"));
    m_screen->resize(1000, 800);
    m_screen->show();
    settle();
    QApplication::processEvents();
    // The empty state appears only after the page has learned that there are no tasks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_screen->findChild<QWidget*>(QStringLiteral("projectEmptyState")); }, 20000));
    QApplication::processEvents();
    // The two controls carry the same text, so counting the clicks proves that both were there and
    // visible.
    int clicked = 0;
    for (QAbstractButton* button : m_screen->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == QStringLiteral("Добавить задачу")) {
            button->click();
            ++clicked;
        }
    }
    EXPECT_EQ(clicked, 2) << "the empty state's action and the add row under it";
    EXPECT_EQ(opened, (QList<QuickAddPreset>{preset("e", QStringLiteral("Пустой"), std::nullopt),
                                             preset("e", QStringLiteral("Пустой"), std::nullopt)}));
}

// Tests the function that turns tasks and sections into rows by itself, with neither a page nor a
// database.
TEST(SectionedRows, GroupsFollowTheSectionsAndTheirState)
{
    const auto task = [](const QString& id, std::optional<QString> section, bool done = false) {
        TaskEntry entry;
        entry.id = id;
        entry.sectionId = std::move(section);
        entry.isCompleted = done;
        return entry;
    };
    // The name is the id in capitals, so a key built from the name would differ from the expected
    // one.
    const auto section = [](const QString& id) {
        SectionEntry entry;
        entry.id = id;
        entry.name = id.toUpper();
        return entry;
    };
    struct Case
    {
        const char* name;
        SectionedRowsInput input;
        QStringList keys;
        QStringList keyboard;
        bool empty = false;
    };
    // An input lists the tasks, the sections, the hidden ids, the collapsed ids and whether the
    // user may edit. A task whose section no longer exists counts as loose, while a task in a
    // hidden section is left out altogether. The group of loose tasks appears when it has tasks or
    // when no section is visible. With one section "s" holding "a", an editor gets the header, the
    // task and an add row; a viewer gets no add row.
    const QList<Case> cases{
        {"nothing at all", {}, {}, {}, true},
        {"one hidden section, no task", {{}, {section("s")}, {"s"}, {}, true}, {"h:section:__no_section__", "add"}, {}},
        {"sections without loose tasks", {{task("a", "s")}, {section("s")}, {}, {}, true}, {"h:section:s", "t:a", "add"}, {"a"}},
        {"deleted section's task is loose", {{task("a", "gone")}, {section("s")}, {}, {}, true},
         {"h:section:__no_section__", "t:a", "add", "h:section:s", "add"}, {"a"}},
        {"done after open", {{task("d", "s", true), task("o", "s")}, {section("s")}, {}, {}, true},
         {"h:section:s", "t:o", "t:d", "add"}, {"o", "d"}},
        {"collapsed keeps header, drops tasks and the add row",
         {{task("a", "s"), task("b", std::nullopt)}, {section("s")}, {}, {"s", "__no_section__"}, true},
         {"h:section:__no_section__", "h:section:s"}, {}},
        {"hidden section's tasks vanish", {{task("a", "s"), task("b", "t")}, {section("s"), section("t")}, {"s"}, {}, true},
         {"h:section:t", "t:b", "add"}, {"b"}},
        {"a viewer gets no add rows", {{task("a", "s")}, {section("s")}, {}, {}, false}, {"h:section:s", "t:a"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionedRows rows = buildSectionedRows(c.input);
        QStringList keys;
        for (const TaskListRow& row : rows.rows)
            keys.append(row.kind == TaskListRow::Kind::AddTask ? QStringLiteral("add") : row.key());
        // Empty means that there is neither a section nor a task. A project whose single section
        // is hidden is not empty.
        EXPECT_EQ(rows.empty, c.empty);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(rows.keyboardIds, c.keyboard);
        // Each add row adds into the section it stands under.
        std::optional<QString> group;
        // Walks the rows from the top and remembers the section of the last header, which is the
        // one an add row below it must name.
        for (const TaskListRow& row : rows.rows) {
            if (row.kind == TaskListRow::Kind::Header) {
                group = row.section()->sectionId;
            } else if (row.kind == TaskListRow::Kind::AddTask) {
                EXPECT_EQ(row.section()->sectionId, group);
            }
        }
    }
    // Only an editor may drag sections.
    EXPECT_FALSE(buildSectionedRows({{}, {section("s")}, {}, {}, false}).rows.last().section()->draggable);
    // The numbers are the old position of the section and the gap it is dropped into, counted
    // before it is taken out. Position 0 into gap 3 of a, b, c gives b, c, a; position 2 into gap
    // 0 gives c, a, b.
    EXPECT_EQ(TaskListSections::reorderedSectionIds({"a", "b", "c"}, 0, 3), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(TaskListSections::reorderedSectionIds({"a", "b", "c"}, 2, 0), (QStringList{"c", "a", "b"}));
}

// The project disappears from the database under an open page, which must swap its contents for a
// notice and survive later events.
TEST_F(ProjectDetailScreenTest, AProjectDeletedWhileOpenShowsNotFound)
{
    ProjectDetailScreen* screen = open();
    db().projectDao().deleteProject(QStringLiteral("p"));
    settle();
    QApplication::processEvents();
    // Forces the deletion of the old contents now, so that the later steps meet a page whose old
    // widgets are really destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* missing = screen->findChild<QWidget*>(QStringLiteral("projectMissing"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isVisible());
    // The page must give null here and not a pointer to the list it no longer has.
    EXPECT_EQ(screen->taskList(), nullptr);
    // Later changes of what the page watched reach nothing that is gone.
    SettingsRepository(db()).writeValue(hiddenSectionsKey(QStringLiteral("p")), QStringLiteral("[]"));
    settle();
    // Crossing the 900 width would rearrange the header, which no longer exists, so the resize
    // tries that path as well.
    screen->resize(500, 800);
    settle();
    QApplication::processEvents();
}

TEST_F(ProjectDetailScreenTest, TheTaskRegionFollowsTheEventFlagAndTheDisplayOptions)
{
    ProjectDetailScreen* screen = open();
    // Lets the last change arrive, clears released widgets and names the first visible region. The
    // visibility check matters, because a region that exists but is hidden must not be reported.
    // An empty string means that none is shown.
    const auto region = [&] {
        settle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"projectCalendar", "projectBoard", "projectTaskList"}) {
            if (auto* widget = screen->findChild<QWidget*>(QLatin1String(name)); widget && widget->isVisible())
                return QString::fromLatin1(name);
        }
        return QString();
    };
    EXPECT_EQ(region(), QStringLiteral("projectTaskList"));
    DisplayOptions board;
    board.layout = DisplayLayout::Board;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), board);
    EXPECT_EQ(region(), QStringLiteral("projectBoard"));
    // Only the event flag is set in the change. The board option saved above stays in place, so
    // the last check shows the flag winning over it.
    ProjectChanges event;
    event.isEvent = true;
    db().projectDao().updateProject(QStringLiteral("p"), event);
    EXPECT_EQ(region(), QStringLiteral("projectCalendar")) << "events show the calendar whatever the options say";
}

// Grouped by label, a task with two labels stands under both, each row with its own key.
TEST_F(ProjectDetailScreenTest, GroupedByLabelATaskOfTwoLabelsStandsInBothGroups)
{
    for (const char* name : {"дом", "срочно"})
        db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("label-") + QString::fromUtf8(name), QString::fromUtf8(name)));
    for (const char* label : {"label-дом", "label-срочно"}) {
        const QString labelId = QString::fromUtf8(label);
        // Both links join the same task "a" to a different label; their own ids differ because the
        // label id is part of them.
        db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("a/") + labelId, QStringLiteral("a"), labelId));
    }
    DisplayOptions byLabel;
    byLabel.groupBy = DisplayGroupBy::Label;
    scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), byLabel);
    ProjectDetailScreen* screen = open();
    // The same task stands in the list twice, so the tester watches that the model remains
    // consistent with such rows.
    QAbstractItemModelTester tester(&screen->taskList()->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    QStringList shown;
    QSet<QString> keys;
    // Takes headers and tasks in order and skips add rows, which would only lengthen the expected
    // list.
    for (const TaskListRow& row : screen->taskList()->listModel().rows()) {
        if (row.kind != TaskListRow::Kind::Header && row.kind != TaskListRow::Kind::Task)
            continue;
        shown << (row.kind == TaskListRow::Kind::Header ? row.title : row.task.id);
        keys.insert(row.key());
    }
    EXPECT_EQ(shown, (QStringList{"дом", "a", "срочно", "a", "Без метки", "b"}));
    // A set drops duplicates, so equal sizes mean that the six rows have six different keys. The
    // two rows of "a" must therefore not share one.
    EXPECT_EQ(keys.size(), shown.size());
}

// The calendar's add buttons: an event project offers events and tasks on the
// selected day, a plain project's calendar tasks only, and a viewer neither.
TEST_F(ProjectDetailScreenTest, TheCalendarOffersAddButtonsByProjectKindAndRole)
{
    setCurrentUserId(QStringLiteral("me"));
    QList<QuickAddPreset> quickAdds;
    // Records the presets, so a click on the task button can be checked by the day and project it
    // passes on.
    taskViewEnvironment(scope())->openQuickAdd = [&](QWidget*, const QuickAddPreset& preset) { quickAdds << preset; };
    struct Case
    {
        const char* what;
        bool event;
        const char* role;
        bool taskButton;
        bool eventButton;
        QString emptyText;
    };
    // The text of an empty day follows what the user may add: it speaks of events only where the
    // event button is offered. A viewer of an event project reads about tasks instead.
    const Case cases[] = {
        {"event project, owner", true, "owner", true, true, QStringLiteral("На этот день мероприятий нет")},
        {"calendar of a plain project", false, "editor", true, false, QStringLiteral("На этот день задач нет")},
        {"event project, viewer", true, "viewer", false, false, QStringLiteral("На этот день задач нет")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The role is set by removing the members and adding the user again. No page is open at
        // this moment, as each round ends by destroying its own.
        db().customStatement(QStringLiteral("DELETE FROM project_members"));
        db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("me"), QString::fromLatin1(c.role));
        ProjectChanges change;
        change.isEvent = c.event;
        db().projectDao().updateProject(QStringLiteral("p"), change);
        // The calendar is also chosen in the options, which the plain project needs; an event
        // project would show it anyway.
        DisplayOptions calendar;
        calendar.layout = DisplayLayout::Calendar;
        scope().read(displayOptionsControllerProvider)->save(QStringLiteral("project:p"), calendar);
        ProjectDetailScreen* screen = open();
        auto* layout = screen->findChild<CalendarLayout*>(QStringLiteral("projectCalendar"));
        ASSERT_TRUE(layout);
        // No task in the fixture has a date, so this day is empty and the notice for empty days is
        // shown.
        const QDate day = QDate::currentDate().addDays(3);
        layout->selectDay(day);
        auto* addTask = layout->findChild<QAbstractButton*>(QStringLiteral("calendarCreateTask"));
        auto* addEvent = layout->findChild<QAbstractButton*>(QStringLiteral("calendarCreateEvent"));
        // Both buttons must exist in every case, a viewer's included; the role and the kind of
        // project decide only whether they are visible.
        EXPECT_EQ(addTask->isVisible(), c.taskButton);
        EXPECT_EQ(addEvent->isVisible(), c.eventButton);
        EXPECT_EQ(layout->findChild<CalendarEmptyDay*>()->text(), c.emptyText);
        if (c.taskButton) {
            quickAdds.clear();
            addTask->click();
            ASSERT_EQ(quickAdds.size(), 1);
            // The selected day must reach the new task, and not today's date.
            EXPECT_EQ(quickAdds.first().dueDate, day);
            EXPECT_EQ(quickAdds.first().projectId, QStringLiteral("p"));
        }
        if (c.eventButton) {
            // The event is started from the button in the notice of the empty day, a second way in
            // beside the calendar's own button.
            layout->findChild<QAbstractButton*>(QStringLiteral("calendarEmptyDayAdd"))->click();
            QApplication::processEvents();
            // Searched from the window, because the form need not be a child of the page itself.
            EXPECT_TRUE(screen->window()->findChild<EventForm*>()) << "the event form opens for that day";
        }
        m_screen.reset();
    }
}

TEST_F(ProjectDetailScreenTest, TheCreatorLineNamesTheCreatorAndNeverShowsAUserId)
{
    // Only this creator gets a profile. The other ids in the table have none, so the page must
    // find another wording for them.
    db().profileDao().upsertProfile(QStringLiteral("u-7f3a"), ProfileFields{.displayName = QStringLiteral("Сергей Волков")});
    const struct Case {
        const char* name;
        QString creator;
        QString expected;
    } cases[] = {
        {"profile synced", QStringLiteral("u-7f3a"), QStringLiteral("Сергей Волков")},
        {"profile not synced yet", QStringLiteral("u-9c1d"), QStringLiteral("Участник")},
        {"the viewer, no profile", QStringLiteral("me"), QStringLiteral("Вы")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id of its own for each case keeps the three projects apart in one database.
        const QString projectId = QStringLiteral("by-") + c.creator;
        auto project = ProjectsCompanion::insert(projectId, QStringLiteral("Дача"));
        project.userId = Value<QString>(c.creator);
        db().insert(db().projects(), project);
        db().membersDao().addMember(projectId, c.creator, QStringLiteral("owner"));
        ProjectDetailScreen screen(scope(), withProjectInfo(scope()), projectId);
        screen.resize(1000, 800);
        screen.show();
        settle();
        auto* line = screen.findChild<QLabel*>(QStringLiteral("creatorLine"));
        ASSERT_TRUE(line);
        // A known profile gives its name, an unknown one the general word for a member, and the
        // user's own id "Вы". The id itself must not appear in any of them.
        EXPECT_EQ(line->text(), QStringLiteral("Создатель: ") + c.expected);
    }
}

TEST_F(ProjectDetailScreenTest, ARebuiltHeaderKeepsTheTitleAboveTheNoteInTheSameFrame)
{
    ProjectDetailScreen* screen = open();
    // Runs after the screen's own handlers of the same change, before any later event.
    bool checked = false;
    QObject::connect(scope().read(allProjectMembersProvider).get(), &LiveValueBase::changed, screen, [&] {
        // The header updated in place stays shown, above the note.
        QWidget* title = nullptr;
        // More than one title may exist during a change, so the visible one is taken.
        for (QWidget* candidate : screen->findChildren<QWidget*>(QStringLiteral("projectTitle"))) {
            if (candidate->isVisible())
                title = candidate;
        }
        auto* note = screen->findChild<QWidget*>(QStringLiteral("pinnedInfoView"));
        // Inside the lambda a failed assertion returns only from it. The flag below then stays
        // false, and the last check of the test fails as well.
        ASSERT_TRUE(title && note);
        // Both positions are converted to the page's coordinates, so the bottom edge of the title
        // can be compared with the top edge of the note.
        EXPECT_LT(title->mapTo(screen, QPoint(0, title->height())).y(), note->mapTo(screen, QPoint()).y());
        checked = true;
    });
    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("u-2"), QStringLiteral("member"));
    settle();
    // Without this check the test would pass even if the signal had not come at all.
    EXPECT_TRUE(checked);
}

// Someone renames the project, changes who may edit it or joins it while this user
// has a header button focused and the project menu open: the header shows the news
// on the same widgets, so the focus, the open menu and whatever it opens stay.
TEST_F(ProjectDetailScreenTest, TheHeaderUpdatesInPlaceUnderAFocusedButtonAndAnOpenMenu)
{
    QPointer<QMenu> openMenu;
    ShellActions actions = withProjectInfo(scope());
    // Opens a small real menu and keeps a guarded pointer to it, so the test can tell whether the
    // menu was closed, destroyed or left open.
    actions.openProjectMenu = [&](QWidget* host, const ProjectEntry&, const QPoint& at) {
        openMenu = new QMenu(host);
        openMenu->addAction(QStringLiteral("Изменить проект"));
        openMenu->popup(at);
        return openMenu.data();
    };
    // Built here and not by open(), because the page needs these actions with the menu in them.
    m_screen = std::make_unique<ProjectDetailScreen>(scope(), actions, QStringLiteral("p"));
    m_screen->resize(1000, 800);
    m_screen->show();
    settle();
    QApplication::processEvents();
    auto* header = m_screen->findChild<ProjectHeader*>();
    ASSERT_TRUE(header);
    // Guarded pointers to the header and its controls: any of them turns null if an update
    // replaces the widget.
    const QPointer<ProjectHeader> sameHeader(header);
    const QPointer<QWidget> share = header->findChild<QWidget*>(QStringLiteral("shareButton"));
    auto* menuButton = header->findChild<ProjectMenuButton*>();
    ASSERT_TRUE(share && menuButton);
    const QPointer<ProjectMenuButton> sameMenuButton(menuButton);
    // The focus goes to one button while another opens the menu, so the two kinds of state are
    // watched together.
    share->setFocus();
    menuButton->click();
    ASSERT_TRUE(openMenu && openMenu->isVisible());

    // Asks whether the control is shown as far as the header is concerned, so the state of the
    // surrounding window does not matter.
    const auto shown = [&](const char* name) {
        auto* widget = header->findChild<QWidget*>(QLatin1String(name));
        return widget && widget->isVisibleTo(header);
    };
    const auto titleText = [&] { return header->findChild<QLabel*>(QStringLiteral("projectTitle"))->text(); };

    ProjectChanges rename;
    rename.name = QStringLiteral("Ремонт ванной");
    rename.color = QStringLiteral("#FF0000");
    db().projectDao().updateProject(QStringLiteral("p"), rename);
    settle();
    ASSERT_TRUE(sameHeader && sameMenuButton);
    EXPECT_EQ(titleText(), QStringLiteral("Ремонт ванной"));
    // The button keeps the project it will act on, and that copy must be renewed along with the
    // visible title.
    EXPECT_EQ(menuButton->project().name, QStringLiteral("Ремонт ванной")) << "the menu acts on the renamed project";

    db().profileDao().upsertProfile(QStringLiteral("u-2"), ProfileFields{.displayName = QStringLiteral("Анна")});
    db().membersDao().addMember(QStringLiteral("p"), QStringLiteral("u-2"), QStringLiteral("member"));
    // The raw statement is given the table it changes, so that whatever watches the members is
    // told about the new role.
    db().customStatement(QStringLiteral("UPDATE project_members SET role = 'viewer' WHERE user_id = 'me'"), {},
                         {{QStringLiteral("project_members"), TableUpdate::Kind::Update}});
    settle();
    ASSERT_TRUE(sameHeader && sameMenuButton);
    // For a viewer the header shows the read-only mark and hides the control for adding a section;
    // both controls change by visibility while the header stays.
    EXPECT_TRUE(shown("readOnlyChip")) << "a viewer now";
    EXPECT_FALSE(shown("addSectionButton"));

    EXPECT_EQ(m_screen->findChildren<ProjectHeader*>().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), share.data()) << "the focused button kept the focus";
    EXPECT_TRUE(openMenu && openMenu->isVisible()) << "the open project menu stayed open";

    // The way back is checked too, since a control that was hidden once must be able to return in
    // the same header.
    db().customStatement(QStringLiteral("UPDATE project_members SET role = 'owner' WHERE user_id = 'me'"), {},
                         {{QStringLiteral("project_members"), TableUpdate::Kind::Update}});
    settle();
    ASSERT_TRUE(sameHeader);
    EXPECT_FALSE(shown("readOnlyChip"));
    EXPECT_TRUE(shown("addSectionButton"));
    // The menu is closed if it still exists, so that no popup remains open for the following
    // tests.
    if (openMenu)
        openMenu->close();
}

// Below 900 the header uses its compact arrangement; at exactly 900 it is already wide.
TEST_F(ProjectDetailScreenTest, TheHeaderFollowsTheWidthAt900)
{
    ProjectDetailScreen* screen = open();
    // Goes over the limit in both directions by a single pixel, then tries a clearly narrow and a
    // clearly wide page.
    for (const int width : {899, 900, 899, 640, 1000}) {
        SCOPED_TRACE(width);
        screen->resize(width, 800);
        settle();
        QApplication::processEvents();
        // Controls given up by the last arrangement are destroyed here, so that findChild cannot
        // return one of them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* add = screen->findChild<QWidget*>(QStringLiteral("addSectionButton"));
        auto* title = screen->findChild<QWidget*>(QStringLiteral("projectTitle"));
        ASSERT_TRUE(add && title);
        // Wide: the add control stands in the title's row; compact: on a row below.
        EXPECT_EQ(add->mapTo(screen, QPoint()).y() > title->mapTo(screen, QPoint()).y() + title->height(), width < 900);
    }
}

// A card whose figures come as it is shown, under the app's style sheet, takes its
// height in its first turn: a part of it settling turns later would move (and repaint)
// the whole page below it again, a board's columns included.
TEST(ProjectDashboardCard, FiguresComingAsItShowsTakeTheirHeightInTheFirstTurn)
{
    const QString styleSheet = qApp->styleSheet();
    const QFont font = QApplication::font();
    const QPalette palette = QApplication::palette();
    // The theme belongs to the whole application, so style sheet, font and palette are put back on
    // leaving the test, however it is left.
    const auto restore = qScopeGuard([&] {
        qApp->setStyleSheet(styleSheet);
        QApplication::setFont(font);
        QApplication::setPalette(palette);
    });
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* card = new ProjectDashboardCard({}, &page);
    column->addWidget(card);
    // The stretch takes up the spare height, so the card gets the height it asks for and a late
    // change of that height would show.
    column->addStretch(1);
    page.resize(760, 600);
    page.show();
    // The numbers agree with each other: two open tasks in the section and one outside give the
    // three open ones.
    ProjectDashboardStats stats;
    stats.openCount = 3;
    stats.completedCount = 1;
    stats.noDateCount = 3;
    stats.sections = {ProjectDashboardSectionStats{QStringLiteral("Секция"), 2}};
    stats.unsectionedCount = 1;
    // The figures arrive after show(), before the event loop has run, which is the order the test
    // is about.
    card->setStats(stats);
    QApplication::processEvents();
    const int firstTurn = card->height();
    for (int turn = 0; turn < 5; ++turn) {
        QApplication::processEvents();
        // The height taken after the first turn is the measure for the next five. The message
        // counts from two, because the first turn is already over when the loop starts.
        EXPECT_EQ(card->height(), firstTurn) << "turn " << turn + 2;
    }
}

TEST(ProjectDashboardCard, BreakdownHasTwoColumnsFrom520)
{
    // One pixel on either side of the limit: at 519 there is one column, at 520 there are two.
    EXPECT_EQ(ProjectDashboardCard::breakdownColumns(519), 1);
    EXPECT_EQ(ProjectDashboardCard::breakdownColumns(520), 2);
}

} // namespace
} // namespace korvane
