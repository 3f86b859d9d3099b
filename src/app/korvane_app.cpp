/*
 * Wires one account's window to its router, navigation data, theme, shortcuts and background jobs.
 * The constructor fills the provider scope first, then builds the window, then connects the
 * signals, and finally shows the first screen by itself. From there the router's location decides
 * which screen is built, auth changes feed the root state, navigation data and router, and a
 * changed theme key replaces the whole shell. Slower work hangs on the window's painted frames, so
 * it never holds up the first one.
 */
#include "app/korvane_app.h"

#include "app/app_root_jobs.h"
#include "app/app_router_hooks.h"
#include "app/app_shell.h"
#include "app/app_theme_settings.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/command_palette_launcher.h"
#include "app/kept_task_texts.h"
#include "app/project_actions_menu.h"
#include "app/refused_pinned_notes.h"
#include "app/root_state_feeds.h"
#include "app/route_screen_factory.h"
#include "app/screen_hooks.h"
#include "app/shell_shortcut_filter.h"
#include "app/task_editor_install.h"
#include "app/task_shortcuts.h"
#include "app/widget_gate_hooks.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "features/invites/application/invite_providers.h"
#include "features/mentions/application/mention_notifier.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/application/mobile_nav_history.h"
#include "features/navigation/presentation/shell_actions.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_entry.h"
#include "features/reports/presentation/reports_screen_factory.h"
#include "features/settings/application/settings_providers.h"
#include "features/shell/application/app_root_state.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/shell/application/window_providers.h"
#include "features/sync/application/upload_drop_count.h"
#include "features/sync/application/sync_providers.h"
#include "features/sync/presentation/mobile_sync_banner.h"
#include "features/sync/presentation/sync_status_pill.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/application/upcoming_selected_day.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/update/application/pending_update.h"
#include "features/update/application/update_providers.h"
#include "features/update/presentation/update_banner.h"
#include "features/widgets_bridge/application/widget_action_gate.h"
#include "features/widgets_bridge/application/widget_action_tokens.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_request_providers.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>

namespace korvane {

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
    // Started before the rest of the construction, so the task rows load while the window is being
    // built.
    m_taskRows->loadInBackground();
    installScreenHooks(m_scope);
    // The gate works on the tokens by reference, and the router hooks below take the gate, which
    // fixes the order of the three.
    m_widgetGate = std::make_unique<WidgetActionGate>(*m_widgetTokens, widgetGateHooks(m_auth, m_scope, m_db));

    // The window does not exist yet, so the hooks get a function that looks it up when called and
    // returns null until then.
    const AppRouterHooks hooks = appRouterHooks(m_auth, m_scope, *m_widgetGate,
                                                [this]() -> QWidget* { return m_window.get(); }, m_options.webHosts);
    m_router = new AppRouter(hooks, *m_history, *m_quickAddRequest, *m_rescheduleRequest, this);
    // The Today screen carries out these requests; the window owns them.
    m_scope.overrideWithValue(widgetQuickAddRequestProvider, std::shared_ptr<WidgetQuickAddRequest>(m_quickAddRequest, [](auto*) {}));
    // As with the request above, the deleter does nothing: the object is a QObject child of this
    // app, and a second deletion by the shared pointer would be a double free.
    m_scope.overrideWithValue(widgetRescheduleRequestProvider,
                              std::shared_ptr<WidgetRescheduleRequest>(m_rescheduleRequest, [](auto*) {}));
    installTaskEditor(m_scope, [this] { return static_cast<QWidget*>(m_window.get()); });
    // The visibility object is shared by the whole process and can signal before this window or
    // its shell exists, or while the shell has no mobile part, hence the three checks.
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
    // The scope holds its own set of actions, separate from the one each shell gets in buildShell.
    // Both sets call back into this object, so they must not be used after it is gone.
    m_scope.overrideWithValue(shellActionsProvider, std::shared_ptr<const ShellActions>(std::make_shared<ShellActions>(buildActions())));
    // Invite and guest links are built on the same web address as the app's other links.
    m_scope.overrideWithValue(inviteLinkBaseUrlProvider, m_options.webAppBaseUrl);
    if (m_options.followThemeSettings)
        applyThemeFromSettings();
    // The lambdas that buildShell creates read m_window when they are called, not when they are
    // made, so a shell can be built before this assignment has finished.
    m_window = std::make_unique<AppWindow>([this](QWidget* parent) { return buildShell(parent); });
    if (m_options.followThemeSettings) {
        const auto settings = m_scope.read(appSettingsProvider);
        const auto accent = m_scope.read(accentColorProvider);
        // Connected after the window exists, so from here on a changed setting can replace the
        // shell instead of merely recording a key.
        connect(settings.get(), &LiveQueryBase::changed, this, &KorvaneApp::applyThemeFromSettings);
        connect(accent.get(), &LiveQueryBase::changed, this, &KorvaneApp::applyThemeFromSettings);
        connect(AppTextStyles::notifier(), &TextScaleNotifier::textScaleChanged, this,
                &KorvaneApp::applyThemeFromSettings);
        // A connection does not own its sender; these references hold the two queries once the
        // local variables are gone.
        m_watches.push_back(settings);
        m_watches.push_back(accent);
    }

