#include "features/projects/presentation/project_detail_screen.h"

#include "database/daos/task_order_key.h"
#include "features/auth/application/current_user.h"
#include "features/display/application/display_providers.h"
#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/display_pipeline.h"
#include "features/labels/application/label_providers.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/presentation/background_board_layout.h"
#include "features/projects/presentation/board_first_rows.h"
#include "features/projects/presentation/event_form.h"
#include "features/projects/presentation/project_calendar_actions.h"
#include "features/projects/presentation/project_dashboard_card.h"
#include "features/projects/presentation/project_header.h"
#include "features/projects/presentation/project_task_layout.h"
#include "features/projects/presentation/project_task_region.h"
#include "features/projects/presentation/section_drop.h"
#include "features/projects/presentation/sectioned_rows_follow.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/release_later.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/clear_layout.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/user_write.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace korvane {

namespace {

constexpr int kMaxWidth = 760;

// The list by sections of `input`, a stretch of its rows at a time; its tasks are
// grouped by section once, when the first stretch is asked for.
TaskListView::RowStretch sectionedRowStretches(const ProjectTaskLayoutInput& input)
{
    auto builder = std::make_shared<std::optional<SectionedRowsBuilder>>();
    return [input, builder](qsizetype from, qsizetype count) {
        if (!*builder) {
            builder->emplace(sectionedShape(input));
            for (const TaskEntry& task : input.tasks.value())
                (*builder)->add(task);
        }
        const qsizetype limit = count > std::numeric_limits<qsizetype>::max() - from ? std::numeric_limits<qsizetype>::max()
                                                                                    : from + count;
        return (*builder)->build(limit, from).rows;
    };
}

} // namespace

ProjectDetailScreen::ProjectDetailScreen(ProviderScope& scope, ShellActions actions, const QString& projectId,
                                         QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_actions(std::move(actions))
    , m_projectId(projectId)
    , m_sectionActions(scope, projectId, this)
    , m_outer(new QVBoxLayout(this))
    , m_layoutAnswer(new NextTurnCall([this] { layoutAnswerOnBoard(); }, this))
    , m_backgroundLayout(new BackgroundBoardLayout(
          [this](const ProjectTaskLayoutInput& input, std::optional<ProjectTaskLayout> layout) {
              onBoardLaidOut(input, std::move(layout));
          },
          this))
{
    setObjectName(QStringLiteral("projectDetailScreen"));
    // A long note and the progress card must not hold a phone's window open wider or
    // taller than it is; the task list gives way first.
    setMinimumSize(200, 200);
    m_outer->setContentsMargins(0, 24, 0, 0);
    if (projectId.isEmpty()) {
        auto* missing = new AppLabel(QStringLiteral("Проект не найден"), AppTextStyles::body(), this);
        missing->setObjectName(QStringLiteral("projectMissing"));
        missing->setAlignment(Qt::AlignCenter);
        m_outer->addWidget(missing);
        return;
    }
    m_projectValue = projectDetailProvider.watch(m_scope, projectId);
    // Read even when the project itself has answered already: its sections and its
    // tasks (read only when their lists are still on their way) are what the first
    // frame waits for otherwise.
    m_primed = primeProjectPage(m_scope, projectId);
    connect(m_projectValue.get(), &LiveValueBase::changed, this, &ProjectDetailScreen::onProjectChanged);
    onProjectChanged();
}

ProjectDetailScreen::~ProjectDetailScreen() = default;

void ProjectDetailScreen::watch(const std::shared_ptr<LiveValueBase>& source, void (ProjectDetailScreen::*slot)())
{
    m_sources.push_back(source);
    connect(source.get(), &LiveValueBase::changed, this, slot);
}

void ProjectDetailScreen::onProjectChanged()
{
    const AsyncValue<std::optional<ProjectEntry>> value = m_projectValue->value().isLoading() && m_primed && m_primed->project
        ? AsyncValue<std::optional<ProjectEntry>>::data(*m_primed->project)
        : m_projectValue->value();
    if (value.hasData() && value.value()) {
        const bool first = !m_project;
        m_project = value.value();
        if (first) {
            buildBody(*m_project); // lays out the header and the tasks once
            return;
        }
        updateHeader();
        refreshTasks();
        return;
    }
    m_project.reset();
    m_sources.clear();
    if (m_tasks)
        disconnect(m_tasks.get(), nullptr, this, nullptr);
    m_tasks.reset();
    m_region.reset();
    m_dashboard = nullptr;
    m_body = nullptr;
    m_header = nullptr;
    m_headerHolder = nullptr;
    clearLayout(m_outer);
    if (value.isLoading()) {
        m_outer->addWidget(new SkeletonList(5, this));
    } else if (value.hasError()) {
        m_outer->addWidget(new ErrorState(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), this));
    } else {
        auto* missing = new AppLabel(QStringLiteral("Проект не найден"), AppTextStyles::body(), this);
        missing->setObjectName(QStringLiteral("projectMissing"));
        missing->setAlignment(Qt::AlignCenter);
        m_outer->addWidget(missing);
    }
}

