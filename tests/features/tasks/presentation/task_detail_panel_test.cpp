#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_edit_session.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_action_row.h"
#include "features/tasks/presentation/task_editor_fixture.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_icon_button.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

class TaskDetailPanelTest : public TaskEditorFixture
{
protected:
    TaskDetailPanel* openPanel()
    {
        showTaskDetailPanel(&window, scope(), storedTask(QStringLiteral("t")));
        pump();
        return window.findChild<TaskDetailPanel*>();
    }

    static void ctrlEnter(QWidget* target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        pump();
    }
};

} // namespace

TEST_F(TaskDetailPanelTest, TypingThenClosingWithin350MsSavesEverything)
{
    TaskDetailPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isWide()); // 1280 wide: two columns
    panel->titleField()->setText(QStringLiteral("Отчёт за квартал"));
    panel->noteField()->setPlainText(QStringLiteral("цифры от Анны"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт")); // nothing yet
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Отчёт за квартал"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("цифры от Анны"));
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
}

// The panel's due and deadline rows open the task views' date sheet; a preset sets
// the day at midnight, "Без срока" clears it.
TEST_F(TaskDetailPanelTest, DateRowsSetAndClearTheirDayThroughTheDateSheet)
{
    TaskDetailPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto choose = [&](const char* row, const QString& preset) {
        Q_EMIT panel->findChild<SideActionRow*>(QLatin1String(row))->tapped();
        pump();
        auto* choice = window.findChild<TaskActionRow*>(QStringLiteral("preset:") + preset);
        ASSERT_NE(choice, nullptr) << row;
        choice->click();
        pump();
    };
    choose("panelDueRow", QStringLiteral("Завтра"));
    choose("panelDeadlineRow", QStringLiteral("Сегодня"));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    const TaskEntry stored = storedTask(QStringLiteral("t"));
    ASSERT_TRUE(stored.dueDate.has_value());
    EXPECT_EQ(*stored.dueDate, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    ASSERT_TRUE(stored.deadline.has_value());
    EXPECT_EQ(stored.deadline->toLocalTime().date(), QDate::currentDate());

    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    choose("panelDueRow", QStringLiteral("Без срока"));
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    pump();
    EXPECT_FALSE(storedTask(QStringLiteral("t")).dueDate.has_value());
}

TEST_F(TaskDetailPanelTest, DismissingTheDialogStillSavesAndABlankTitleKeepsItOpen)
{
    TaskDetailPanel* panel = openPanel();
    panel->titleField()->setText(QString());
    panel->noteField()->setPlainText(QStringLiteral("не потерять"));
    panel->closeAndFlush();
    pump();
    ASSERT_NE(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(panel->saveErrorText(), QStringLiteral("Введите название задачи"));
    OverlayRegistry::instance().closeAll(); // Escape or a click outside
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Подготовить отчёт"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("не потерять"));
}

// Reopened at once after Escape, from a list row that still holds the older copy:
// the note typed before is stored already and is what the new panel shows.
TEST_F(TaskDetailPanelTest, DismissalStoresAtOnceAndReopeningShowsTheStoredRow)
{
    const TaskEntry rowBeforeEdit = storedTask(QStringLiteral("t"));
    TaskDetailPanel* panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("позвонить до пятницы"));
    OverlayRegistry::instance().closeAll(); // Escape or a click outside
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("позвонить до пятницы"));

    showTaskDetailPanel(&window, scope(), rowBeforeEdit);
    pump();
    TaskDetailPanel* reopened = nullptr;
    for (TaskDetailPanel* candidate : window.findChildren<TaskDetailPanel*>()) {
        if (candidate != panel)
            reopened = candidate;
    }
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->noteField()->toPlainText(), QStringLiteral("позвонить до пятницы"));
}

