#include "app/korvane_app.h"

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/screen_hooks.h"
#include "app/shell_shortcut_filter.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/account_screen_factory.h"
#include "features/browse/presentation/browse_screen_factory.h"
#include "app/command_palette_launcher.h"
#include "features/guest_access/presentation/guest_links_screen.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/presentation/join_project_screen.h"
#include "features/labels/presentation/labels_screen.h"
#include "app/project_actions_menu.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/projects_screen.h"
#include "features/filters/application/migrate_legacy_filters.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/filters/presentation/filters_screen.h"
#include "features/habits/application/migrate_legacy_habits.h"
#include "features/habits/presentation/habit_screens.h"
#include "features/mentions/application/mention_notifier.h"
#include "features/mentions/presentation/mentions_screen.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "features/search/application/recent_views_recorder.h"
#include "features/search/application/search_providers.h"
#include "features/search/presentation/search_screen.h"
#include "features/sync/presentation/mobile_sync_banner.h"
#include "features/sync/presentation/sync_status_pill.h"
#include "features/update/application/pending_update.h"
#include "features/update/application/update_check.h"
#include "features/update/application/update_providers.h"
#include "features/update/presentation/update_banner.h"
#include "features/profile/presentation/profile_screen_factory.h"
#include "features/reports/presentation/reports_screen_factory.h"
#include "features/design/presentation/design_gallery_factory.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "app/task_editor_install.h"
#include "features/quick_add/presentation/quick_add_entry.h"
#include "features/onboarding/application/onboarding_seeder.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/presentation/settings_screens.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/overlay_registry.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/auth_session_guard.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/shell/application/app_root_state.h"
#include "features/sync/application/live_sync_status.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/application/upload_drop_count.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/application/mobile_nav_history.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/widgets_bridge/application/widget_action_gate.h"
#include "features/widgets_bridge/application/widget_action_handler.h"
#include "features/widgets_bridge/application/widget_bridge.h"
#include "features/widgets_bridge/application/widget_action_tokens.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "features/widgets_bridge/application/widget_request_providers.h"
#include "features/shell/domain/reminder_preset.h"
#include "features/shell/presentation/route_placeholder_factory.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/shell/application/window_providers.h"
#include "features/navigation/presentation/shell_actions.h"
#include "features/shell/domain/shortcut_targets.h"
#include "features/tasks/application/auto_archive_service.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/application/upcoming_selected_day.h"
#include "features/tasks/domain/task_priority.h"
#include "shared/util/local_date_time.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

