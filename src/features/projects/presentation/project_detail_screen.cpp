#include "features/projects/presentation/project_detail_screen.h"

#include "features/members/domain/member_display_name.h"
#include "features/display/presentation/display_button.h"

#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/projects/domain/project_view_prefs_codec.h"
#include "features/settings/application/settings_repository.h"
#include "features/members/domain/member_display_name.h"
#include "database/database_providers.h"
#include "features/display/application/display_providers.h"
#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/display_pipeline.h"
#include "features/labels/application/label_providers.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/projects/application/project_providers.h"
#include "features/projects/application/project_view_prefs.h"
#include "features/projects/presentation/event_form.h"
#include "shared/widgets/name_prompt_dialog.h"
#include "features/projects/presentation/project_dashboard_card.h"
#include "features/projects/presentation/project_sectioned_rows.h"
#include "features/tasks/presentation/project_task_list.h"
#include "features/navigation/presentation/project_menu_button.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/widgets/app_icon.h"
#include "features/tasks/application/section_controller.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_view.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/clear_layout.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMaxWidth = 760;

enum RegionKind { Loading, Failed, Empty, Sectioned, Display, NoMatch, Calendar, Board };

QLabel* iconLabel(AppIcon kind, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(appQIcon(kind, color, size).pixmap(size, size));
    return label;
}

class ClickLine : public QWidget
{
public:
    ClickLine(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

QString creatorName(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                    const std::optional<QString>& userId)
{
    if (!project.userId)
        return {};
    std::optional<QString> name;
    for (const ProjectMemberRow& row : members) {
        const QString shown = memberDisplayName(row.profile, row.member.userId, userId);
        if (row.member.userId == *project.userId) {
            name = shown;
            break;
        }
        if (!name && row.member.role == QStringLiteral("owner"))
            name = shown;
    }
    if (!name && userId == project.userId)
        name = QStringLiteral("Вы");
    return name.value_or(QString());
}

} // namespace

ProjectDetailScreen::ProjectDetailScreen(ProviderScope& scope, ShellActions actions, const QString& projectId,
                                         QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_actions(std::move(actions))
    , m_projectId(projectId)
    , m_outer(new QVBoxLayout(this))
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
    primeFromStorage();
    connect(m_projectValue.get(), &LiveValueBase::changed, this, &ProjectDetailScreen::onProjectChanged);
    onProjectChanged();
}

ProjectDetailScreen::~ProjectDetailScreen() = default;

void ProjectDetailScreen::watch(const std::shared_ptr<LiveValueBase>& source, void (ProjectDetailScreen::*slot)())
{
    m_sources.push_back(source);
    connect(source.get(), &LiveValueBase::changed, this, slot);
}

void ProjectDetailScreen::primeFromStorage()
{
    if (!m_projectValue->value().isLoading())
        return;
    try {
        KorvaneDatabase& db = *m_scope.read(databaseProvider);
        Primed primed;
        primed.project = db.projectDao().findById(m_projectId);
        primed.sections = db.sectionDao().sectionsOf(m_projectId);
        SettingsRepository settings(db);
        primed.hidden = parseIdSet(settings.readValue(hiddenSectionsKey(m_projectId)));
        primed.collapsed = parseIdSet(settings.readValue(collapsedSectionsKey(m_projectId)));
        m_primed = std::move(primed);
    } catch (const std::exception& error) {
        qWarning() << "reading the project for its first frame failed:" << error.what();
    }
}

void ProjectDetailScreen::onProjectChanged()
{
    const AsyncValue<std::optional<ProjectEntry>> value = m_projectValue->value().isLoading() && m_primed && m_primed->project
        ? AsyncValue<std::optional<ProjectEntry>>::data(*m_primed->project)
        : m_projectValue->value();
    if (value.hasData() && value.value()) {
        const bool first = !m_project;
        m_project = value.value();
        if (first)
            buildBody(*m_project);
        else
            rebuildHeader();
        refreshTasks();
        return;
    }
    m_project.reset();
    m_sources.clear();
    if (m_tasks)
        disconnect(m_tasks.get(), nullptr, this, nullptr);
    m_tasks.reset();
    m_list = nullptr;
    m_dashboard = nullptr;
    m_body = nullptr;
    m_header = nullptr;
    m_headerHolder = nullptr;
    m_taskRegion = nullptr;
    m_hiddenFooter = nullptr;
    m_calendar = nullptr;
    m_board = nullptr;
    m_regionKind = -1;
    clearLayout(m_outer);
    if (value.isLoading()) {
        m_outer->addWidget(new SkeletonList(5, this));
    } else if (value.hasError()) {
        m_outer->addWidget(new ErrorView(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), this));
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
        try {
            m_scope.read(projectViewPrefsControllerProvider)->setDashboardHidden(m_projectId, true);
        } catch (const std::exception& error) {
            qWarning() << "hiding the dashboard failed:" << error.what();
        }
    }, m_body);
    column->addWidget(m_dashboard);
    m_taskRegion = new QVBoxLayout;
    m_taskRegion->setSpacing(8);
    column->addLayout(m_taskRegion, 1);
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    centring->addWidget(m_body, kMaxWidth);
    centring->addStretch(1);
    m_outer->addLayout(centring, 1);
    resizeEvent(nullptr);

    watch(m_scope.read(allProjectMembersProvider), &ProjectDetailScreen::rebuildHeader);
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
    rebuildHeader();
    refreshDashboard();
    switchTaskSource();
}