void ProjectDetailScreen::buildBody(const ProjectEntry& project)
{
    clearLayout(m_outer);
    m_compact = isCompact();
    m_body = new QWidget(this);
    m_body->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_headerHolder = new QVBoxLayout;
    column->addLayout(m_headerHolder);
    if (m_actions.projectInfoBlock)
        column->addWidget(m_actions.projectInfoBlock(project.id, m_compact, m_body));
    m_dashboard = new ProjectDashboardCard([this] {
        runUserWrite(this, [this] { m_scope.read(projectViewPrefsControllerProvider)->setDashboardHidden(m_projectId, true); });
    }, m_body);
    column->addWidget(m_dashboard);
    auto* taskRegion = new QVBoxLayout;
    taskRegion->setSpacing(8);
    column->addLayout(taskRegion, 1);
    m_region = std::make_unique<ProjectTaskRegion>(m_scope, taskRegion, m_body, regionHooks());
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    centring->addWidget(m_body, kMaxWidth);
    centring->addStretch(1);
    m_outer->addLayout(centring, 1);
    resizeEvent(nullptr);

    watch(m_scope.read(allProjectMembersProvider), &ProjectDetailScreen::updateHeader);
    // The empty state's wording and the rows' editing follow the user's rights too.
    watch(m_scope.read(allProjectMembersProvider), &ProjectDetailScreen::refreshTasks);
    watch(projectDashboardStatsProvider.watch(m_scope, project.id), &ProjectDetailScreen::refreshDashboard);
    watch(projectDashboardHiddenProvider.watch(m_scope, project.id), &ProjectDetailScreen::refreshDashboard);
    watch(hiddenSectionsProvider.watch(m_scope, project.id), &ProjectDetailScreen::refreshTasks);
    watch(collapsedSectionsProvider.watch(m_scope, project.id), &ProjectDetailScreen::refreshTasks);
    watch(sectionsForProjectProvider.watch(m_scope, project.id), &ProjectDetailScreen::refreshTasks);
    watch(displayOptionsProvider.watch(m_scope, QStringLiteral("project:") + project.id), &ProjectDetailScreen::refreshTasks);
    watch(m_scope.read(taskLabelNamesProvider), &ProjectDetailScreen::refreshTasks);
    m_showCompleted = projectShowCompletedProvider.watch(m_scope, project.id);
    watch(m_showCompleted, &ProjectDetailScreen::switchTaskSource);
    refreshDashboard();
    switchTaskSource(); // the first call builds the header and the task rows
}

bool ProjectDetailScreen::canEdit() const
{
    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    if (!m_project)
        return false;
    if (members.hasData())
        return canEditProject(*m_project, membersOf(members.value(), m_projectId), currentUserId());
    // Until the memberships answer, the project's own rows read when the page opened.
    return members.isLoading() && m_primed && canEditProject(*m_project, m_primed->members, currentUserId());
}