    ShellShortcutFilter::Hooks filterHooks;
    const auto bindings = m_scope.read(shortcutBindingsProvider);
    // Until the stored bindings have loaded, or when they hold no data, the default shortcuts
    // apply, so the keyboard works from the start.
    filterHooks.bindings = [bindings] {
        return bindings->value().hasData() ? bindings->value().value() : defaultShortcutBindings();
    };
    filterHooks.currentPath = [this] { return m_router->path(); };
    filterHooks.trigger = [this](ShellIntent intent) { triggerShortcut(intent); };
    filterHooks.back = [this] { navigateBack(); };
    filterHooks.forward = [this] { navigateForward(); };
    // Installed on the application rather than on the window, so the filter also sees events sent
    // to other widgets and dialogs.
    qApp->installEventFilter(new ShellShortcutFilter(m_window.get(), filterHooks, this));

    // The counts and projects load once the window has been painted; the frame that
    // shows them lets the start-up work that can wait begin.
    connect(m_window.get(), &AppWindow::firstFramePainted, m_navData, &ShellNavData::startWatching);
    // Changes that arrive before the data has settled do not count as the window's data.
    connect(m_navData, &ShellNavData::changed, this, [this] {
        if (m_navData->hasSettled())
            m_window->markDataArrived();
    });
    if (m_options.runSideJobs) {
        connect(m_window.get(), &AppWindow::dataFramePainted, this,
                [this] { m_scope.read(pendingUpdateProvider)->start(); });
    }
    // Connected only now, so a location the router took on earlier has not been handled; the
    // direct call at the end of the constructor makes up for that.
    connect(m_router, &AppRouter::locationChanged, this, &KorvaneApp::onLocationChanged);
    connect(&m_auth, &AuthGateway::changed, this, &KorvaneApp::onAuthChanged);
    // A change the server refused for want of rights is undone on this device: say so.
    connect(m_scope.read(uploadDropCountProvider), &UploadDropCount::refused, this,
            [this] { showMessage(QStringLiteral("Нет прав на изменение в этом проекте - правка отменена")); });
    // Pinned-note texts the backend refused wait for the person's choice; once the
    // window shows its data they are offered, and later ones as sync keeps them.
    connect(m_window.get(), &AppWindow::dataFramePainted, this,
            [this] { followRefusedPinnedNotes(m_window.get(), m_scope, m_db, this); });
    // So does task text an editor could not store when the last run or account ended.
    connect(m_window.get(), &AppWindow::dataFramePainted, this, [this] { offerKeptTaskTexts(m_window.get(), m_db); });
    // Needs the window and the widget gate, both of which it dereferences, so it comes after they
    // are built.
    if (m_options.runSideJobs)
        startRootState();
    // Shows the first screen. m_shownLocation is still empty, so the comparison with the router's
    // URL does not return early.
    onLocationChanged();
}

// The router, history and navigation data are QObject children, deleted by the base destructor
// after this body. Resetting the root state and the window here takes them down while the objects
// they refer to are still alive.
KorvaneApp::~KorvaneApp()
{
    m_rootState.reset();
    m_window.reset();
}

