#include "features/quick_add/presentation/quick_add_entry.h"

#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"

#include <QWidget>

namespace korvane {

void openQuickAdd(QWidget* window, ProviderScope& scope, const std::optional<QDate>& day)
{
    if (!window)
        return;
    QuickAddInitialValues initial;
    if (day)
        initial.dueDate = quickAddDayStart(*day);
    showQuickAddDialog(window, scope, initial);
}

void followQuickAddRequests(WidgetQuickAddRequest& request, std::function<QWidget*()> window, ProviderScope& scope)
{
    QObject::connect(&request, &WidgetQuickAddRequest::changed, &request, [&request, window, &scope] {
        if (!request.isPending())
            return;
        const std::optional<QDate> due = request.due();
        request.consume();
        openQuickAdd(window(), scope, due);
    });
}

} // namespace korvane
