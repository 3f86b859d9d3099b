/*
 * Builds the page frame and switches its body between stacked views. The list, the skeleton and
 * the error view are made at construction; the empty state, board, calendar and custom body join
 * the stack when first needed. Each show method sets the visible view and m_state together, and
 * brings back the section heading if it has text, except for the empty state, which hides it. The
 * content column is not in a layout of the page: applyFrame() places it by hand on construction
 * and on each resize.
 */
#include "features/task_views/presentation/task_page.h"

#include "database/live_query.h"
#include "features/display/presentation/display_button.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/inline_add_task_row.h"
#include "features/tasks/presentation/task_glyph.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/page_column.h"
#include "shared/widgets/skeleton_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvane {

namespace {

QLabel* styledLabel(const QString& text, const AppTextStyle& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(style.font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style.color().name()));
    return label;
}

} // namespace

// Later members are built from earlier ones: the labels and the body need m_column, and the list
// needs m_environment and m_body. Members initialise in the order the header declares them, so
// moving a declaration there can break this list.
TaskPage::TaskPage(std::shared_ptr<TaskViewEnvironment> environment, const QString& title, const QString& displayKey,
                   bool offerCompleted, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
    , m_column(new QWidget(this))
    , m_columnLayout(new QVBoxLayout(m_column))
    , m_status(styledLabel(QStringLiteral("Загрузка задач"), AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted),
                           m_column))
    , m_section(styledLabel(QString(), AppTextStyles::sectionTitle(), m_column))
    , m_body(new QStackedWidget(m_column))
    , m_list(new TaskListView(m_environment, m_body))
{
    m_columnLayout->setSpacing(0);
    auto* header = new QHBoxLayout;
    auto* heading = styledLabel(title, AppTextStyles::pageTitle(), m_column);
    heading->setObjectName(QStringLiteral("pageTitle"));
    header->addWidget(heading, 1);
    // Without a display key or a scope there is no button and m_display stays null, so its users
    // must test it.
    if (!displayKey.isEmpty() && m_environment->scope) {
        m_display = new DisplayButton(*m_environment->scope, DisplayPanelInputs{displayKey, offerCompleted, nullptr, {}},
                                      false, m_column);
        header->addWidget(m_display, 0, Qt::AlignVCenter);
    }
    m_columnLayout->addLayout(header);
    m_columnLayout->addSpacing(8);
    m_status->setObjectName(QStringLiteral("pageStatus"));
    m_columnLayout->addWidget(m_status);
    m_columnLayout->addSpacing(16);
    m_section->setObjectName(QStringLiteral("sectionHeading"));
    m_section->hide();
    m_columnLayout->addWidget(m_section);
    m_columnLayout->addWidget(m_body, 1);
    // The order of adding fixes the indexes: list 0, skeleton 1, error view 2. showLoading() and
    // showError() select by these numbers, so further views must be added after these three.
    m_body->addWidget(m_list);
    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->addWidget(new SkeletonList(5, loading));
    loadingLayout->addStretch();
    loading->setObjectName(QStringLiteral("loading"));
    m_body->addWidget(loading);
    auto* error = new ErrorState(ErrorState::loadFailedMessage(), m_body);
    error->setObjectName(QStringLiteral("error"));
    m_body->addWidget(error);
    // Needs the skeleton already in the stack, so it comes after the views are added.
    showLoading();
    applyFrame();
}

void TaskPage::keepDisplayButtonLabelled()
{
    m_displayLabelled = true;
    // Applied at once; otherwise a compact button would wait for the next resize to get its label.
    applyFrame();
}

void TaskPage::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void TaskPage::setSectionHeading(const QString& text)
{
    m_section->setText(text);
    m_section->setVisible(!text.isEmpty());
    // Placed by index, right under the heading: on a fresh page the heading is item 4, so the gap
    // becomes item 5 and the body moves to 6.
    m_columnLayout->insertSpacing(m_columnLayout->indexOf(m_section) + 1, 12);
}

void TaskPage::addHeaderWidget(QWidget* widget)
{
    // Inserting at the body's index pushes the body down, so several widgets keep the order in
    // which they were added.
    m_columnLayout->insertWidget(m_columnLayout->indexOf(m_body), widget);
}

void TaskPage::showLoading()
{
    // An earlier empty state may have hidden the heading, so it is shown again here, but only if
    // it has text.
    m_section->setVisible(!m_section->text().isEmpty());
    m_state = QStringLiteral("loading");
    m_body->setCurrentIndex(1);
}

void TaskPage::showError()
{
    m_section->setVisible(!m_section->text().isEmpty());
    m_state = QStringLiteral("error");
    m_body->setCurrentIndex(2);
}

void TaskPage::showList()
{
    m_section->setVisible(!m_section->text().isEmpty());
    m_state = QStringLiteral("list");
    m_body->setCurrentWidget(m_list);
}

void TaskPage::showCustom(QWidget* body)
{
    m_section->setVisible(!m_section->text().isEmpty());
    // The page disposes of the custom body it replaces, so a caller must not use the old one
    // afterwards. deleteLater() puts that off until control is back in the event loop, and passing
    // the same widget again keeps it.
    if (m_custom && m_custom != body)
        m_custom->deleteLater();
    m_custom = body;
    if (m_body->indexOf(body) < 0)
        m_body->addWidget(body);
    m_state = QStringLiteral("custom");
    m_body->setCurrentWidget(body);
}