namespace korvane {

namespace {

// The search page moves through the router and saves a search through the filters' form.
SearchScreenHooks searchHooks(ProviderScope& scope)
{
    AppRouter* router = scope.read(appRouterProvider);
    SearchScreenHooks hooks;
    hooks.navigate = [router](const QString& to) { router->go(to); };
    hooks.openTask = [router](const QString& id) { router->push(QStringLiteral("/task/") + id); };
    hooks.saveAsFilter = [&scope](QWidget* context, const QString& query) {
        return showSaveFilterDialog(context, scope, query);
    };
    return hooks;
}

} // namespace

KorvaneApp::KorvaneApp(ProviderScope& scope, AuthGateway& auth, SyncConnection* sync, KorvaneAppOptions options,
                       QObject* parent)
    : QObject(parent)
    , m_scope(scope)
    , m_db(*scope.read(databaseProvider))
    , m_auth(auth)
    , m_sync(sync)
    , m_options(std::move(options))
    , m_history(new MobileNavHistory(this))
    , m_renameRequest(new SidebarRenameRequest(this))
    , m_quickAddRequest(new WidgetQuickAddRequest(this))
    , m_rescheduleRequest(new WidgetRescheduleRequest(this))
    , m_widgetTokens(std::make_unique<WidgetActionTokens>())
    , m_taskRows(m_db.taskDao().rowMirror())
{
    m_taskRows->loadInBackground();
    installScreenHooks(m_scope);
    WidgetActionGate::Hooks gateHooks;
    gateHooks.currentUserId = [this]() -> std::optional<QString> {
        const auto user = m_auth.currentUser();
        return user ? std::optional<QString>(user->id) : std::nullopt;
    };
    gateHooks.findTask = [this](const QString& id) { return m_db.taskDao().findById(id); };
    gateHooks.complete = [this](const QString& id) { tasks().setCompleted(id, true); };
    gateHooks.postponeToTomorrow = [this](const QString& id) {
        tasks().setDueDate(id, tomorrowMidnight(QDateTime::currentDateTime()));
    };
    m_widgetGate = std::make_unique<WidgetActionGate>(*m_widgetTokens, gateHooks);

    AppRouterHooks hooks;
    hooks.isSignedIn = [this] { return m_auth.currentUser().has_value(); };
    hooks.closeOverlays = [this] {
        // The kit's sheets, dialogs and menus, then any other dialog left over the pages.
        OverlayRegistry::instance().closeAll(m_window.get());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != m_window.get() && widget->isVisible() && widget->isModal())
                widget->close();
        }
    };
    hooks.handleWidgetAction = [this](const QUrl& link) {
        tryBestEffortSync([&] { m_widgetGate->handle(link); });
    };
    hooks.exchangeAuthCode = [this](const QString& code) { m_auth.exchangeCode(code); };
    hooks.recordRecentView = [this](const QString& location) { m_scope.read(recentViewsRecorderProvider)->record(location); };
    hooks.webHosts = m_options.webHosts;
    m_router = new AppRouter(hooks, *m_history, *m_quickAddRequest, *m_rescheduleRequest, this);
    // The Today screen carries out these requests; the window owns them.
    m_scope.overrideWithValue(widgetQuickAddRequestProvider, std::shared_ptr<WidgetQuickAddRequest>(m_quickAddRequest, [](auto*) {}));
    m_scope.overrideWithValue(widgetRescheduleRequestProvider,
                              std::shared_ptr<WidgetRescheduleRequest>(m_rescheduleRequest, [](auto*) {}));
    installTaskEditor(m_scope, [this] { return static_cast<QWidget*>(m_window.get()); });
    connect(&TaskSheetVisibility::instance(), &TaskSheetVisibility::openCountChanged, this, [this] {
        if (m_window && m_window->shell() && m_window->shell()->mobileShell())
            m_window->shell()->mobileShell()->refreshSelection();
    });

    const auto user = m_auth.currentUser();
    m_navData = new ShellNavData(m_scope, user ? std::optional<QString>(user->id) : std::nullopt, false, this);
    m_navData->readAhead();
    // What the screens' factories take from the window.
    m_scope.overrideWithValue(appRouterProvider, m_router);
    m_scope.overrideWithValue(shellNavDataProvider, m_navData);
    m_scope.overrideWithValue(shellActionsProvider, std::shared_ptr<const ShellActions>(std::make_shared<ShellActions>(buildActions())));
    // Invite and guest links are built on the same web address as the app's other links.
    m_scope.overrideWithValue(inviteLinkBaseUrlProvider, m_options.webAppBaseUrl);
    if (m_options.followThemeSettings)
        applyThemeFromSettings();
    m_window = std::make_unique<AppWindow>([this](QWidget* parent) { return buildShell(parent); });
    if (m_options.followThemeSettings) {
        const auto settings = m_scope.read(appSettingsProvider);
        const auto accent = m_scope.read(accentColorProvider);
        connect(settings.get(), &LiveQueryBase::changed, this, &KorvaneApp::applyThemeFromSettings);
        connect(accent.get(), &LiveQueryBase::changed, this, &KorvaneApp::applyThemeFromSettings);
        connect(AppTextStyles::notifier(), &TextScaleNotifier::textScaleChanged, this,
                &KorvaneApp::applyThemeFromSettings);
        m_watches.push_back(settings);
        m_watches.push_back(accent);
    }

    ShellShortcutFilter::Hooks filterHooks;
    const auto bindings = m_scope.read(shortcutBindingsProvider);
    filterHooks.bindings = [bindings] {
        return bindings->value().hasData() ? bindings->value().value() : defaultShortcutBindings();
    };
    filterHooks.currentPath = [this] { return m_router->path(); };
    filterHooks.trigger = [this](ShellIntent intent) { triggerShortcut(intent); };
    filterHooks.back = [this] { navigateBack(); };
    filterHooks.forward = [this] { navigateForward(); };
    qApp->installEventFilter(new ShellShortcutFilter(m_window.get(), filterHooks, this));

    // The counts and projects load once the window has been painted; the frame that
    // shows them lets the start-up work that can wait begin.
    connect(m_window.get(), &AppWindow::firstFramePainted, m_navData, &ShellNavData::startWatching);
    connect(m_navData, &ShellNavData::changed, this, [this] {
        if (m_navData->hasSettled())
            m_window->markDataArrived();
    });
    if (m_options.runSideJobs) {
        connect(m_window.get(), &AppWindow::dataFramePainted, this,
                [this] { m_scope.read(pendingUpdateProvider)->start(); });
    }
    connect(m_router, &AppRouter::locationChanged, this, &KorvaneApp::onLocationChanged);
    connect(&m_auth, &AuthGateway::changed, this, &KorvaneApp::onAuthChanged);
    // A change the server refused for want of rights is undone on this device: say so.
    connect(m_scope.read(uploadDropCountProvider), &UploadDropCount::refused, this,
            [this] { showMessage(QStringLiteral("Нет прав на изменение в этом проекте - правка отменена")); });
    if (m_options.runSideJobs)
        startRootState();
    onLocationChanged();
}

