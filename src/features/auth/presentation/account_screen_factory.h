#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The pages outside the shell for signing in, registering and recovering access.
// Each reads "next" (and "email") from the location and navigates through the
// window's router.
QWidget* createLoginScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createRegisterScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createForgotPasswordScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createVerifyEmailScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createResetPasswordScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