void TaskPage::showBoard(const QList<GroupedTasks>& columns, const TaskRowContext& context)
{
    m_section->setVisible(!m_section->text().isEmpty());
    if (!m_board) {
        m_board = new BoardLayout(m_environment, m_body);
        m_body->addWidget(m_board);
    }
    // The columns are set before the board becomes current, so a board kept from an earlier use
    // does not come up with its old ones.
    m_board->setColumns(columns, context);
    m_state = QStringLiteral("board");
    m_body->setCurrentWidget(m_board);
}

void TaskPage::showCalendar(const QList<TaskEntry>& tasks, const TaskRowContext& context)
{
    m_section->setVisible(!m_section->text().isEmpty());
    if (!m_calendar) {
        m_calendar = new CalendarLayout(m_environment, m_body);
        m_body->addWidget(m_calendar);
    }
    m_calendar->setTasks(tasks, context);
    m_state = QStringLiteral("calendar");
    m_body->setCurrentWidget(m_calendar);
}

void TaskPage::showFilteredOut()
{
    showEmpty(QStringLiteral("Ничего не подходит под фильтры"),
              QStringLiteral("Сбросьте фильтры в панели «Отображение», чтобы увидеть задачи."), std::nullopt);
}

void TaskPage::showEmpty(const QString& title, const QString& message, std::optional<QuickAddPreset> addPreset)
{
    // A heading over nothing only repeats the page's title above the empty state.
    m_section->hide();
    // Identifies the empty page by its texts and by whether it offers adding, so a rebuild with
    // the same content keeps the existing widget. The plus sign sets apart two pages with equal
    // texts where only one has an add row.
    const QString key = title + message + (addPreset ? QStringLiteral("+") : QString());
    if (m_empty && m_empty->property("emptyKey").toString() == key) {
        m_state = QStringLiteral("empty");
        m_body->setCurrentWidget(m_empty);
        return;
    }
    if (m_empty)
        m_empty->deleteLater();
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(QStringLiteral("empty"));
    m_empty->setProperty("emptyKey", key);
    auto* layout = new QVBoxLayout(m_empty);
    layout->setContentsMargins(0, 0, 0, 0);
    EmptyState* state = nullptr;
    if (addPreset) {
        // Copied into the callback by value, since the click comes long after addPreset has gone
        // out of scope.
        QuickAddPreset preset = *addPreset;
        state = new EmptyState(title, message, QStringLiteral("Добавить задачу"),
                               [this, preset] { openQuickAddFrom(m_list, preset); }, m_empty);
    } else {
        state = new EmptyState(title, message, std::nullopt, {}, m_empty);
    }
    state->setObjectName(QStringLiteral("emptyState"));
    layout->addWidget(state, 1);
    if (addPreset) {
        auto* add = new InlineAddTaskRow(m_empty);
        QuickAddPreset preset = *addPreset;
        connect(add, &QAbstractButton::clicked, this, [this, preset] { openQuickAddFrom(m_list, preset); });
        layout->addWidget(add, 0, Qt::AlignLeft);
    }
    m_body->addWidget(m_empty);
    m_state = QStringLiteral("empty");
    m_body->setCurrentWidget(m_empty);
}

void TaskPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window with nothing focused yet hands focus to its first button, which then
    // wears a focus ring nobody asked for; the page takes that first focus instead.
    if (QWidget* top = window(); top && !top->focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void TaskPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyFrame();
}

void TaskPage::applyFrame()
{
    // The window's width decides, not the page's, so a sidebar taking up room does not change the
    // mode. At 699 px the button turns compact, at 700 it keeps its label.
    const int windowWidth = window() ? window()->width() : width();
    m_column->setGeometry(pageColumnGeometry(size(), windowWidth));
    if (m_display)
        m_display->setCompact(!m_displayLabelled && windowWidth < 700);
}

void openQuickAddFrom(TaskListView* list, const QuickAddPreset& preset)
{
    TaskViewEnvironment& environment = list->environment();
    if (environment.openQuickAdd) {
        environment.openQuickAdd(list, preset);
        return;
    }
    // No quick-add dialog in this window: show the list with an add row and type there.
    QList<TaskListRow> rows = list->listModel().rows();
    // An add row already at the end is reused, so asking again does not stack up a second one.
    if (rows.isEmpty() || rows.last().kind != TaskListRow::Kind::AddTask)
        rows << TaskListRow::addTask(preset.dueDate.value_or(QDate()));
    // Handed over before the row opens, so the preset is in place by the time a title can be
    // typed.
    list->setAddPreset(preset);
    list->setRows(rows);
    // The list may be hidden behind the empty state in the page's stack and has to be in front
    // before its row opens. A list with another kind of parent skips this.
    if (auto* stack = qobject_cast<QStackedWidget*>(list->parentWidget()))
        stack->setCurrentWidget(list);
    // The add row is the last one: 3 task rows and the add row make 4, so index 3 opens.
    list->openAddRow(int(list->listModel().rowCount()) - 1);
}

void TaskPage::rebuildWhileLoading(LiveQueryBase* ahead, std::function<bool()> loading, std::function<void()> rebuild)
{
    // The loading test runs at each signal, not when connecting. The connections stay for the
    // page's lifetime but do nothing once the list is in.
    const auto rebuildIfLoading = [loading = std::move(loading), rebuild = std::move(rebuild)] {
        if (loading())
            rebuild();
    };
    // Both connections take their own copy of the callback and have the page as context, so they
    // end when it is destroyed.
    connect(ahead, &LiveQueryBase::changed, this, rebuildIfLoading);
    connect(environment().scope->read(appSettingsProvider).get(), &LiveQueryBase::changed, this, rebuildIfLoading);
}

} // namespace korvane
