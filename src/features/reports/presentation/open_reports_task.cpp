/*
 * Picks between a routed page and a sheet by window width, and logs a standard exception from
 * either so that it does not reach the caller's event handler.
 */
#include "features/reports/presentation/open_reports_task.h"

#include "features/navigation/application/app_router.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/shell/application/window_providers.h"

#include <QDebug>
#include <QWidget>

namespace korvane {

namespace {
constexpr int kWideWindow = 700;
} // namespace

void openReportsTask(QWidget* context, ProviderScope& scope, const QString& taskId)
{
    try {
        // Measures the whole window, not the widget that asked.
        if (context->window()->width() >= kWideWindow)
            scope.read(appRouterProvider)->push(QStringLiteral("/task/") + taskId);
        else
            showTaskDetailSheet(context, scope, taskId);
    } catch (const std::exception& error) {
        qWarning() << "the task could not be opened:" << error.what();
    }
}

} // namespace korvane
