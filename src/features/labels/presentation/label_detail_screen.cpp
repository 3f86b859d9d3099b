/*
 * Shows one label's title and, below it, its tasks or a block that stands in for them. Two live
 * values drive it: the label sets the title, the tasks pick the state and fill the list. A change
 * of tasks first tries followTasks(), which moves single rows, and falls back to refreshTasks(),
 * which picks the state and hands over all rows. showState() creates the list and the placeholders
 * when first needed and afterwards only switches their visibility.
 */
#include "features/labels/presentation/label_detail_screen.h"

#include "features/labels/application/label_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxWidth = 760;

} // namespace

LabelDetailScreen::LabelDetailScreen(ProviderScope& scope, const QString& labelId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
{
    setObjectName(QStringLiteral("labelDetailScreen"));
    auto* outer = new QVBoxLayout(this);
    // Without an id the screen stays at this text: the live values, the column and the list remain
    // null, and no signal is connected that could reach them. The outer layout is already set,
    // which resizeEvent() needs.
    if (labelId.isEmpty()) {
        auto* missing = new AppLabel(QStringLiteral("Метка не найдена"), AppTextStyles::body(), this);
        missing->setAlignment(Qt::AlignCenter);
        outer->addWidget(missing);
        return;
    }
    m_label = labelByIdProvider.watch(scope, labelId);
    m_tasks = labelTasksProvider.watch(scope, labelId);
    m_column = new QWidget(this);
    m_column->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = new AppLabel(QString(), AppTextStyles::pageTitle(), m_column);
    m_title->setObjectName(QStringLiteral("labelTitle"));
    column->addWidget(m_title);
    m_body = new QVBoxLayout;
    column->addLayout(m_body, 1);
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    centring->addWidget(m_column, kMaxWidth);
    centring->addStretch(1);
    outer->addLayout(centring);
    connect(m_label.get(), &LiveValueBase::changed, this, &LabelDetailScreen::refreshTitle);
    connect(m_tasks.get(), &LiveValueBase::changed, this, &LabelDetailScreen::onTasksChanged);
    refreshTitle();
    refreshTasks();
}

void LabelDetailScreen::resizeEvent(QResizeEvent* event)
{
    // Side margins matter only on narrow windows: at 899 they are 16, while at 900 the 760 wide
    // column already leaves about 70 on each side.
    const bool compact = width() < 900;
    layout()->setContentsMargins(compact ? 16 : 0, compact ? 24 : 56, compact ? 16 : 0, 24);
    QWidget::resizeEvent(event);
}

void LabelDetailScreen::refreshTitle()
{
    // Loading, failure and a label that does not exist all fall back to the plain word; a label
    // named "дом" shows as "#дом".
    const auto& value = m_label->value();
    m_title->setText(value.hasData() && value.value() ? QStringLiteral("#") + value.value()->name : QStringLiteral("Метка"));
}

void LabelDetailScreen::refreshTasks()
{
    // The order of the tests matters: the task list is read only after loading and failure are
    // ruled out. showState() has to come before the check of m_list, as it may create the list.
    const auto& value = m_tasks->value();
    showState(value.isLoading() ? State::Loading
                  : value.hasError()   ? State::Failed
                  : value.value().isEmpty() ? State::Empty
                                            : State::List);
    if (!m_list)
        return;
    // The list stays once made: an emptied label keeps it (hidden) with its rows
    // leaving and its undo, and the next task comes back into it.
    QList<TaskListRow> rows;
    if (value.hasData()) {
        rows.reserve(value.value().size());
        for (const TaskEntry& task : value.value())
            rows.append(TaskListRow::forTask(task));
    }
    m_list->setRows(std::move(rows));
}

void LabelDetailScreen::onTasksChanged()
{
    if (!followTasks())
        refreshTasks();
}

// False can come halfway, with some steps already applied; the caller then hands over the full
// rows, which replace the partial result.
bool LabelDetailScreen::followTasks()
{
    const auto* source = dynamic_cast<const TaskListChangeSource*>(m_tasks.get());
    const auto& value = m_tasks->value();
    // An emptied label shows its empty state instead.
    if (!source || !m_list || m_state != State::List || source->lastChange().everything || !value.hasData()
        || value.value().isEmpty())
        return false;
    // The rows are the list's tasks one for one, so each step's places are rows.
    for (const TaskListRowChange& step : source->lastChange().rows) {
        // An absent place stays absent rather than turning into row 0.
        const auto row = [](const std::optional<qsizetype>& at) { return at ? std::optional<int>(int(*at)) : std::nullopt; };
        if (!m_list->placeTaskRow(step.taskId, row(step.from), row(step.to),
                                  step.row ? std::optional<TaskListRow>(TaskListRow::forTask(*step.row)) : std::nullopt))
            return false;
    }
    return true;
}

void LabelDetailScreen::showState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    // Each state is a kept block shown in turn; the list is never rebuilt.
    if (state == State::List && !m_list) {
        m_list = new TaskListView(taskViewEnvironment(m_scope), m_column);
        m_list->setObjectName(QStringLiteral("labelTaskList"));
        m_body->addWidget(m_list, 1);
    }
    if (m_list)
        m_list->setVisible(state == State::List);
    // A new placeholder enters the hash here, before the loop, so the loop shows it too; with null
    // every placeholder is hidden.
    QWidget* shown = state == State::List || state == State::None ? nullptr : placeholderOf(state);
    for (QWidget* placeholder : std::as_const(m_placeholders))
        placeholder->setVisible(placeholder == shown);
}

QWidget* LabelDetailScreen::placeholderOf(State state)
{
    // Access by [] inserts a null entry on first use, and the new widget is stored through the
    // reference. Nothing may insert into the hash before that, as a rehash would leave the
    // reference dangling.
    QWidget*& placeholder = m_placeholders[int(state)];
    if (placeholder)
        return placeholder;
    if (state == State::Loading)
        placeholder = new SkeletonList(4, m_column);
    else if (state == State::Failed)
        placeholder = new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_column);
    else
        placeholder = new EmptyState(QStringLiteral("Задач с этой меткой пока нет"),
                                     QStringLiteral("Назначьте метку задаче в деталях задачи."), std::nullopt, {}, m_column);
    m_body->insertWidget(0, placeholder, 1, Qt::AlignTop);
    return placeholder;
}

QWidget* createLabelDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    return new LabelDetailScreen(scope, match.param(QStringLiteral("id")));
}

} // namespace korvane