void ProjectDetailScreen::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const bool compact = isCompact();
    const QMargins margins(compact ? 16 : 24, compact ? 16 : 32, compact ? 16 : 24, 0);
    if (m_outer->contentsMargins() != margins)
        m_outer->setContentsMargins(margins);
    if (m_body && compact != m_compact) {
        // After this resize has been laid out: moving the header's rows inside it would
        // relayout mid-way.
        QTimer::singleShot(0, this, &ProjectDetailScreen::updateHeader);
    }
}

ProjectHeaderState ProjectDetailScreen::headerState() const
{
    ProjectHeaderState state;
    state.project = *m_project;
    state.canEdit = canEdit();
    state.showCompleted = m_showCompleted && m_showCompleted->value().hasData() && m_showCompleted->value().value();
    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    state.creator = projectCreatorName(*m_project, members.hasData() ? membersOf(members.value(), m_projectId)
                                                                     : QList<ProjectMemberRow>(),
                                       currentUserId());
    return state;
}

void ProjectDetailScreen::updateHeader()
{
    if (!m_headerHolder || !m_project)
        return;
    m_compact = isCompact();
    if (m_header) {
        // In place: a focused button, the open project menu or a dialog it opened
        // stays with the header across a rename or a change of members.
        m_header->setState(headerState());
        m_header->setCompact(m_compact);
        return;
    }
    ProjectHeaderHooks hooks;
    hooks.showCompleted = m_showCompleted;
    hooks.setShowCompleted = [this](bool shown) { storeShowCompleted(shown); };
    hooks.openMembers = [this] {
        if (m_project && m_actions.openProjectMembers)
            m_actions.openProjectMembers(m_projectId);
    };
    hooks.add = [this] {
        if (!m_project)
            return;
        if (!m_project->isEvent)
            m_sectionActions.add();
        else
            showEventFormDialog(this, m_scope, m_projectId, m_project->name);
    };
    m_header = new ProjectHeader(m_scope, m_actions, headerState(), std::move(hooks), m_body);
    m_header->setCompact(m_compact);
    m_headerHolder->addWidget(m_header);
    // A widget added to a shown layout appears only on a later event; until then the
    // page would paint without its title and the note would jump into its place.
    m_header->show();
    m_outer->activate();
}

void ProjectDetailScreen::storeShowCompleted(bool shown)
{
    runUserWrite(this, [&] { m_scope.read(projectViewPrefsControllerProvider)->setShowCompleted(m_projectId, shown); });
}

void ProjectDetailScreen::refreshDashboard()
{
    if (!m_dashboard)
        return;
    const auto& hidden = projectDashboardHiddenProvider.watch(m_scope, m_projectId)->value();
    if (hidden.hasData() && hidden.value()) {
        m_dashboard->hide();
        return;
    }
    const auto& stats = projectDashboardStatsProvider.watch(m_scope, m_projectId)->value();
    if (stats.hasError()) {
        m_dashboard->hide();
        return;
    }
    m_dashboard->setStats(stats.hasData() ? std::optional<ProjectDashboardStats>(stats.value()) : std::nullopt);
    m_dashboard->show();
}

void ProjectDetailScreen::switchTaskSource()
{
    const bool completed = m_showCompleted->value().hasData() && m_showCompleted->value().value();
    if (m_tasks && completed == m_watchingCompleted)
        return;
    m_watchingCompleted = completed;
    if (!m_tasks) {
        // One list for the card and the tasks; completed ones are left out here when
        // they are not shown.
        m_tasks = projectTasksProvider.watch(m_scope, m_projectId);
        connect(m_tasks.get(), &LiveValueBase::changed, this, &ProjectDetailScreen::onTasksChanged);
    }
    updateHeader();
    refreshTasks();
}

std::optional<TaskEntry> ProjectDetailScreen::taskById(const QString& id) const
{
    // Asked only when a task is dragged over the list: a scan is fine then.
    if (m_tasks && m_tasks->value().hasData()) {
        for (const TaskEntry& task : m_tasks->value().value()) {
            if (task.id == id)
                return task;
        }
    }
    return std::nullopt;
}

