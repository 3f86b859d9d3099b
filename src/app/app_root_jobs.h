#pragma once

#include "features/shell/application/app_root_state.h"

namespace korvane {

class KorvaneDatabase;
class ProviderScope;
class WidgetActionGate;

// What the root state sets off, carried out on the window's account: onboarding,
// reminders and the digest, the migrations, the widgets' pending actions,
// archiving, the calendar day and the session guard.
AppRootJobs appRootJobs(ProviderScope& scope, KorvaneDatabase& db, WidgetActionGate& widgetGate);

} // namespace korvane
