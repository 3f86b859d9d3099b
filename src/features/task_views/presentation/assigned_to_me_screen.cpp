/*
 * Rebuilds the whole page body from the live list of assigned tasks whenever the sources report a
 * change. A rebuild settles on one outcome: error, loading, empty, filtered out, board, calendar
 * or grouped rows. Filtering and sorting come before the choice of layout, so all three layouts
 * start from the same tasks in the same order.
 */
#include "features/task_views/presentation/assigned_to_me_screen.h"

#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/task_views/presentation/task_screen_sources.h"

namespace korvane {

AssignedToMeScreen::AssignedToMeScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : TaskPage(std::move(environment), QStringLiteral("Мои задачи"), QStringLiteral("assigned"), false, parent)
    , m_sources(new TaskScreenSources(*this->environment().scope, QStringLiteral("assigned"), this))
    , m_tasks(this->environment().scope->read(assignedToMeProvider))
{
    setObjectName(QStringLiteral("assignedToMeScreen"));
    m_sources->follow(std::static_pointer_cast<LiveValueBase>(m_tasks));
    connect(m_sources, &TaskScreenSources::changed, this, &AssignedToMeScreen::rebuild);
    // Signals only report later changes, so without this first call the page would stay on the
    // base's skeleton until something changed.
    rebuild();
}

void AssignedToMeScreen::rebuild()
{
    const auto& value = m_tasks->value();
    // The count is taken before the filters: with 5 assigned tasks of which 2 pass, the status
    // still says 5.
    setStatus(value.hasData() ? QStringLiteral("Назначено на меня: ") + QString::number(value.value().size())
                              : QStringLiteral("Загрузка задач"));
    if (value.hasError()) {
        showError();
        return;
    }
    if (!value.hasData()) {
        showLoading();
        return;
    }
    // Cleared up front because only the grouped list at the end sets an order; the other branches
    // return with none.
    list()->setKeyboardOrder(QStringList());
    if (value.value().isEmpty()) {
        list()->setRows({});
        showEmpty(QStringLiteral("На вас пока нет задач"),
                  QStringLiteral("Когда участник проекта назначит задачу на вас, она появится здесь."), std::nullopt);
        return;
    }
    const DisplayOptions options = m_sources->displayOptions();
    const TaskLabelNames labels = m_sources->labelNames();
    const QList<TaskEntry> shown = applyDisplaySort(applyDisplayFilters(value.value(), options, labels), options);
    if (shown.isEmpty()) {
        list()->setRows({});
        showFilteredOut();
        return;
    }
    const TaskRowContext context = m_sources->rowContext(labels);
    const ProjectNaming naming = m_sources->projectNaming();
    if (options.layout == DisplayLayout::Board) {
        showBoard(applyBoardColumns(shown, options, labels, naming), context);
        return;
    }
    if (options.layout == DisplayLayout::Calendar) {
        showCalendar(shown, context);
        return;
    }
    const QList<GroupedTasks> groups = applyDisplayGroup(shown, options, labels, naming);
    // Taken from the sorted tasks: A, B, C grouped as [A, C] and [B] still gives A, B, C.
    QStringList order;
    for (const TaskEntry& task : shown)
        order << task.id;
    list()->setKeyboardOrder(order);
    list()->setRows(groupedTaskRows(groups, options.groupBy != DisplayGroupBy::None, context, false));
    showList();
}

} // namespace korvane
