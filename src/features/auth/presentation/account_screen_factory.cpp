/*
 * Creates the account screens for the router. Each factory takes the shared account actions from
 * the scope and the return path, for two of them also the e-mail, from the matched location. The
 * new screen then passes through followNavigation, which ties its navigation requests to the
 * router. No parent is given here, so the caller has to place the returned widget or delete it.
 */
#include "features/auth/presentation/account_screen_factory.h"

#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/reset_password_screen.h"
#include "features/auth/presentation/verify_email_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"

namespace korvane {

namespace {

// A template, because the connection needs the concrete screen type to name its
// navigationRequested signal. The router is the context object, so the connection ends when either
// the screen or the router is destroyed, and the captured pointer is not used after that.
template<typename Screen>
QWidget* followNavigation(ProviderScope& scope, Screen* screen)
{
    AppRouter* router = scope.read(appRouterProvider);
    QObject::connect(screen, &Screen::navigationRequested, router, [router](const QString& location) { router->go(location); });
    return screen;
}

// The provider's value is dereferenced unchecked, so it must not be null when a screen is created.
AccountActions& actionsOf(ProviderScope& scope)
{
    return *scope.read(accountActionsProvider);
}

QString nextOf(const RouteMatch& match)
{
    return match.queryValue(QStringLiteral("next"));
}

QString emailOf(const RouteMatch& match)
{
    return match.queryValue(QStringLiteral("email"));
}

} // namespace

QWidget* createLoginScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new LoginScreen(actionsOf(scope), nextOf(match)));
}

QWidget* createRegisterScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new RegisterScreen(actionsOf(scope), nextOf(match)));
}

QWidget* createForgotPasswordScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new ForgotPasswordScreen(actionsOf(scope), nextOf(match)));
}

QWidget* createVerifyEmailScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new VerifyEmailScreen(actionsOf(scope), emailOf(match), nextOf(match)));
}

QWidget* createResetPasswordScreen(ProviderScope& scope, const RouteMatch& match)
{
    return followNavigation(scope, new ResetPasswordScreen(actionsOf(scope), emailOf(match), nextOf(match)));
}

} // namespace korvane
