#include "features/reports/presentation/open_reports_task.h"

#include "features/shell/application/app_router.h"
#include "features/shell/application/window_providers.h"

#include <QDebug>
#include <QWidget>

namespace korvane {

void openReportsTask(QWidget* context, ProviderScope& scope, const QString& taskId)
{
    try {
        scope.read(appRouterProvider)->push(QStringLiteral("/task/") + taskId);
    } catch (const std::exception& error) {
        qWarning() << "the task could not be opened:" << error.what();
    }
}

} // namespace korvane
