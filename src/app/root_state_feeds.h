#pragma once

#include <memory>
#include <vector>

class QObject;

namespace korvane {

class AppRootState;
class KorvaneDatabase;
class ProviderScope;

// Feeds the root state what its reactions follow: the settings, the lists the
// screens show (they follow the calendar day), all open tasks, the projects and the
// sync status. The sources are kept in `watches`; the connections end with `context`.
void feedRootState(AppRootState& rootState, ProviderScope& scope, KorvaneDatabase& db, QObject* context,
                   std::vector<std::shared_ptr<QObject>>& watches);

// Tells the root state when the application turns active, inactive, hidden or
// suspended.
void followAppLifecycle(AppRootState& rootState, QObject* context);

} // namespace korvane
