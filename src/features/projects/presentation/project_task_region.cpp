/*
 * Keeps the task area of a project page filled with the widgets of one view at a time. setView()
 * clears the area and builds the widgets of the new view, then show() hands the layout's data to
 * whichever of them exists. The list, calendar and board pointers double as the record of what is
 * built: at most one is set, and none while a skeleton, error or empty state stands there.
 * setView() therefore has to come before show() with a layout of another view.
 */
#include "features/projects/presentation/project_task_region.h"

#include "features/projects/presentation/hidden_sections_footer.h"
#include "features/projects/presentation/project_task_layout.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/inline_add_task_row.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/widgets/clear_layout.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"

#include <QVBoxLayout>

namespace korvane {

// Builds nothing yet: m_view is unset, so the first setView() makes widgets whatever view it is
// given.
ProjectTaskRegion::ProjectTaskRegion(ProviderScope& scope, QVBoxLayout* region, QWidget* body,
                                     ProjectTaskRegionHooks hooks)
    : m_scope(scope)
    , m_region(region)
    , m_body(body)
    , m_hooks(std::move(hooks))
{
}

void ProjectTaskRegion::setView(ProjectTaskView view, bool canEdit)
{
    // The empty state's wording and its add controls follow the user's rights, which
    // may arrive after the tasks; the other views take rights through their rows.
    const bool emptyState = view == ProjectTaskView::Empty;
    // For example, Empty shown without edit rights is rebuilt when the rights arrive, while a
    // Sectioned list stays as it is under the same change.
    if (view == m_view && (!emptyState || canEdit == m_canEdit))
        return;
    m_view = view;
    m_canEdit = canEdit;
    clearLayout(m_region);
    // The widgets these point to have just been cleared away. A pointer left set would make show()
    // write to a widget that is gone.
    m_list = nullptr;
    m_hiddenFooter = nullptr;
    m_calendar = nullptr;
    m_board = nullptr;
    if (view == ProjectTaskView::Calendar) {
        m_calendar = new CalendarLayout(taskViewEnvironment(m_scope), m_body);
        m_calendar->setObjectName(QStringLiteral("projectCalendar"));
        m_region->addWidget(m_calendar, 1);
    } else if (view == ProjectTaskView::Board) {
        m_board = new BoardLayout(taskViewEnvironment(m_scope), m_body);
        m_board->setObjectName(QStringLiteral("projectBoard"));
        m_region->addWidget(m_board, 1);
    } else if (view == ProjectTaskView::Loading) {
        m_region->addWidget(new SkeletonList(5, m_body));
        m_region->addStretch(1);
    } else if (view == ProjectTaskView::Failed) {
        m_region->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_body));
        m_region->addStretch(1);
    } else if (view == ProjectTaskView::Empty || view == ProjectTaskView::NoMatch) {
        // Both states share one widget. NoMatch offers no way to add a task, since its remedy is
        // to reset the filters.
        const bool noMatch = view == ProjectTaskView::NoMatch;
        auto* empty = new EmptyState(
            noMatch ? QStringLiteral("Ничего не подходит под фильтры") : QStringLiteral("В проекте пока нет задач"),
            noMatch ? QStringLiteral("Сбросьте фильтры в панели «Отображение», чтобы увидеть задачи проекта.")
            : canEdit ? QStringLiteral("Добавьте первую задачу или перетащите сюда существующую из списка.")
                      : QStringLiteral("В этом проекте у вас доступ только для просмотра."),
            !noMatch && canEdit ? std::optional<QString>(QStringLiteral("Добавить задачу")) : std::nullopt,
            m_hooks.addTask, m_body);
        empty->setObjectName(noMatch ? QStringLiteral("noMatchState") : QStringLiteral("projectEmptyState"));
        m_region->addSpacing(24);
        m_region->addWidget(empty);
        if (!noMatch && canEdit) {
            auto* add = new InlineAddTaskRow(m_body);
            QObject::connect(add, &QAbstractButton::clicked, add, [addTask = m_hooks.addTask] {
                // The hook may be unset, and calling an empty std::function throws.
                if (addTask)
                    addTask();
            });
            m_region->addWidget(add, 0, Qt::AlignLeft);
        }
        m_region->addStretch(1);
    } else {
        // Sectioned and Display both end here, yet going from one to the other still makes a new
        // list, because the views differ.
        m_list = new TaskListView(taskViewEnvironment(m_scope), m_body);
        m_list->setObjectName(QStringLiteral("projectTaskList"));
        m_list->sections().setHandlers(m_hooks.sections);
        // A new list knows nothing of a preset given earlier, so the remembered one is applied
        // again.
        m_list->setAddPreset(m_addPreset);
        m_region->addWidget(m_list, 1);
        m_hiddenFooter = new HiddenSectionsFooter(m_hooks.toggleHiddenSections, m_hooks.showSection, m_body);
        m_region->addWidget(m_hiddenFooter);
    }
}

// Calendar and board need no early return: while one of them is set, m_list is null and the
// function ends at that test.
void ProjectTaskRegion::show(const ProjectTaskLayout& layout, const TaskRowContext& context, bool hiddenSectionsOpen,
                             const std::function<QList<TaskListRow>(qsizetype from, qsizetype count)>& rest)
{
    if (m_calendar)
        m_calendar->setTasks(layout.layoutTasks, context);
    if (m_board)
        m_board->setColumns(layout.layoutTasks, layout.boardColumns, context, layout.boardColumnCounts);
    if (!m_list)
        return;
    const bool sectioned = layout.view == ProjectTaskView::Sectioned;
    // The sectioned rows' tasks are the keyboard's order as they stand, also after a
    // change made on them in place.
    m_list->setKeyboardOrder(sectioned ? std::nullopt : layout.keyboardIds);
    // Only the list by sections can arrive as a first stretch; the display list is always given
    // whole, even if `rest` is set.
    if (sectioned && rest)
        m_list->setRowsFromFirstScreenful(layout.sectioned.rows, TaskListView::RowStretch(rest));
    else
        m_list->setRows(sectioned ? layout.sectioned.rows : layout.displayRows);
    // The footer is made and dropped together with the list, so it needs no test of its own. In
    // the display view it gets no sections, which clears those of an earlier layout.
    m_hiddenFooter->setSections(sectioned ? layout.sectioned.hiddenSections : QList<SectionEntry>(), hiddenSectionsOpen);
}

void ProjectTaskRegion::setAddPreset(const QuickAddPreset& preset)
{
    // Remembered even when no list is up, so the preset may be set before or after the view is.
    m_addPreset = preset;
    if (m_list)
        m_list->setAddPreset(preset);
}

} // namespace korvane