KorvaneApp::~KorvaneApp()
{
    m_rootState.reset();
    m_window.reset();
}

void KorvaneApp::startRootState()
{
    AppRootJobs jobs;
    jobs.seedOnboarding = [this](const QString& userId) {
        SettingsRepository settings(m_db);
        const auto repository = m_scope.read(taskRepositoryProvider);
        OnboardingSeeder seeder(settings, m_db.projectDao(), [repository](const TaskDraft& draft, const QString& id) {
            repository->addTask(draft, id);
        });
        seeder.seedIfPending(userId);
    };
    jobs.rescheduleAllNotifications = [this] { tryBestEffort([this] { return tasks().syncNotifications(); }); };
    jobs.rescheduleTaskNotificationsFor = [this](const QStringList& ids) { tasks().rescheduleNotificationsFor(ids); };
    jobs.migrateLegacyFilters = [this] { migrateLegacyFilters(m_db); };
    jobs.scheduleDailyDigest = [this](bool on, int hour, int minute) { m_scope.read(notificationServiceProvider)->scheduleDailyDigest(on, hour, minute); };
    jobs.setDigestSnapshot = [this](int overdue, const QStringList& titles, int today) { m_scope.read(notificationServiceProvider)->setDigestSnapshot(today, overdue, titles); };
    jobs.drainWidgetActions = [this] { WidgetBridge bridge; WidgetActionHandler(*m_widgetGate, bridge).drainPendingWidgetActions(); };
    jobs.migrateHabitsThenSyncReminders = [this] { migrateHabitsThenSyncReminders(m_db, *m_scope.read(notificationServiceProvider)); };
    jobs.cleanupCompletedUpdate = [] { cleanupCompletedUpdate(appVersionText()); };
    jobs.runAutoArchive = [this] { m_scope.read(autoArchiveServiceProvider)->runIfDue(); };
    jobs.refreshCalendarDay = [this] { m_scope.read(taskCalendarDayProvider)->refresh(); };
    jobs.cancelTaskReminder = [this](const QString& id) { m_scope.read(notificationServiceProvider)->cancelTaskReminder(id); };
    jobs.ensureNotificationPermissions = [this] { m_scope.read(notificationServiceProvider)->ensurePermissions(); };
    // Without a backend client (tests, previews) reading the guard fails; the job is then skipped.
    jobs.startSessionGuard = [this] { m_scope.read(authSessionGuardProvider)->start(); };
    jobs.restoreSessionIfNeeded = [this] { m_scope.read(authSessionGuardProvider)->restoreIfNeeded(); };
    m_rootState = std::make_unique<AppRootState>(m_clock, m_sync, jobs);
    const auto user = m_auth.currentUser();
    m_rootState->setCurrentUser(user ? std::optional<QString>(user->id) : std::nullopt);

    connect(m_window.get(), &AppWindow::dataFramePainted, this, [this] {
        m_rootState->afterFirstFrame();
        followMentionNotifications(m_scope, this);
        // The lists the reactions follow are watched only now, so reading them
        // never delays the frame with the window's data.
        const auto settings = m_scope.read(appSettingsProvider);
        connect(settings.get(), &LiveQueryBase::changed, this, [this, settings] {
            if (settings->value().hasData())
                m_rootState->onSettings(settings->value().value());
        });
        // The same lists the screens show: they follow the calendar day.
        const auto today = m_scope.read(todayTasksProvider);
        const auto overdue = m_scope.read(overdueTasksProvider);
        const auto all = m_db.taskDao().watchAllOpen();
        const auto projects = m_db.projectDao().watchActiveProjects();
        // The lists may already hold a value (the sidebar reads them too).
        const auto onToday = [this, today] {
            if (today->value().hasData())
                m_rootState->onTodayTasks(today->value().value());
        };
        const auto onOverdue = [this, overdue] {
            if (overdue->value().hasData())
                m_rootState->onOverdueTasks(overdue->value().value());
        };
        connect(today.get(), &LiveValueBase::changed, this, onToday);
        connect(overdue.get(), &LiveValueBase::changed, this, onOverdue);
        onToday();
        onOverdue();
        connect(all.get(), &LiveQueryBase::changed, this, [this, all] {
            if (all->value().hasData())
                m_rootState->onAllTasks(all->value().value());
        });
        connect(projects.get(), &LiveQueryBase::changed, this, [this] { m_rootState->onProjectsChanged(); });
        const auto syncStatus = m_scope.read(syncStatusProvider);
        connect(syncStatus.get(), &LiveSyncStatus::changed, this, [this] { m_rootState->onSyncStatus(); });
        m_watches.insert(m_watches.end(), {settings, today, overdue, all, projects, syncStatus});
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        switch (state) {
        case Qt::ApplicationActive:
            m_rootState->setLifecycleState(AppLifecycleState::Resumed);
            break;
        case Qt::ApplicationInactive:
            m_rootState->setLifecycleState(AppLifecycleState::Inactive);
            break;
        case Qt::ApplicationHidden:
            m_rootState->setLifecycleState(AppLifecycleState::Hidden);
            break;
        case Qt::ApplicationSuspended:
            m_rootState->setLifecycleState(AppLifecycleState::Paused);
            break;
        }
    });
}