// Runs when side jobs are enabled. The current user is set right away, while the root state's own
// first pass and its feeds wait for the frame with data. m_sync may be null here, as in
// buildShell.
void KorvaneApp::startRootState()
{
    m_rootState = std::make_unique<AppRootState>(m_clock, m_sync, appRootJobs(m_scope, m_db, *m_widgetGate));
    const auto user = m_auth.currentUser();
    m_rootState->setCurrentUser(user ? std::optional<QString>(user->id) : std::nullopt);

    connect(m_window.get(), &AppWindow::dataFramePainted, this, [this] {
        m_rootState->afterFirstFrame();
        followMentionNotifications(m_scope, this);
        // The lists the reactions follow are watched only now, so reading them
        // never delays the frame with the window's data.
        feedRootState(*m_rootState, m_scope, m_db, this, m_watches);
    });
    followAppLifecycle(*m_rootState, this);
}

// Called for the window's first shell and again by applyThemeFromSettings for each replacement.
// Actions, mobile sources and status views are made anew each time; navigation data, history and
// the rename request are shared, so they carry over from one shell to the next.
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

// Repeated reports of the same preference stop here. A real change is stored first, because
// applyThemeFromSettings passes the stored value on, and the theme key then decides whether the
// shell is rebuilt.
void KorvaneApp::setSystemPrefersDark(bool prefersDark)
{
    if (m_options.systemPrefersDark == prefersDark)
        return;
    m_options.systemPrefersDark = prefersDark;
    applyThemeFromSettings();
}

// Applies the settings and compares the resulting key with the last one. With an empty stored key,
// a first key A is recorded without a rebuild, since the constructor calls this before the window
// exists. A again returns early, and a later key B is recorded and replaces the shell.
void KorvaneApp::applyThemeFromSettings()
{
    const QString key = applyThemeSettings(m_scope, m_db, m_options.systemPrefersDark, m_themeKey);
    if (key == m_themeKey)
        return;
    // Brightness, accent and text scale key the whole view: any change builds the screens anew.
    const bool rebuild = !m_themeKey.isEmpty() && m_window;
    m_themeKey = key;
    if (!rebuild)
        return;
    m_window->replaceShell(buildShell());
    // The URL has not changed, so onLocationChanged would return early and leave the new shell
    // without a screen. Forgetting the shown location forces the screen to be created again.
    m_shownLocation.clear();
    onLocationChanged();
}

