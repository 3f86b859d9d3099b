/*
 * Checks that adding a task and adding a subtask through a real AccountSession each queue one
 * widget publish. The session runs on a database in a temporary folder, with notifications and
 * widget snapshots replaced by test doubles, and the count is compared after each write.
 */
#include "app/account_session.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/application/check_item_controller.h"
#include "features/widgets_bridge/application/widget_providers.h"
#include "features/widgets_bridge/application/widget_snapshot_service.h"
#include "support/recording_notification_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Counts publish requests in place of carrying them out. The base gets null for its four
// dependencies, since the overridden queuePublish() touches none of them.
class CountingSnapshots : public WidgetSnapshotService
{
public:
    CountingSnapshots()
        : WidgetSnapshotService(nullptr, nullptr, nullptr, nullptr)
    {
    }
    void queuePublish() override { ++publishes; }
    int publishes = 0;
};

// The session wires the task writes to the home-screen widgets, which the tasks
// feature itself knows nothing of.
TEST(AccountSessionTest, TaskAndSubtaskWritesRefreshTheWidgets)
{
    QTemporaryDir dir;
    AccountSession session(dir.filePath(QStringLiteral("korvane.db")));
    test::RecordingNotificationService notifications;
    const auto snapshots = std::make_shared<CountingSnapshots>();
    // Both overrides are set before the first read from the scope, so the controllers are built on
    // the doubles. The casts hand over the base type rather than the double's own.
    session.scope().overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
    session.scope().overrideWithValue(widgetSnapshotServiceProvider, std::static_pointer_cast<WidgetSnapshotService>(snapshots));

    TaskDraft draft;
    draft.title = QStringLiteral("Купить хлеб");
    session.scope().read(taskControllerProvider)->addTask(draft);
    EXPECT_EQ(snapshots->publishes, 1);

    const QList<TaskEntry> tasks = session.scope().read(taskRepositoryProvider)->allOpenTasksOnce();
    // Fatal on a mismatch, because first() below needs an entry.
    ASSERT_EQ(tasks.size(), 1);
    session.scope().read(checkItemControllerProvider)->addItem(tasks.first().id, QStringLiteral("Шаг"), 0, std::nullopt);
    // The count is cumulative: one from the task and one from the subtask.
    EXPECT_EQ(snapshots->publishes, 2);
}

} // namespace
} // namespace korvane
