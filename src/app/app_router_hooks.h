#pragma once

#include "features/navigation/application/app_router.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace korvane {

class AuthGateway;
class ProviderScope;
class WidgetActionGate;

// What the window's router asks of the account and the window: whether someone is
// signed in, closing what is open over the pages (`window` is the main window, if
// any yet), carrying out a widget's action link, completing a sign-in link, noting a
// visited page, and the web hosts whose links open here.
AppRouterHooks appRouterHooks(AuthGateway& auth, ProviderScope& scope, WidgetActionGate& widgetGate,
                              std::function<QWidget*()> window, const QStringList& webHosts);

} // namespace korvane