void ProjectDetailScreen::refreshTasks()
{
    refreshTasksWith(std::nullopt);
}

ProjectTaskLayoutInput ProjectDetailScreen::tasksLayoutInput() const
{
    const auto& sectionsValue = sectionsForProjectProvider.watch(m_scope, m_projectId)->value();
    const QList<SectionEntry> sections = sectionsValue.hasData() ? sectionsValue.value()
        : m_primed && m_primed->sections                       ? *m_primed->sections
                                                               : QList<SectionEntry>();
    const auto& optionsValue = displayOptionsProvider.watch(m_scope, QStringLiteral("project:") + m_projectId)->value();
    const bool editor = canEdit();
    const auto& labelNamesValue = m_scope.read(taskLabelNamesProvider)->value();
    const TaskLabelNames labelNames = labelNamesValue.hasData() ? labelNamesValue.value() : TaskLabelNames();
    const auto& hidden = hiddenSectionsProvider.watch(m_scope, m_projectId)->value();
    const auto& collapsed = collapsedSectionsProvider.watch(m_scope, m_projectId)->value();
    ProjectTaskLayoutInput input;
    input.tasks = m_tasks->value();
    input.isEvent = m_project->isEvent;
    input.projectName = m_project->name;
    input.sections = sections;
    input.options = optionsValue.hasData() ? optionsValue.value()
        : m_primed && m_primed->options ? *m_primed->options
                                        : DisplayOptions();
    input.labelNames = labelNames;
    input.hiddenSectionIds = hidden.hasData() ? hidden.value() : m_primed ? m_primed->hidden : QStringList();
    input.collapsedSectionIds = collapsed.hasData() ? collapsed.value() : m_primed ? m_primed->collapsed : QStringList();
    input.canEdit = editor;
    input.showCompleted = m_watchingCompleted;
    return input;
}

void ProjectDetailScreen::refreshTasksWith(std::optional<ProjectTaskLayout> laidOut)
{
    if (!m_region || !m_tasks || !m_project)
        return;
    ProjectTaskLayoutInput input = tasksLayoutInput();
    m_sections = input.sections;
    const bool editor = input.canEdit;
    const bool live = !input.tasks.isLoading() && input.tasks.hasData();
    const bool primed = input.tasks.isLoading() && m_primed;
    // The page's other values answer while its list is on its way, mostly with what was
    // read when it opened: the rows made from that stand, with no second pass over the
    // project's tasks.
    const bool sameShape = m_shownPrimed && m_shownHiddenOpen == m_hiddenOpen && sameLayoutShape(input, m_shownShape);
    if (primed && sameShape)
        return;
    // The live list answering with the very tasks the board or the list was laid out
    // from leaves them as they stand, followed from now on.
    if (live && sameShape && m_primed && m_primed->tasks && *m_primed->tasks == input.tasks.value()) {
        m_shownPrimed = false;
        const bool followed = m_shownView == ProjectTaskView::Sectioned || m_shownView == ProjectTaskView::Board;
        m_followedView = followed ? std::optional<ProjectTaskView>(m_shownView) : std::nullopt;
        releasePrimedOnceLive();
        return;
    }
    // The board shown from its columns' first rows is laid out from the live list on a
    // pool thread, whichever value answers after the list; the first rows stay meanwhile.
    if (live && !laidOut && m_shownPrimed && m_shownView == ProjectTaskView::Board && laysOutAsBoard(input)) {
        m_layoutAnswer->request();
        return;
    }
    // The list by sections shows its first screenful at once and the rest of its rows
    // behind it; a change meanwhile lays it out again, the rest from the new tasks.
    TaskListView::RowStretch rest;
    ProjectTaskLayout layout;
    if (input.tasks.isLoading() && m_primed) {
        layout = primedLayout(input);
    } else if (laidOut) {
        layout = std::move(*laidOut);
    } else {
        layout = layoutProjectTasks(input, TaskListView::kFirstScreenfulRows);
        if (layout.view == ProjectTaskView::Sectioned && layout.sectioned.rows.size() >= TaskListView::kFirstScreenfulRows)
            rest = sectionedRowStretches(input);
    }
    if (layout.keyboardIds)
        m_keyboardIds = *layout.keyboardIds;
    // Those of the first rows only, or none for a board: the whole order is laid out
    // when asked.
    m_keyboardIdsStale = bool(rest) || layout.view == ProjectTaskView::Board;
    m_followedView = live && (layout.view == ProjectTaskView::Sectioned || layout.view == ProjectTaskView::Board)
        ? std::optional<ProjectTaskView>(layout.view)
        : std::nullopt;
    m_shownShape = input;
    m_shownShape.tasks = {};
    m_shownPrimed = primed;
    m_shownView = layout.view;
    m_shownHiddenOpen = m_hiddenOpen;

    m_region->setAddPreset(addPreset());
    m_region->setView(layout.view, editor);
    releasePrimedOnceLive();
    TaskRowContext context;
    context.labelNames = input.labelNames;
    // The page names the project: its rows, columns and calendar days do not repeat it.
    context.showsProject = false;
    m_region->show(layout, context, m_hiddenOpen, rest);
    // Room at once for every row the rest can add (each task, and a header and an add
    // row per group), so that no stretch copies the rows shown into a longer list.
    if (rest && m_region->list() && input.tasks.hasData())
        m_region->list()->reserveRows(input.tasks.value().size() + 2 * (m_sections.size() + 1));
    if (m_region->calendar())
        setProjectCalendarActions(m_region->calendar(), m_scope, this, *m_project, editor);
}