AppShell* KorvaneApp::buildShell(QWidget* parent)
{
    ShellStatusViews views;
    // The sync views follow the sync connection; without one (previews, tests) there is nothing to show.
    if (m_sync) {
        views.syncPill = SyncStatusPill::create(m_scope);
        views.createMobileBanner = [this] { return MobileSyncBanner::create(m_scope); };
    }
    if (m_options.runSideJobs)
        views.updateBanner = UpdateBanner::create(m_scope);
    return new AppShell(*m_navData, *m_history, *m_renameRequest, buildActions(), buildMobileSources(), views, parent);
}

void KorvaneApp::setSystemPrefersDark(bool prefersDark)
{
    if (m_options.systemPrefersDark == prefersDark)
        return;
    m_options.systemPrefersDark = prefersDark;
    applyThemeFromSettings();
}

void KorvaneApp::applyThemeFromSettings()
{
    const auto live = m_scope.read(appSettingsProvider);
    // Read directly until the watched value arrives, so the first frame has the right theme.
    const AppSettings settings = live->value().hasData() ? live->value().value() : SettingsRepository(m_db).readSettings();
    const std::optional<AccentColor> accent = currentAccent(*m_scope.read(accentColorProvider));
    const bool dark = settings.themeMode == AppThemeMode::Dark
        || (settings.themeMode == AppThemeMode::System && m_options.systemPrefersDark);
    // Brightness, accent and text scale key the whole view: any change builds the screens anew.
    const QString key = (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QLatin1Char('#')
        + QString::number(accent ? accent->argb() : 0) + QLatin1Char('@') + QString::number(AppTextStyles::textScale());
    if (key == m_themeKey)
        return;
    const bool rebuild = !m_themeKey.isEmpty() && m_window;
    m_themeKey = key;
    applyAppTheme(dark ? AppBrightness::Dark : AppBrightness::Light,
                  accent ? std::optional<QColor>(QColor::fromRgba(accent->argb())) : std::nullopt);
    if (!rebuild)
        return;
    m_window->replaceShell(buildShell());
    m_shownLocation.clear();
    onLocationChanged();
}

ShellActions KorvaneApp::buildActions()
{
    ShellActions actions;
    actions.navigate = [this](const QString& route) { m_router->go(route); };
    actions.openQuickAdd = [this] { openQuickAdd(m_window.get(), m_scope); };
    actions.showMessage = [this](const QString& message) { showMessage(message); };
    actions.openCommandPalette = [this] { triggerShortcut(ShellIntent::CommandPalette); };
    actions.signedInEmail = [this]() -> std::optional<QString> {
        const auto user = m_auth.currentUser();
        return user ? user->email : std::nullopt;
    };
    actions.webAppBaseUrl = m_options.webAppBaseUrl;
    actions.copyToClipboard = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    actions.openProjectActivity = [this](const QString& id) { openProjectActivity(m_scope, id); };
    actions.completeTask = [this](const QString& id) { tasks().setCompleted(id, true); };
    actions.duplicateTask = [this](const QString& id) { return tasks().duplicateTask(id); };
    actions.deleteTask = [this](const QString& id) { tasks().deleteTask(id); };
    actions.moveTaskToProject = [this](const QString& id, const std::optional<QString>& projectId) {
        tasks().setProject(id, projectId);
    };
    actions.confirm = [this](const QString& title, const QString& text, const QString& confirm) {
        return askToConfirm(m_window.get(), title, text, confirm);
    };
    actions.leaveApplication = [] { QApplication::quit(); };
    installProjectShellActions(actions, m_scope, [this]() -> QWidget* { return m_window.get(); });
    // Controls whose screen is not wired yet say so instead of doing nothing; a
    // handler set above takes their place.
    if (!actions.openQuickAdd)
        actions.openQuickAdd = [this] { triggerShortcut(ShellIntent::QuickAdd); };
    if (!actions.openCommandPalette)
        actions.openCommandPalette = [this] { triggerShortcut(ShellIntent::CommandPalette); };
    if (!actions.openTemplateGallery)
        actions.openTemplateGallery = [this] { reportNotAvailableYet("template gallery"); };
    if (!actions.createProject)
        actions.createProject = [this] { reportNotAvailableYet("new project"); };
    return actions;
}

MobileShellSources KorvaneApp::buildMobileSources()
{
    MobileShellSources sources;
    const auto selection = m_scope.read(selectedTaskIdsProvider);
    sources.selectedTaskIds = [selection] { return selection->ids(); };
    sources.clearSelection = [selection] { selection->clear(); };
    sources.today = [] { return QDate::currentDate(); };
    sources.upcomingSelectedDay = [this] { return m_scope.read(upcomingSelectedDayProvider)->day(); };
    sources.openQuickAddOn = [this](const QDate& day) { openQuickAdd(m_window.get(), m_scope, day); };
    sources.taskSheetOpen = [] { return TaskSheetVisibility::instance().openCount() > 0; };
    sources.canPop = [this] { return m_router->canPop(); };
    sources.pop = [this] { m_router->pop(); };
    return sources;
}

void KorvaneApp::startNavigationData()
{
    m_navData->startWatching();
}

void KorvaneApp::showMessage(const QString& message)
{
    AppSnack::show(m_window.get(), message);
}

void KorvaneApp::reportNotAvailableYet(const char* feature)
{
    qDebug() << "control without a handler yet:" << feature;
    showMessage(notAvailableYetMessage());
}

void KorvaneApp::onAuthChanged()
{
    const auto user = m_auth.currentUser();
    const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
    m_navData->setUserId(userId);
    if (m_rootState)
        m_rootState->setCurrentUser(userId);
    m_router->refresh();
}

void KorvaneApp::onLocationChanged()
{
    const QString location = m_router->currentUrl().toString(QUrl::FullyEncoded);
    if (location == m_shownLocation)
        return;
    m_shownLocation = location;
    const RouteMatch& match = m_router->match();
    QWidget* screen = createScreen(match);
    if (routeDefinition(match.id).inShell) {
        m_window->shell()->setCurrentPath(m_router->path());
        m_window->shell()->setScreen(screen);
        m_window->showShell();
    } else {
        m_window->showOutside(screen);
    }
}

QWidget* KorvaneApp::createScreen(const RouteMatch& match)
{
    if (match.id == RouteId::Profile && m_options.createProfileScreen)
        return m_options.createProfileScreen();
    switch (match.id) {
    case RouteId::AuthLogin: return createLoginScreen(m_scope, match);
    case RouteId::AuthRegister: return createRegisterScreen(m_scope, match);
    case RouteId::AuthForgot: return createForgotPasswordScreen(m_scope, match);
    case RouteId::AuthVerify: return createVerifyEmailScreen(m_scope, match);
    case RouteId::AuthReset: return createResetPasswordScreen(m_scope, match);
    case RouteId::Profile: return createProfileScreen(m_scope, match);
    case RouteId::Browse: return createBrowseScreen(m_scope, match);
    case RouteId::Design: return createDesignGalleryScreen(m_scope, match);
    case RouteId::Filters: return createFiltersScreen(m_scope, match);
    case RouteId::Search: return createSearchScreen(m_scope, searchHooks(m_scope));
    case RouteId::Projects: return createProjectsScreen(m_scope, match);
    case RouteId::Project: return createProjectDetailScreen(m_scope, match);
    case RouteId::Labels: return createLabelsScreen(m_scope, match);
    case RouteId::Label: return createLabelDetailScreen(m_scope, match);
    case RouteId::Inbox: return createInboxScreen(m_scope, match);
    case RouteId::Assigned: return createAssignedToMeScreen(m_scope, match);
    case RouteId::Today: return createTodayScreen(m_scope, match);
    case RouteId::Upcoming: return createUpcomingScreen(m_scope, match);
    case RouteId::Archive: return createArchiveScreen(m_scope, match);
    case RouteId::Settings: return createSettingsScreen(m_scope, match);
    case RouteId::SettingsSection: return createSettingsSectionScreen(m_scope, match);
    case RouteId::Habits: return createHabitsScreen(m_scope, match);
    case RouteId::HabitNew: return createHabitFormScreen(m_scope, match);
    case RouteId::Habit: return createHabitDetailScreen(m_scope, match);
    case RouteId::HabitEdit: return createHabitEditScreen(m_scope, match);
    case RouteId::Mentions: return createMentionsScreen(m_scope, match);
    case RouteId::Notifications: return createNotificationCenterScreen(m_scope, match);
    case RouteId::Task: return createTaskDetailScreen(m_scope, match);
    case RouteId::Join: return createJoinProjectScreen(m_scope, match);
    case RouteId::ProjectGuest: return createGuestLinksScreen(m_scope, match);
    case RouteId::Reports: return createReportsScreen(m_scope, match);
    default: return createRoutePlaceholder(m_scope, match);
    }
}

PaletteLaunchHooks KorvaneApp::paletteHooks()
{
    PaletteLaunchHooks hooks;
    hooks.navigate = [this](const QString& location) { m_router->go(location); };
    hooks.currentUserId = [this]() -> std::optional<QString> {
        const auto user = m_auth.currentUser();
        return user ? std::optional<QString>(user->id) : std::nullopt;
    };
    hooks.openQuickAdd = [this] { triggerShortcut(ShellIntent::QuickAdd); };
    return hooks;
}

TaskController& KorvaneApp::tasks() const
{
    return *m_scope.read(taskControllerProvider);
}

void KorvaneApp::runTaskShortcut(ShellIntent intent)
{
    const auto selection = m_scope.read(selectedTaskIdsProvider);
    const TaskKeyboardFocusState& focus = m_scope.read(taskKeyboardFocusProvider)->state();
    if (intent == ShellIntent::OpenTask) {
        const auto target = singleShortcutTargetId(selection->ids(), focus.activeTaskId, focus.visibleTaskIds);
        if (!target)
            return;
        if (!selection->ids().isEmpty())
            selection->clear();
        m_router->push(QStringLiteral("/task/") + *target);
        return;
    }
    const QStringList targets = shortcutTargetIds(selection->ids(), focus.activeTaskId, focus.visibleTaskIds);
    if (targets.isEmpty())
        return;
    try {
        if (intent == ShellIntent::RescheduleToday) {
            tasks().rescheduleTasks(targets, localDateTime(QDate::currentDate(), QTime(0, 0)));
            return;
        }
        const TaskPriority priority = intent == ShellIntent::Priority1 ? TaskPriority::P1
            : intent == ShellIntent::Priority2                         ? TaskPriority::P2
            : intent == ShellIntent::Priority3                         ? TaskPriority::P3
                                                                       : TaskPriority::P4;
        for (const QString& id : targets)
            tasks().setPriority(id, priority);
    } catch (const UserFacingError& error) {
        showMessage(error.message());
    } catch (const std::exception& error) {
        qWarning() << "task shortcut failed:" << error.what();
        showMessage(QStringLiteral("Не удалось сохранить изменения"));
    }
}

void KorvaneApp::openExternalLink(const QString& link)
{
    // A later start handed its link over: the window comes to the front, out of the dock too.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (!link.isEmpty())
        m_router->go(link);
}

void KorvaneApp::navigateBack()
{
    if (m_router->canPop()) {
        m_router->pop();
        return;
    }
    if (const auto previous = m_history->popPrevious())
        m_router->go(*previous);
}

void KorvaneApp::navigateForward()
{
    if (const auto next = m_history->takeForward())
        m_router->go(*next);
}

void KorvaneApp::triggerShortcut(ShellIntent intent)
{
    switch (intent) {
    case ShellIntent::RenameProject:
        if (const auto id = activeProjectId(m_router->path()))
            m_renameRequest->request(*id);
        break;
    case ShellIntent::MoveFocusUp:
    case ShellIntent::MoveFocusDown:
        m_scope.read(taskKeyboardFocusProvider)->moveBy(intent == ShellIntent::MoveFocusUp ? -1 : 1);
        break;
    case ShellIntent::Priority1:
    case ShellIntent::Priority2:
    case ShellIntent::Priority3:
    case ShellIntent::Priority4:
    case ShellIntent::RescheduleToday:
    case ShellIntent::OpenTask:
        runTaskShortcut(intent);
        break;
    case ShellIntent::CommandPalette:
        showCommandPalette(m_scope, m_window->shell(), paletteHooks());
        break;
    case ShellIntent::QuickAdd:
        openQuickAdd(m_window.get(), m_scope);
        break;
    }
}

} // namespace korvane
