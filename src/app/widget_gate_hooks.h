#pragma once

#include "features/widgets_bridge/application/widget_action_gate.h"

namespace korvane {

class AuthGateway;
class KorvaneDatabase;
class ProviderScope;

// What the home-screen widgets' actions act on: the signed-in user, the task a link
// names, and completing or postponing it to tomorrow.
WidgetActionGate::Hooks widgetGateHooks(AuthGateway& auth, ProviderScope& scope, KorvaneDatabase& db);

} // namespace korvane