void ProjectDetailScreen::releasePrimedOnceLive()
{
    if (m_primed && m_tasks->value().hasData() && sectionsForProjectProvider.watch(m_scope, m_projectId)->value().hasData()
        && !m_projectValue->value().isLoading() && hiddenSectionsProvider.watch(m_scope, m_projectId)->value().hasData()
        && collapsedSectionsProvider.watch(m_scope, m_projectId)->value().hasData()
        && displayOptionsProvider.watch(m_scope, QStringLiteral("project:") + m_projectId)->value().hasData()
        && m_scope.read(allProjectMembersProvider)->value().hasData()) {
        // The tasks read on opening are freed on a later turn: at 30,000 tasks the
        // frees alone would hold the turn in which the live list answers.
        if (m_primed->tasks)
            releaseLater(this, std::move(*m_primed->tasks));
        m_primed.reset();
    }
}

ProjectTaskLayout ProjectDetailScreen::primedLayout(ProjectTaskLayoutInput& input)
{
    // The list by sections needs only its first screenful, made from the tasks where
    // the rows in memory hold them; the live list lays out all of it when it answers.
    if (!m_primed->tasks && showsSectionedRows(input)) {
        SectionedRowsBuilder rows(sectionedShape(input));
        if (primeProjectTaskRows(m_scope, m_projectId, [&rows](const MirroredTask& task) { rows.add(task); }))
            return layoutSectionedRows(rows, TaskListView::kFirstScreenfulRows);
    }
    // So does each column of a board: its first cards, with its whole count.
    if (!m_primed->tasks && BoardFirstRows::canPick(input)) {
        BoardFirstRows board(input, BoardLayout::kFirstCards);
        if (primeProjectTaskRows(m_scope, m_projectId, [&board](const MirroredTask& task) { board.add(task); })) {
            if (std::optional<ProjectTaskLayout> layout = board.layout())
                return std::move(*layout);
        }
    }
    if (!m_primed->tasks)
        m_primed->tasks = primeProjectTasks(m_scope, m_projectId);
    if (m_primed->tasks)
        input.tasks = AsyncValue<QList<TaskEntry>>::data(*m_primed->tasks);
    return layoutProjectTasks(input);
}

void ProjectDetailScreen::onTasksChanged()
{
    if (!followTasks())
        refreshTasks();
}

