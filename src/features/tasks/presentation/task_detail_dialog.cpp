#include "features/tasks/presentation/task_detail_dialog.h"

#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/domain/sheet_release.h"
#include "features/tasks/presentation/open_task_edit_session.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/modal_route.h"

#include <QPointer>

namespace korvane {

TaskSheetVisibility& TaskSheetVisibility::instance()
{
    static TaskSheetVisibility visibility;
    return visibility;
}

void TaskSheetVisibility::add(int delta)
{
    m_openCount = std::max(0, m_openCount + delta);
    Q_EMIT openCountChanged(m_openCount);
}

DraggableTaskSheet::DraggableTaskSheet(ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks,
                                       std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                                       double initialSize, double maxSize, QWidget* parent)
    // Any height down to nothing; the release rule below decides what stays.
    : DraggableSheetFrame(DraggableSheetSizes{initialSize, 0.0, maxSize, true}, parent)
{
    setObjectName(QStringLiteral("draggableTaskSheet"));
    m_screen = new TaskDetailScreen(scope, taskId, std::move(hooks), [this] { requestClose(); }, std::move(onOpenTask), true, this);
    setContent(m_screen);
    // A fling, a drag down and the screen's own close all pass the editor's guarded
    // way out: a refused save keeps the sheet up with its reason.
    setCloseGuard([this] { return m_screen->allowLeaving(); });
    connect(this, &DraggableSheetFrame::closeRequested, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
}

DraggableSheetSettle DraggableTaskSheet::settle(double size, double velocity) const
{
    switch (sheetReleaseDecision(size, velocity, sizes().initial, sizes().maximum)) {
    case SheetRelease::Close:
        return {true, 0};
    case SheetRelease::SnapToInitial:
        return {false, sizes().initial};
    case SheetRelease::SnapToMax:
        return {false, sizes().maximum};
    }
    return {false, sizes().initial};
}

ModalRoute* showTaskDetailSheet(QWidget* context, ProviderScope& scope, const QString& taskId, TaskEditorHooks hooks)
{
    TaskSheetVisibility::instance().add(1);
    AppSheetOptions options;
    options.isScrollControlled = true;
    options.enableDrag = false;
    options.showDragHandle = false;
    options.backgroundColor = AppColorToken::Bg;
    QPointer<QWidget> opener(context);
    ModalRoute* shown = showAppSheet(
        context,
        [&scope, taskId, hooks, opener](ModalRoute& r) -> QWidget* {
            QPointer<ModalRoute> self(&r);
            const auto popSheetRoute = [self] {
                if (self && !self->isClosed())
                    self->close();
            };
            const auto openTask = [popSheetRoute, opener, &scope, hooks](const QString& id) {
                popSheetRoute();
                if (opener)
                    showTaskDetailSheet(opener, scope, id, hooks);
            };
            auto* sheet = new DraggableTaskSheet(scope, taskId, hooks, popSheetRoute, openTask, 0.9, 0.96);
            // The scrim and Escape too.
            QPointer<DraggableTaskSheet> guarded(sheet);
            r.setDismissGuard([guarded] { return !guarded || guarded->screen()->allowLeaving(); });
            return sheet;
        },
        options);
    QObject::connect(shown, &ModalRoute::finished, shown, [] { TaskSheetVisibility::instance().add(-1); });
    return shown;
}

ModalRoute* showTaskDetailPanel(QWidget* context, ProviderScope& scope, const TaskEntry& shownTask, TaskEditorHooks hooks)
{
    QWidget* window = context->window();
    if (window->width() < 700)
        return showTaskDetailSheet(context, scope, shownTask.id, std::move(hooks));
    // A list's row can lag a turn behind a save just made (the editor closed a moment
    // ago): the editor starts from the stored row, never from an older copy.
    const TaskEntry task = scope.read(taskRepositoryProvider)->findTask(shownTask.id).value_or(shownTask);
    const int width = std::min(TaskDetailPanel::kMaxWidth, window->width() - 48);
    // The tallest the dialog lets its content be now: 85 % of the window less its top space.
    const int height = std::min(window->height() - 48, int(window->height() * 0.85) - 12);
    return showModalDialog(
        context,
        [&scope, task, hooks, height, width, window](ModalRoute& route) -> QWidget* {
            QPointer<ModalRoute> self(&route);
            // Made where it stays, so that its many widgets are styled once.
            QWidget* host = route.contentHost() ? route.contentHost() : window;
            auto* panel = new TaskDetailPanel(scope, openTaskEditSession(scope, task), hooks, [self] {
                if (self && !self->isClosed())
                    self->close(true);
            }, host);
            panel->hide();
            QPointer<TaskDetailPanel> guarded(panel);
            route.setDismissGuard([guarded] { return !guarded || guarded->allowDismissal(); });
            QObject::connect(&route, &ModalRoute::finished, panel, &TaskDetailPanel::storeOnDismissal);
            // The two-column form takes all the height the dialog allows, also after
            // the window changes its size: a height fixed at opening outgrows a
            // window that shrinks and cuts off the panel's bottom.
            panel->setFramed(false);
            panel->setFillsHeight(true);
            // Its width is known: the columns are placed once, in their final form.
            panel->resize(width, height);
            return panel;
        },
        width);
}

} // namespace korvane