// Builds the set of callbacks through which shell and screens reach the app. Most look up their
// target at call time, so they keep working after the shell has been replaced; the web address is
// copied when the set is built.
ShellActions KorvaneApp::buildActions()
{
    ShellActions actions;
    actions.navigate = [this](const QString& route) { m_router->go(route); };
    actions.openQuickAdd = [this] { openQuickAdd(m_window.get(), m_scope); };
    actions.showMessage = [this](const QString& message) { showMessage(message); };
    actions.openCommandPalette = [this] { triggerShortcut(ShellIntent::CommandPalette); };
    // Empty both when nobody is signed in and when the signed-in user has no email.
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
    // Has to run before the checks below, which fill in an action only if it is still unset.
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

// The mobile shell gets functions instead of values, so it sees the current selection, day and
// router state whenever it asks.
MobileShellSources KorvaneApp::buildMobileSources()
{
    MobileShellSources sources;
    const auto selection = m_scope.read(selectedTaskIdsProvider);
    sources.selectedTaskIds = [selection] { return selection->ids(); };
    sources.clearSelection = [selection] { selection->clear(); };
    // Asked afresh on each call, so a window left open past midnight moves on to the new day.
    sources.today = [] { return QDate::currentDate(); };
    sources.upcomingSelectedDay = [this] { return m_scope.read(upcomingSelectedDayProvider)->day(); };
    sources.openQuickAddOn = [this](const QDate& day) { openQuickAdd(m_window.get(), m_scope, day); };
    sources.taskSheetOpen = [] { return TaskSheetVisibility::instance().openCount() > 0; };
    sources.canPop = [this] { return m_router->canPop(); };
    sources.pop = [this] { m_router->pop(); };
    return sources;
}

// Makes the same call that the window's first painted frame triggers, for a caller that does not
// wait for that frame.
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

// The stored value has two levels: unset means no owner has claimed account changes, while a set
// but empty account means the owner holds a signed-out window. onAuthChanged tells the two apart
// from a named account.
void KorvaneApp::leaveAccountChangesToOwner(const std::optional<QString>& account)
{
    m_ownedAccount = account;
}

void KorvaneApp::onAuthChanged()
{
    const auto user = m_auth.currentUser();
    const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
    // Told before the early return below, so the root state learns of the new user even when this
    // window is left as it is.
    if (m_rootState)
        m_rootState->setCurrentUser(userId);
    // A signed-in account left: the owner's next window shows the sign-in page.
    if (m_ownedAccount && *m_ownedAccount && userId != *m_ownedAccount)
        return;
    // Reached when no owner is set, when the owned window is signed out, or when the user is still
    // the owned one. With owner account "a", a sign-out gives an empty user id and returns above,
    // so this window keeps a's data until it is replaced; with a signed-out owner, a sign-in as
    // "b" passes through to here.
    m_navData->setUserId(userId);
    m_router->refresh();
}

// Turns the router's location into a visible screen. The whole encoded URL is compared, so a
// change in the query alone builds a new screen, while a repeated signal for the same URL keeps
// the current one and its state.
void KorvaneApp::onLocationChanged()
{
    const QString location = m_router->currentUrl().toString(QUrl::FullyEncoded);
    if (location == m_shownLocation)
        return;
    m_shownLocation = location;
    const RouteMatch& match = m_router->match();
    QWidget* screen = createScreen(match);
    // The shell gets its path and screen before it is shown, so it does not come into view with
    // the previous page. Routes outside the shell replace the shell view instead.
    if (routeDefinition(match.id).inShell) {
        m_window->shell()->setCurrentPath(m_router->path());
        m_window->shell()->setScreen(screen);
        m_window->showShell();
    } else {
        m_window->showOutside(screen);
    }
}

// A profile screen supplied through the options wins over the standard one; without it the profile
// route goes through the common factory like the others.
QWidget* KorvaneApp::createScreen(const RouteMatch& match)
{
    if (match.id == RouteId::Profile && m_options.createProfileScreen)
        return m_options.createProfileScreen();
    return createRouteScreen(m_scope, match);
}

// The user id is looked up when the palette asks for it, and quick add goes back through
// triggerShortcut, the same path the keyboard takes.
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

// Looked up in the scope on each call instead of being held in a member.
TaskController& KorvaneApp::tasks() const
{
    return *m_scope.read(taskControllerProvider);
}

// Clears just the minimized flag, so a maximized window comes back maximized.
void KorvaneApp::openExternalLink(const QString& link)
{
    // A later start handed its link over: the window comes to the front, out of the dock too.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    // Being un-minimized is not enough for a window hidden to the tray, so it is shown before it
    // is raised and activated.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // An empty link comes from a start without a message: the window comes forward and stays on
    // its current page.
    if (!link.isEmpty())
        m_router->go(link);
}

// The router's own stack goes first, so a page opened on top of another closes before the history
// is consulted. If neither has an entry, nothing happens.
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

void KorvaneApp::captureQuickTask()
{
    // Without a signed-in user the request is dropped, and the sign-in page stays as it is.
    if (!m_auth.currentUser())
        return;
    triggerShortcut(ShellIntent::QuickAdd);
}

// The common entry for intents from the keyboard filter, the shell's palette action, the palette
// itself and captureQuickTask. There is no default branch, so an intent without a case does
// nothing.
void KorvaneApp::triggerShortcut(ShellIntent intent)
{
    switch (intent) {
    case ShellIntent::RenameProject:
        // Only a path that names a project yields an id; elsewhere the shortcut has no effect.
        if (const auto id = activeProjectId(m_router->path()))
            m_renameRequest->request(*id);
        break;
    case ShellIntent::MoveFocusUp:
    case ShellIntent::MoveFocusDown:
        // Both directions share one call: up moves the focus by -1, down by 1.
        m_scope.read(taskKeyboardFocusProvider)->moveBy(intent == ShellIntent::MoveFocusUp ? -1 : 1);
        break;
    case ShellIntent::Priority1:
    case ShellIntent::Priority2:
    case ShellIntent::Priority3:
    case ShellIntent::Priority4:
    case ShellIntent::RescheduleToday:
    case ShellIntent::OpenTask:
        // These intents act on a task, and the helper reports back through the message callback,
        // which shows a snack over the window.
        runTaskShortcut(m_scope, *m_router, intent, [this](const QString& message) { showMessage(message); });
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
