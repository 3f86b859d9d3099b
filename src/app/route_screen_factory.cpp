/*
 * Turns a matched route into its screen widget with a single switch over the route id. The chosen
 * factory gets the scope and the whole match, so it can read the route's details itself; the
 * search screen is the exception and gets a set of hooks instead. A screen is built when its route
 * is asked for, and nothing is cached here, so a second call for the same route runs the factory
 * again.
 */
#include "app/route_screen_factory.h"

#include "features/auth/presentation/account_screen_factory.h"
#include "features/browse/presentation/browse_screen_factory.h"
#include "features/design/presentation/design_gallery_factory.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "features/filters/presentation/filters_screen.h"
#include "features/guest_access/presentation/guest_links_screen.h"
#include "features/habits/presentation/habit_screens.h"
#include "features/invites/presentation/join_project_screen.h"
#include "features/labels/presentation/label_detail_screen.h"
#include "features/labels/presentation/labels_screen.h"
#include "features/mentions/presentation/mentions_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/domain/route_table.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "features/profile/presentation/profile_screen_factory.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/projects_screen.h"
#include "features/reports/presentation/reports_screen_factory.h"
#include "features/search/presentation/search_screen.h"
#include "features/settings/presentation/settings_screens.h"
#include "features/shell/application/window_providers.h"
#include "features/shell/presentation/route_placeholder_factory.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "shared/providers/provider_scope.h"

namespace korvane {

namespace {

// The search page moves through the router and saves a search through the filters' form.
SearchScreenHooks searchHooks(ProviderScope& scope)
{
    // The hooks keep this plain pointer, and the scope by reference, for as long as the search
    // screen uses them. Both the router and the scope therefore have to outlive that screen.
    AppRouter* router = scope.read(appRouterProvider);
    SearchScreenHooks hooks;
    hooks.navigate = [router](const QString& to) { router->go(to); };
    // Opening a task pushes its route, while ordinary navigation uses go. A task with the id 42 is
    // pushed as /task/42.
    hooks.openTask = [router](const QString& id) { router->push(QStringLiteral("/task/") + id); };
    // The search page supplies the widget at the time of the call, so the form belongs to
    // whichever widget asked for it. The dialog's result is handed back to the page.
    hooks.saveAsFilter = [&scope](QWidget* context, const QString& query) {
        return showSaveFilterDialog(context, scope, query);
    };
    return hooks;
}

} // namespace

QWidget* createRouteScreen(ProviderScope& scope, const RouteMatch& match)
{
    switch (match.id) {
    case RouteId::AuthLogin: return createLoginScreen(scope, match);
    case RouteId::AuthRegister: return createRegisterScreen(scope, match);
    case RouteId::AuthForgot: return createForgotPasswordScreen(scope, match);
    case RouteId::AuthVerify: return createVerifyEmailScreen(scope, match);
    case RouteId::AuthReset: return createResetPasswordScreen(scope, match);
    case RouteId::Profile: return createProfileScreen(scope, match);
    case RouteId::Browse: return createBrowseScreen(scope, match);
    case RouteId::Design: return createDesignGalleryScreen(scope, match);
    case RouteId::Filters: return createFiltersScreen(scope, match);
    // The match is not passed on, so anything the search screen should learn from its route would
    // have to be added to the hooks or to the factory's parameters.
    case RouteId::Search: return createSearchScreen(scope, searchHooks(scope));
    case RouteId::Projects: return createProjectsScreen(scope, match);
    // Projects and Project differ by one letter but lead to the list and to the detail screen;
    // Labels and Label, and Habits and Habit, are paired the same way.
    case RouteId::Project: return createProjectDetailScreen(scope, match);
    case RouteId::Labels: return createLabelsScreen(scope, match);
    case RouteId::Label: return createLabelDetailScreen(scope, match);
    case RouteId::Inbox: return createInboxScreen(scope, match);
    case RouteId::Assigned: return createAssignedToMeScreen(scope, match);
    case RouteId::Today: return createTodayScreen(scope, match);
    case RouteId::Upcoming: return createUpcomingScreen(scope, match);
    case RouteId::Archive: return createArchiveScreen(scope, match);
    case RouteId::Settings: return createSettingsScreen(scope, match);
    case RouteId::SettingsSection: return createSettingsSectionScreen(scope, match);
    case RouteId::Habits: return createHabitsScreen(scope, match);
    case RouteId::HabitNew: return createHabitFormScreen(scope, match);
    case RouteId::Habit: return createHabitDetailScreen(scope, match);
    case RouteId::HabitEdit: return createHabitEditScreen(scope, match);
    case RouteId::Mentions: return createMentionsScreen(scope, match);
    case RouteId::Notifications: return createNotificationCenterScreen(scope, match);
    case RouteId::Task: return createTaskDetailScreen(scope, match);
    case RouteId::Join: return createJoinProjectScreen(scope, match);
    case RouteId::ProjectGuest: return createGuestLinksScreen(scope, match);
    case RouteId::Reports: return createReportsScreen(scope, match);
    // Because of this default, a RouteId added without a case still compiles and shows the
    // placeholder, and the compiler's usual switch warning stays silent. A new screen has to be
    // entered above by hand.
    default: return createRoutePlaceholder(scope, match);
    }
}

} // namespace korvane