void ProjectDetailScreen::layoutAnswerOnBoard()
{
    // The live list's first answer comes in a turn its own build has mostly spent: the
    // layout begins on the next. Another value may have laid the list out meanwhile.
    if (!m_shownPrimed || !m_region || !m_tasks || !m_project)
        return;
    ProjectTaskLayoutInput input = tasksLayoutInput();
    if (!laysOutAsBoard(input)) {
        refreshTasks();
        return;
    }
    m_backgroundLayout->start(std::move(input));
}

void ProjectDetailScreen::onBoardLaidOut(const ProjectTaskLayoutInput& input, std::optional<ProjectTaskLayout> layout)
{
    // Another value may have laid the live list out meanwhile.
    if (!m_shownPrimed)
        return;
    const ProjectTaskLayoutInput current = tasksLayoutInput();
    // A layout that failed there is made here, not asked for again.
    if (!layout) {
        refreshTasksWith(layoutProjectTasks(current, TaskListView::kFirstScreenfulRows));
        return;
    }
    const bool stillCurrent = current.tasks.hasData() && !current.tasks.isLoading()
        && current.tasks.value().isSharedWith(input.tasks.value()) && sameLayoutShape(current, input);
    if (stillCurrent) {
        refreshTasksWith(std::move(layout));
        return;
    }
    // Begun here, not a turn later: in between, the board would stand with its first
    // cards from before the change and no layout under way to replace them.
    m_layoutAnswer->runNow();
}

bool ProjectDetailScreen::followTasks()
{
    const auto* source = dynamic_cast<const TaskListChangeSource*>(m_tasks.get());
    if (!source || !m_followedView || !m_region || m_primed)
        return false;
    const TaskListChange& change = source->lastChange();
    if (change.everything)
        return false;
    if (*m_followedView == ProjectTaskView::Board)
        return followBoard(change);
    TaskListView* list = m_region->list();
    // While the rest of the rows is still to come, a task missing from the rows shown
    // may stand among them: the rows are laid out again, the rest from the new tasks.
    if (!list || list->isFilling())
        return false;
    SectionedRowsInput shape{{}, m_shownShape.sections, m_shownShape.hiddenSectionIds, m_shownShape.collapsedSectionIds,
                             m_shownShape.canEdit, m_shownShape.showCompleted};
    if (!followSectionedRows(*list, change, shape))
        return false;
    m_keyboardIds = list->listModel().taskIds();
    return true;
}

bool ProjectDetailScreen::followBoard(const TaskListChange& change)
{
    BoardLayout* board = m_region->board();
    const DisplayOptions& options = m_shownShape.options;
    // Ties keep the list's order; sorts by more than one field are laid out afresh.
    std::function<qint64(const TaskEntry&)> sortKey;
    if (options.sortBy == DisplaySortBy::Manual)
        sortKey = [](const TaskEntry& task) { return task.sortOrder; };
    else if (options.sortBy == DisplaySortBy::Priority)
        sortKey = [](const TaskEntry& task) { return task.priority; };
    if (!board || !sortKey)
        return false;
    const TaskLabelNames& labels = m_shownShape.labelNames;
    const QString projectName = m_shownShape.projectName;
    const bool showCompleted = m_shownShape.showCompleted;
    const auto columnOf = [&](const TaskEntry& task, std::optional<QString>& column) {
        column.reset();
        if ((task.isCompleted && !showCompleted) || applyDisplayFilters({task}, options, labels).isEmpty())
            return true;
        int columns = 0;
        const auto naming = [projectName](const std::optional<QString>&) { return projectName; };
        for (const GroupedTasks& group : applyBoardColumns({task}, options, labels, naming)) {
            if (!group.tasks.isEmpty()) {
                column = group.title;
                ++columns;
            }
        }
        return columns == 1;
    };
    const auto before = [&sortKey](const TaskEntry& a, const TaskEntry& b) {
        const qint64 first = sortKey(a);
        const qint64 second = sortKey(b);
        return first != second ? first < second : TaskOrderKey::of(a) < TaskOrderKey::of(b);
    };
    if (!board->followTaskChange(change, columnOf, before))
        return false;
    m_keyboardIdsStale = true;
    return true;
}

