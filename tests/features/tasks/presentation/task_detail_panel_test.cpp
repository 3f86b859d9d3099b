#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_edit_session.h"
#include "features/tasks/presentation/side_rows.h"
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

TEST_F(TaskDetailPanelTest, NarrowDialogStacksTheColumnsAndRowsShowTheWorkingCopy)
{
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