bool ProjectDetailScreen::canEdit() const
{
    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    return m_project && members.hasData()
        && canEditProject(*m_project, membersOf(members.value(), m_projectId), currentUserId());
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
        // After this resize has been laid out: rebuilding inside it would relayout mid-way.
        QTimer::singleShot(0, this, &ProjectDetailScreen::rebuildHeader);
    }
}

void ProjectDetailScreen::rebuildHeader()
{
    if (!m_headerHolder || !m_project)
        return;
    clearLayout(m_headerHolder);
    m_compact = isCompact();
    const ProjectEntry& project = *m_project;
    const bool editor = canEdit();
    m_header = new QWidget(m_body);
    m_header->setObjectName(QStringLiteral("projectHeader"));
    auto* column = new QVBoxLayout(m_header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new AppLabel(project.name, AppTextStyles::pageTitle(), m_header);
    title->setObjectName(QStringLiteral("projectTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (m_compact) {
        // A phone-wide row cannot give a wrapped title its second line: it stands alone.
        column->addWidget(title);
        titleRow->addStretch(1);
    } else {
        titleRow->addWidget(title, 1);
    }
    if (project.isEvent) {
        auto* pill = new AppLabel(QStringLiteral("Мероприятия"), AppTextStyles::caption(), m_header);
        pill->setObjectName(QStringLiteral("eventPill"));
        pill->setTone(AppColorToken::Accent);
        pill->setToolTip(QStringLiteral("Шаблон мероприятий"));
        titleRow->addWidget(pill);
    }
    const bool showCompleted = m_showCompleted && m_showCompleted->value().hasData() && m_showCompleted->value().value();
    auto* completedToggle = new AppButton(showCompleted ? QStringLiteral("Скрыть выполненные") : QStringLiteral("Выполненные"),
                                          AppButtonVariant::Ghost, m_header);
    completedToggle->setObjectName(QStringLiteral("showCompletedToggle"));
    completedToggle->setCompact(true);
    // Buttons may shrink (their labels elide) so the header never holds the window wide.
    completedToggle->setMinimumWidth(44);
    connect(completedToggle, &AppButton::clicked, this, [this, showCompleted] {
        try {
            m_scope.read(projectViewPrefsControllerProvider)->setShowCompleted(m_projectId, !showCompleted);
        } catch (const std::exception& error) {
            qWarning() << "storing show-completed failed:" << error.what();
        }
    });
    titleRow->addWidget(completedToggle);
    // The display panel; its completed switch is the project's own view preference.
    DisplayPanelInputs display{QStringLiteral("project:") + m_projectId, true, m_showCompleted, [this](bool shown) {
                                   try {
                                       m_scope.read(projectViewPrefsControllerProvider)->setShowCompleted(m_projectId, shown);
                                   } catch (const std::exception& error) {
                                       qWarning() << "storing show-completed failed:" << error.what();
                                   }
                               }};
    titleRow->addWidget(new DisplayButton(m_scope, std::move(display), true, m_header));
    // Everyone sees who shares the project; managing it is decided inside.
    auto* share = new AppButton(QStringLiteral("Общий доступ"), AppButtonVariant::Secondary, m_header);
    share->setObjectName(QStringLiteral("shareButton"));
    share->setAppIcon(AppIcon::PersonAdd);
    share->setCompact(true);
    share->setMinimumWidth(44);
    connect(share, &AppButton::clicked, this, [this] {
        if (m_project && m_actions.openProjectMembers)
            m_actions.openProjectMembers(m_projectId);
    });
    if (!m_compact)
        titleRow->addWidget(share);
    AppButton* add = nullptr;
    if (editor) {
        add = new AppButton(project.isEvent ? QStringLiteral("Мероприятие") : QStringLiteral("Добавить раздел"),
                            project.isEvent ? AppButtonVariant::Primary : AppButtonVariant::Secondary, m_header);
        add->setObjectName(QStringLiteral("addSectionButton"));
        add->setAppIcon(AppIcon::Plus);
        add->setCompact(true);
        add->setMinimumWidth(44);
        connect(add, &AppButton::clicked, this, [this, event = project.isEvent] {
            if (!event)
                addSection();
            else if (m_project)
                showEventFormDialog(this, m_scope, m_projectId, m_project->name);
        });
        if (!m_compact)
            titleRow->addWidget(add);
    }
    titleRow->addWidget(new ProjectMenuButton(project, 22, m_actions, m_header),
                        0, Qt::AlignTop);
    column->addLayout(titleRow);

    const auto& members = m_scope.read(allProjectMembersProvider)->value();
    const QString creator = creatorName(project, members.hasData() ? membersOf(members.value(), project.id)
                                                                   : QList<ProjectMemberRow>(),
                                        currentUserId());
    if (!creator.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(iconLabel(AppIcon::Person, AppColors::textMuted(), 14, m_header));
        auto* label = new AppLabel(QStringLiteral("Создатель: ") + creator, AppTextStyles::caption(), m_header);
        label->setObjectName(QStringLiteral("creatorLine"));
        label->setTone(AppColorToken::TextMuted);
        line->addWidget(label, 1);
        // On a phone the title stands alone on its row: who created the project reads
        // right under it, above the buttons.
        if (m_compact)
            column->insertLayout(1, line);
        else
            column->addLayout(line);
    }
    if (!editor) {
        auto* chip = new AppLabel(QStringLiteral("Только просмотр"), AppTextStyles::caption(), m_header);
        chip->setObjectName(QStringLiteral("readOnlyChip"));
        chip->setTone(AppColorToken::TextSecondary);
        column->addWidget(chip);
    }
    if (m_compact) {
        // The share button and the add control share the row equally.
        auto* actionsRow = new QHBoxLayout;
        actionsRow->setSpacing(8);
        actionsRow->addWidget(share, 1);
        if (add)
            actionsRow->addWidget(add, 1);
        column->addLayout(actionsRow);
    }
    m_headerHolder->addWidget(m_header);
    // A widget added to a shown layout appears only on a later event; until then the
    // page would paint without its title and the note would jump into its place.
    m_header->show();
    m_outer->activate();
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
        connect(m_tasks.get(), &LiveValueBase::changed, this, &ProjectDetailScreen::refreshTasks);
    }
    rebuildHeader();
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
    if (!m_taskRegion || !m_tasks || !m_project)
        return;
    AsyncValue<QList<TaskEntry>> tasks = m_tasks->value();
    if (tasks.isLoading() && m_primed) {
        if (!m_primed->tasks) {
            try {
                TaskDao& dao = m_scope.read(databaseProvider)->taskDao();
                m_primed->tasks = dao.projectTasksFromMirror(m_projectId, true);
                if (!m_primed->tasks)
                    m_primed->tasks = dao.projectTasks(m_projectId, true);
            } catch (const std::exception& error) {
                qWarning() << "reading the project's tasks failed:" << error.what();
            }
        }
        if (m_primed->tasks)
            tasks = AsyncValue<QList<TaskEntry>>::data(*m_primed->tasks);
    }
    const auto& sectionsValue = sectionsForProjectProvider.watch(m_scope, m_projectId)->value();
    m_sections = sectionsValue.hasData() ? sectionsValue.value()
        : m_primed && m_primed->sections ? *m_primed->sections
                                         : QList<SectionEntry>();
    const auto& optionsValue = displayOptionsProvider.watch(m_scope, QStringLiteral("project:") + m_projectId)->value();
    const DisplayOptions options = optionsValue.hasData() ? optionsValue.value() : DisplayOptions();
    const bool editor = canEdit();

    int kind = Loading;
    SectionedRows sectioned;
    QList<ProjectListRow> displayRows;
    QList<TaskEntry> layoutTasks;
    QList<GroupedTasks> boardColumns;
    const auto& labelNamesValue = m_scope.read(taskLabelNamesProvider)->value();
    const TaskLabelNames labelNames = labelNamesValue.hasData() ? labelNamesValue.value() : TaskLabelNames();
    const QString projectName = m_project->name;
    const auto naming = [projectName](const std::optional<QString>&) { return projectName; };
    if (tasks.hasError()) {
        kind = Failed;
    } else if (tasks.hasData() && m_project->isEvent) {
        // Events always show as the month calendar, as they come.
        for (const TaskEntry& task : tasks.value()) {
            if (m_watchingCompleted || !task.isCompleted)
                layoutTasks.append(task);
        }
        kind = Calendar;
    } else if (tasks.hasData() && options.layout != DisplayLayout::List && !options.isPlainManualList()) {
        QList<TaskEntry> candidates;
        for (const TaskEntry& task : tasks.value()) {
            if (m_watchingCompleted || !task.isCompleted)
                candidates.append(task);
        }
        layoutTasks = applyDisplaySort(applyDisplayFilters(candidates, options, labelNames), options);
        if (layoutTasks.isEmpty()) {
            kind = NoMatch;
        } else if (options.layout == DisplayLayout::Calendar) {
            kind = Calendar;
        } else {
            boardColumns = applyBoardColumns(layoutTasks, options, labelNames, naming);
            kind = Board;
        }
        m_keyboardIds.clear();
        for (const TaskEntry& task : layoutTasks)
            m_keyboardIds.append(task.id);
    } else if (tasks.hasData()) {
        if (!m_project->isEvent && options.isPlainManualList()) {
            const auto& hidden = hiddenSectionsProvider.watch(m_scope, m_projectId)->value();
            const auto& collapsed = collapsedSectionsProvider.watch(m_scope, m_projectId)->value();
            const QStringList primedHidden = m_primed ? m_primed->hidden : QStringList();
            const QStringList primedCollapsed = m_primed ? m_primed->collapsed : QStringList();
            sectioned = buildSectionedRows({tasks.value(), m_sections, hidden.hasData() ? hidden.value() : primedHidden,
                                            collapsed.hasData() ? collapsed.value() : primedCollapsed, editor,
                                            m_watchingCompleted});
            kind = sectioned.empty ? Empty : Sectioned;
            m_keyboardIds = sectioned.keyboardIds;
        } else {
            const TaskLabelNames& labels = labelNames;
            const DisplayOptions& shown = options;
            QList<TaskEntry> candidates;
            for (const TaskEntry& task : tasks.value()) {
                if (m_watchingCompleted || !task.isCompleted)
                    candidates.append(task);
            }
            const QList<TaskEntry> filtered = applyDisplaySort(applyDisplayFilters(candidates, shown, labels), shown);
            const QString name = m_project->name;
            m_keyboardIds.clear();
            // Grouped by label, a task of two labels stands in both groups; its later
            // rows get keys of their own.
            QHash<QString, int> placed;
            for (const GroupedTasks& group : applyDisplayGroup(filtered, shown, labels, [name](const auto&) { return name; })) {
                if (!group.title.isEmpty()) {
                    ProjectListRow header = ProjectListRow::header(group.title, std::nullopt, group.title);
                    header.interactive = false;
                    header.count = int(group.tasks.size());
                    displayRows.append(header);
                }
                for (const TaskEntry& task : group.tasks) {
                    ProjectListRow row = ProjectListRow::taskRow(task, task.sectionId);
                    if (const int earlier = placed[task.id]++; earlier > 0)
                        row.key += QLatin1Char('#') + QString::number(earlier);
                    else
                        m_keyboardIds.append(task.id);
                    displayRows.append(std::move(row));
                }
            }
            kind = filtered.isEmpty() ? NoMatch : Display;
        }
    }

    if (kind != m_regionKind) {
        m_regionKind = kind;
        clearLayout(m_taskRegion);
        m_list = nullptr;
        m_hiddenFooter = nullptr;
        m_calendar = nullptr;
        m_board = nullptr;
        if (kind == Calendar) {
            m_calendar = new CalendarLayout(taskViewEnvironment(m_scope), m_body);
            m_calendar->setObjectName(QStringLiteral("projectCalendar"));
            m_taskRegion->addWidget(m_calendar, 1);
        } else if (kind == Board) {
            m_board = new BoardLayout(taskViewEnvironment(m_scope), m_body);
            m_board->setObjectName(QStringLiteral("projectBoard"));
            m_taskRegion->addWidget(m_board, 1);
        } else if (kind == Loading) {
            m_taskRegion->addWidget(new SkeletonList(5, m_body));
            m_taskRegion->addStretch(1);
        } else if (kind == Failed) {
            m_taskRegion->addWidget(new ErrorView(QStringLiteral("Не удалось загрузить данные. Попробуйте позже."), m_body));
            m_taskRegion->addStretch(1);
        } else if (kind == Empty || kind == NoMatch) {
            const bool noMatch = kind == NoMatch;
            auto* empty = new EmptyState(
                noMatch ? QStringLiteral("Ничего не подходит под фильтры") : QStringLiteral("В проекте пока нет задач"),
                noMatch ? QStringLiteral("Сбросьте фильтры в панели «Отображение», чтобы увидеть задачи проекта.")
                : editor ? QStringLiteral("Добавьте первую задачу или перетащите сюда существующую из списка.")
                         : QStringLiteral("В этом проекте у вас доступ только для просмотра."),
                !noMatch && editor ? std::optional<QString>(QStringLiteral("Добавить задачу")) : std::nullopt,
                [this] {
                    if (m_actions.openQuickAdd)
                        m_actions.openQuickAdd();
                },
                m_body);
            empty->setObjectName(noMatch ? QStringLiteral("noMatchState") : QStringLiteral("projectEmptyState"));
            m_taskRegion->addSpacing(24);
            m_taskRegion->addWidget(empty);
            m_taskRegion->addStretch(1);
        } else {
            m_list = new ProjectTaskList(m_body);
            ProjectTaskList::Handlers handlers;
            handlers.toggleCollapsed = [this](const ProjectListRow& header) {
                m_scope.read(projectViewPrefsControllerProvider)
                    ->setSectionCollapsed(m_projectId, header.sectionId, !header.collapsed);
            };
            handlers.openSectionMenu = [this](const ProjectListRow& header, const QPoint& at) {
                if (header.sectionId)
                    openSectionMenu(*header.sectionId, at);
            };
            handlers.reorderSections = [this](const QStringList& visibleOrder) {
                QStringList ids = visibleOrder;
                const auto& hidden = hiddenSectionsProvider.watch(m_scope, m_projectId)->value();
                for (const SectionEntry& section : std::as_const(m_sections)) {
                    if (hidden.hasData() && hidden.value().contains(section.id) && !ids.contains(section.id))
                        ids.append(section.id);
                }
                m_scope.read(sectionControllerProvider)->reorderSections(ids);
            };
            handlers.acceptsTask = [this](const QString& taskId, const ProjectListRow& header) {
                const std::optional<TaskEntry> task = taskById(taskId);
                return canEdit() && header.interactive && task && task->projectId == m_projectId
                    && task->sectionId != header.sectionId;
            };
            handlers.dropTask = [this](const QString& taskId, const ProjectListRow& header) {
                moveTaskToSection(taskId, header.sectionId, header.title);
            };
            handlers.setCompleted = [this](const TaskEntry& task, bool done) { completeTask(task, done); };
            handlers.openTask = [this](const TaskEntry& task) {
                // An event opens in its own form; other tasks on their page.
                if (m_project && m_project->isEvent && canEdit())
                    showEventFormDialog(this, m_scope, m_projectId, m_project->name, std::nullopt, task);
                else if (m_actions.navigate)
                    m_actions.navigate(QStringLiteral("/task/") + task.id);
            };
            m_list->setHandlers(handlers);
            m_taskRegion->addWidget(m_list, 1);
            m_hiddenFooter = new QWidget(m_body);
            m_hiddenFooter->setObjectName(QStringLiteral("hiddenSectionsFooter"));
            new QVBoxLayout(m_hiddenFooter);
            m_hiddenFooter->layout()->setContentsMargins(0, 0, 0, 8);
            m_taskRegion->addWidget(m_hiddenFooter);
        }
    }
    if (m_primed && m_tasks->value().hasData() && sectionsValue.hasData() && !m_projectValue->value().isLoading()
        && hiddenSectionsProvider.watch(m_scope, m_projectId)->value().hasData()
        && collapsedSectionsProvider.watch(m_scope, m_projectId)->value().hasData())
        m_primed.reset();
    TaskRowContext context;
    context.labelNames = labelNames;
    context.projectName = [projectName](const std::optional<QString>&) { return std::optional<QString>(projectName); };
    if (m_calendar) {
        m_calendar->setTasks(layoutTasks, context);
        wireCalendarActions();
    }
    if (m_board)
        m_board->setColumns(boardColumns, context);
    if (!m_list)
        return;
    m_list->setRows(kind == Sectioned ? sectioned.rows : displayRows);
    // The footer of hidden sections.
    clearLayout(m_hiddenFooter->layout());
    m_hiddenFooter->setVisible(kind == Sectioned && !sectioned.hiddenSections.isEmpty());
    if (!m_hiddenFooter->isVisible())
        return;
    auto* toggle = new ClickLine([this] {
        m_hiddenOpen = !m_hiddenOpen;
        refreshTasks();
    }, m_hiddenFooter);
    toggle->setObjectName(QStringLiteral("hiddenSectionsToggle"));
    auto* row = new QHBoxLayout(toggle);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    row->addWidget(iconLabel(m_hiddenOpen ? AppIcon::ChevronDown : AppIcon::ChevronUp, AppColors::textMuted(), 14, toggle));
    auto* label = new AppLabel(QStringLiteral("Скрытые разделы (%1)").arg(sectioned.hiddenSections.size()),
                               AppTextStyles::bodySmall(), toggle);
    label->setObjectName(QStringLiteral("hiddenSectionsLabel"));
    label->setTone(AppColorToken::TextSecondary);
    row->addWidget(label, 1);
    m_hiddenFooter->layout()->addWidget(toggle);
    if (!m_hiddenOpen)
        return;
    for (const SectionEntry& section : sectioned.hiddenSections) {
        auto* line = new QWidget(m_hiddenFooter);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(24, 0, 0, 0);
        auto* name = new AppLabel(section.name, AppTextStyles::bodySmall(), line);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(name, 1);
        auto* show = new AppButton(QStringLiteral("Показать"), AppButtonVariant::Ghost, line);
        show->setObjectName(QStringLiteral("showSection:") + section.id);
        show->setCompact(true);
        connect(show, &AppButton::clicked, this, [this, id = section.id] { hideSection(id, false); });
        layout->addWidget(show);
        m_hiddenFooter->layout()->addWidget(line);
    }
}

void ProjectDetailScreen::openSectionMenu(const QString& sectionId, const QPoint& at)
{
    std::optional<SectionEntry> section;
    for (const SectionEntry& candidate : std::as_const(m_sections)) {
        if (candidate.id == sectionId)
            section = candidate;
    }
    if (!section)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sectionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(QStringLiteral("Действия раздела"));
    const SectionEntry chosen = *section;
    if (canEdit())
        menu->addAction(QStringLiteral("Переименовать"), this, [this, chosen] { renameSection(chosen); });
    menu->addAction(QStringLiteral("Скрыть раздел"), this, [this, id = chosen.id] { hideSection(id, true); });
    if (canEdit())
        menu->addAction(QStringLiteral("Удалить"), this, [this, chosen] { deleteSection(chosen); });
    menu->popup(at);
}

void ProjectDetailScreen::renameSection(const SectionEntry& section)
{
    NamePromptOptions options;
    options.title = QStringLiteral("Переименовать раздел");
    options.initialText = section.name;
    options.submitLabel = QStringLiteral("Сохранить");
    options.accept = [this, id = section.id](const QString& name) -> std::optional<QString> {
        if (name.isEmpty())
            return QStringLiteral("Введите название раздела");
        try {
            m_scope.read(sectionControllerProvider)->renameSection(id, name);
        } catch (const UserFacingError& error) {
            return error.message();
        }
        return std::nullopt;
    };
    showNamePrompt(this, options, [](std::optional<QString>) {});
}

void ProjectDetailScreen::deleteSection(const SectionEntry& section)
{
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Удалить раздел?"),
                                          QStringLiteral("Раздел «") + section.name
                                              + QStringLiteral("» будет удалён. Задачи останутся в проекте без раздела."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    if (!route)
        return;
    route->onFinished(this, [this, id = section.id](const QVariant& answer) {
        if (answer.toBool())
            m_scope.read(sectionControllerProvider)->deleteSection(id);
    });
}

void ProjectDetailScreen::hideSection(const QString& sectionId, bool hidden)
{
    m_scope.read(projectViewPrefsControllerProvider)->setSectionHidden(m_projectId, sectionId, hidden);
}

void ProjectDetailScreen::wireCalendarActions()
{
    // Editors add from the selected day: an event project offers events and tasks,
    // a plain project's calendar tasks only; viewers get neither.
    if (!m_calendar || !m_project || !canEdit()) {
        if (m_calendar)
            m_calendar->setCreateActions({}, {});
        return;
    }
    QPointer<ProjectDetailScreen> self(this);
    auto addTask = [self](const QDate& day) {
        if (!self || !self->m_project)
            return;
        const auto environment = taskViewEnvironment(self->m_scope);
        QuickAddPreset preset;
        preset.dueDate = day;
        preset.projectId = self->m_projectId;
        preset.projectName = self->m_project->name;
        if (environment->openQuickAdd)
            environment->openQuickAdd(self, preset);
    };
    CalendarLayout::DayAction addEvent;
    if (m_project->isEvent) {
        addEvent = [self](const QDate& day) {
            if (self && self->m_project)
                showEventFormDialog(self, self->m_scope, self->m_projectId, self->m_project->name, day);
        };
    }
    m_calendar->setCreateActions(addTask, addEvent);
}

void ProjectDetailScreen::addSection()
{
    NamePromptOptions options;
    options.title = QStringLiteral("Новый раздел");
    options.submitLabel = QStringLiteral("Создать");
    options.accept = [this](const QString& name) -> std::optional<QString> {
        if (name.isEmpty())
            return std::nullopt;
        try {
            m_scope.read(sectionControllerProvider)->createSection(m_projectId, name);
        } catch (const UserFacingError& error) {
            return error.message();
        }
        return std::nullopt;
    };
    showNamePrompt(this, options, [](std::optional<QString>) {});
}

void ProjectDetailScreen::moveTaskToSection(const QString& taskId, const std::optional<QString>& sectionId,
                                            const QString& title)
{
    const std::optional<TaskEntry> task = taskById(taskId);
    if (!task || task->sectionId == sectionId)
        return;
    const std::optional<QString> previous = task->sectionId;
    TaskController& tasks = *m_scope.read(taskControllerProvider);
    try {
        tasks.setSection(taskId, sectionId);
    } catch (const std::exception& error) {
        qWarning() << "moving a task failed:" << error.what();
        return;
    }
    ProviderScope* scope = &m_scope;
    AppSnack::undo(this, QStringLiteral("Задача перемещена в «") + title + QStringLiteral("»"), [scope, taskId, previous] {
        try {
            scope->read(taskControllerProvider)->setSection(taskId, previous);
        } catch (const std::exception& error) {
            qWarning() << "undoing a move failed:" << error.what();
        }
    });
}

void ProjectDetailScreen::completeTask(const TaskEntry& task, bool done)
{
    ProviderScope* scope = &m_scope;
    try {
        const QStringList subtasks = scope->read(taskControllerProvider)->setCompleted(task.id, done);
        if (!done)
            return;
        AppSnack::undo(this, QStringLiteral("Задача выполнена"), [scope, id = task.id, subtasks] {
            scope->read(taskControllerProvider)->setCompleted(id, false);
            scope->read(taskControllerProvider)->reopenCheckItems(subtasks);
        });
    } catch (const std::exception& error) {
        qWarning() << "completing a task failed:" << error.what();
    }
}

QWidget* createProjectDetailScreen(ProviderScope& scope, const RouteMatch& match)
{
    return new ProjectDetailScreen(scope, *scope.read(shellActionsProvider), match.param(QStringLiteral("id")));
}

} // namespace korvane