QStringList ProjectDetailScreen::keyboardTaskIds() const
{
    const bool live = m_tasks && m_tasks->value().hasData();
    if (!m_keyboardIdsStale || !(live || (m_shownPrimed && m_primed)))
        return m_keyboardIds;
    // A board shown from its columns' first rows has its tasks read only when asked.
    std::optional<QList<TaskEntry>> primed;
    if (!live) {
        primed = m_primed->tasks ? m_primed->tasks : primeProjectTasks(m_scope, m_projectId);
        if (!primed)
            return m_keyboardIds;
    }
    ProjectTaskLayoutInput input = m_shownShape;
    input.tasks = live ? m_tasks->value() : AsyncValue<QList<TaskEntry>>::data(*primed);
    if (const auto ids = projectKeyboardOrder(input))
        m_keyboardIds = *ids;
    m_keyboardIdsStale = false;
    return m_keyboardIds;
}

ProjectTaskRegionHooks ProjectDetailScreen::regionHooks()
{
    ProjectTaskRegionHooks hooks;
    hooks.sections.toggleCollapsed = [this](const TaskListRow& header) {
        m_sectionActions.setCollapsed(header.section()->sectionId, !header.section()->collapsed);
    };
    hooks.sections.openMenu = [this](const TaskListRow& header, const QPoint& at) {
        if (header.section()->sectionId)
            openSectionMenu(*header.section()->sectionId, at);
    };
    hooks.sections.reorder = [this](const QStringList& visibleOrder) {
        m_sectionActions.reorder(visibleOrder, m_sections);
    };
    hooks.sections.acceptsTask = [this](const QString& taskId, const TaskListRow& header) {
        return acceptsSectionDrop(taskById(taskId), header, m_projectId, canEdit());
    };
    hooks.sections.dropTask = [this](const QString& taskId, const TaskListRow& header) {
        moveTaskToSection(this, m_scope, taskById(taskId), header.section()->sectionId, header.title);
    };
    hooks.toggleHiddenSections = [this] {
        m_hiddenOpen = !m_hiddenOpen;
        refreshTasks();
    };
    hooks.showSection = [this](const QString& sectionId) { hideSection(sectionId, false); };
    hooks.addTask = [this] {
        // Quick add starts in this project, so the task lands here and not in the inbox.
        const auto environment = taskViewEnvironment(m_scope);
        if (environment->openQuickAdd)
            environment->openQuickAdd(this, addPreset());
    };
    return hooks;
}

void ProjectDetailScreen::openSectionMenu(const QString& sectionId, const QPoint& at)
{
    std::optional<SectionEntry> section;
    for (const SectionEntry& candidate : std::as_const(m_sections)) {
        if (candidate.id == sectionId)
            section = candidate;
    }
    if (section)
        m_sectionActions.openMenu(*section, canEdit(), at);
}

QuickAddPreset ProjectDetailScreen::addPreset() const
{
    QuickAddPreset preset;
    preset.projectId = m_projectId;
    if (m_project)
        preset.projectName = m_project->name;
    return preset;
}

TaskListView* ProjectDetailScreen::taskList() const
{
    return m_region ? m_region->list() : nullptr;
}

void ProjectDetailScreen::renameSection(const SectionEntry& section)
{
    m_sectionActions.rename(section);
}

void ProjectDetailScreen::deleteSection(const SectionEntry& section)
{
    m_sectionActions.remove(section);
}

void ProjectDetailScreen::hideSection(const QString& sectionId, bool hidden)
{
    m_sectionActions.setHidden(sectionId, hidden);
}

QWidget* createProjectDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    return new ProjectDetailScreen(scope, *scope.read(shellActionsProvider), match.param(QStringLiteral("id")));
}

} // namespace korvane
