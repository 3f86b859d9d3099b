/*
 * Completes a task from the editor, presses the button of the snack bar that follows, and checks
 * the stored row after each step. The two tests cover the two outcomes of a completion: a
 * recurring task stays open with a new date, a plain one is closed. Both reread the row, since an
 * earlier copy would not show the change.
 */
#include "features/tasks/presentation/task_editor_actions.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "task_editor_fixture.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class TaskEditorActionsTest : public TaskEditorFixture
{
protected:
    // Needs a snack on the window and clicks the first button found in it, so it must run after a
    // completion.
    void undo() { AppSnack::current(&window)->findChild<QAbstractButton*>()->click(); }
};

// Completing a recurring task from the editor moves it to its next day; undo puts
// the day back instead of reopening a task that was never closed.
TEST_F(TaskEditorActionsTest, UndoOfARecurringCompletionRestoresTheDay)
{
    const QDateTime monday(QDate(2026, 3, 23), QTime(9, 0));
    addTask(QStringLiteral("daily"), [&](TasksCompanion& task) {
        task.title = QStringLiteral("Зарядка");
        task.dueDate = monday;
        task.recurrenceRule = QStringLiteral("FREQ=DAILY");
    });
    completeFromEditor(&window, scope(), QStringLiteral("daily"));
    pump();
    const TaskEntry advanced = *db().taskDao().findById(QStringLiteral("daily"));
    EXPECT_FALSE(advanced.isCompleted);
    EXPECT_NE(advanced.dueDate, monday);
    undo();
    pump();
    const TaskEntry restored = *db().taskDao().findById(QStringLiteral("daily"));
    EXPECT_EQ(restored.dueDate, monday);
    EXPECT_FALSE(restored.isCompleted);
}

TEST_F(TaskEditorActionsTest, UndoOfAPlainCompletionReopensTheTask)
{
    completeFromEditor(&window, scope(), QStringLiteral("t"));
    pump();
    // Here completion does set the flag, so undo has to clear it.
    EXPECT_TRUE(db().taskDao().findById(QStringLiteral("t"))->isCompleted);
    undo();
    pump();
    EXPECT_FALSE(db().taskDao().findById(QStringLiteral("t"))->isCompleted);
}

} // namespace
