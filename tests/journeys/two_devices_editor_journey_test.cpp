#include "journey_harness.h"

#include "database/daos/task_conflict_dao.h"
#include "database/daos/task_dao.h"
#include "features/tasks/domain/task_patch_builder.h"
#include "features/tasks/presentation/side_rows.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "shared/widgets/app_icon_button.h"
#include "support/sync_device.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QString kSharedTask = QStringLiteral("Откройте задачу и задайте срок, приоритет и напоминание");
const QString kRenamed = QStringLiteral("Созвон с подрядчиком");
const QString kNote = QStringLiteral("Спросить про сроки поставки");

// The other device renames the task and gives it a date, as its editor would: the
// new values and the intent of the edit.
void renameAndDateOn(SyncDevice& device, const TaskEntry& task, const QDateTime& due)
{
    TasksCompanion edit;
    edit.title = kRenamed;
    edit.dueDate = due;
    device.db().transaction([&] {
        device.db().taskDao().updateTaskDetails(task.id, {.title = kRenamed, .dueDate = due});
        recordTaskPatchIntent(device.db().taskConflictDao(), task, edit);
    });
}

TaskDetailPanel* openPanel(JourneyHarness& journey)
{
    TaskDetailPanel* panel = nullptr;
    journey.waitUntil([&] { return (panel = journey.window()->findChild<TaskDetailPanel*>()) != nullptr; });
    return panel;
}

// The task is open in the window's editor while a second device renames it and sets
// its date. The window shows the new title at once; its user writes a note and
// closes. Both devices end with the other's title and date and the window's note:
// the close writes the note alone, never the title and date it opened with.
TEST(JourneyTest, TwoDevicesEditOneTaskWhileItIsOpen)
{
    JourneyHarness journey;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(QStringLiteral("vera@example.ru"), JourneyHarness::password());
    SyncDevice other(journey.backend());
    other.signIn(QStringLiteral("vera@example.ru"), JourneyHarness::password());
    other.connect();
    const std::optional<TaskEntry> shared = other.waitForTask(kSharedTask);
    ASSERT_TRUE(shared.has_value()) << "the other device never got the sample task";

    journey.click(QStringLiteral("Сегодня"));
    journey.click(kSharedTask);
    TaskDetailPanel* panel = openPanel(journey);
    ASSERT_NE(panel, nullptr) << "the editor did not open";

    const QDateTime due(QDate::currentDate(), QTime(18, 0));
    renameAndDateOn(other, *shared, due);
    EXPECT_TRUE(other.waitUntilUploaded(20'000));
    EXPECT_TRUE(journey.waitUntil([&] { return panel->titleField()->text() == kRenamed; }, 20'000))
        << "the open editor never showed the new title";
    EXPECT_TRUE(panel->dueRow()->isClearable()) << "the open editor does not show the new date";

    journey.click(QStringLiteral("Описание"));
    journey.press(QKeySequence(Qt::CTRL | Qt::Key_A));
    journey.typeIntoFocus(kNote);
    panel->findChild<AppIconButton*>(QStringLiteral("panelClose"))->click();
    EXPECT_TRUE(journey.waitUntil([&] { return journey.window()->findChild<TaskDetailPanel*>() == nullptr; }))
        << "the editor stayed open";

    EXPECT_TRUE(journey.waitUntil([&] {
        const std::optional<TaskEntry> there = other.db().taskDao().findById(shared->id);
        return there && there->note == kNote;
    }, 20'000)) << "the note never reached the other device";
    const std::optional<TaskEntry> there = other.db().taskDao().findById(shared->id);
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(there->title, kRenamed);
    EXPECT_EQ(there->dueDate, due);

    // The window itself: the task opens again with the other's title and date and its note.
    journey.click(kRenamed);
    panel = openPanel(journey);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleField()->text(), kRenamed);
    EXPECT_EQ(panel->noteField()->toPlainText(), kNote);
    EXPECT_TRUE(panel->dueRow()->isClearable());
}

} // namespace
} // namespace korvane::test