TEST_F(TaskDetailPanelTest, ControlEnterClosesOnlyWhileThePanelIsTopmost)
{
    TaskDetailPanel* panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("черновик"));
    showAdaptiveModal(&window, [](ModalRoute&) { return new QWidget; }); // a sheet above the panel
    pump();
    ctrlEnter(panel->noteField());
    EXPECT_NE(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_FALSE(storedTask(QStringLiteral("t")).note.has_value());
    OverlayRegistry::instance().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();

    panel = openPanel();
    panel->noteField()->setPlainText(QStringLiteral("итог"));
    ctrlEnter(panel->titleField());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pump();
    EXPECT_EQ(window.findChild<TaskDetailPanel*>(), nullptr);
    EXPECT_EQ(storedTask(QStringLiteral("t")).note, QStringLiteral("итог"));
}

TEST_F(TaskDetailPanelTest, FillingTheProjectListNeverMovesTheTask)
{
    // The project is archived: not listed, yet it stays the task's project and shows.
    ProjectsCompanion archived;
    archived.isArchived = true;
    db().update(db().projects(), archived, QStringLiteral("id = ?1"), {QStringLiteral("p-work")});
    addProject(QStringLiteral("p-home"), QStringLiteral("Дом"));
    TaskDetailPanel* panel = openPanel();
    EXPECT_EQ(panel->shownProjectName(), QStringLiteral("Работа"));
    EXPECT_EQ(panel->projectBox()->currentText(), QStringLiteral("Работа"));
    addProject(QStringLiteral("p-new"), QStringLiteral("Новый")); // the list is refilled
    pump();
    panel->closeAndFlush();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).projectId, QStringLiteral("p-work"));

    panel = openPanel();
    const int home = panel->projectBox()->findData(QStringLiteral("p-home"));
    panel->projectBox()->setCurrentIndex(home);
    Q_EMIT panel->projectBox()->activated(home); // the user's own choice
    EXPECT_EQ(panel->shownProjectName(), QStringLiteral("Дом"));
    panel->closeAndFlush();
    pump();
    EXPECT_EQ(storedTask(QStringLiteral("t")).projectId, QStringLiteral("p-home"));
}

TEST_F(TaskDetailPanelTest, AViewerSeesReadOnlyFields)
{
    becomeViewerOf(QStringLiteral("p-work"));
    TaskDetailPanel* panel = openPanel();
    pump();
    EXPECT_TRUE(panel->isReadOnly());
    EXPECT_TRUE(panel->titleField()->isReadOnly());
    EXPECT_TRUE(panel->noteField()->isReadOnly());
    EXPECT_FALSE(panel->projectBox()->isEnabled());
    auto* composer = panel->findChild<TaskCommentComposer*>();
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->isReadOnlyNote());
}

TEST_F(TaskDetailPanelTest, WithoutAMembershipTheProjectStaysReadOnly)
{
    setCurrentUserId(QStringLiteral("u-stranger"));
    TaskDetailPanel* panel = openPanel();
    EXPECT_TRUE(panel->isReadOnly()); // before the members have loaded
    pump();
    EXPECT_TRUE(panel->isReadOnly());
    EXPECT_TRUE(panel->titleField()->isReadOnly());
}

TEST_F(TaskDetailPanelTest, NarrowDialogStacksTheColumnsAndRowsShowTheWorkingCopy)
{
    joinAs(QStringLiteral("p-work"), QStringLiteral("member"));
    window.resize(800, 800);
    db().update(db().tasks(), TasksCompanion().copyWith([](TasksCompanion& t) {
        t.dueDate = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
        t.recurrenceRule = QStringLiteral("weekly:2:mon,thu");
    }), QStringLiteral("id = ?1"), {QStringLiteral("t")});
    TaskDetailPanel* panel = openPanel();
    EXPECT_FALSE(panel->isWide());
    EXPECT_EQ(panel->dueRow()->timeText(), QStringLiteral("09:00"));
    EXPECT_TRUE(panel->dueRow()->isClearable());
    EXPECT_EQ(panel->recurrenceRow()->text(), QStringLiteral("По пн, чт, каждые 2 нед."));
    Q_EMIT panel->dueRow()->cleared();
    EXPECT_EQ(panel->dueRow()->text(), QStringLiteral("Добавить срок"));
    EXPECT_FALSE(panel->dueRow()->isClearable());
}

} // namespace korvane::test
