/*
 * Binds the router's questions and orders to the account, the widget gate and the main window. The
 * closures hold `auth`, `scope` and `widgetGate` by reference, so all three must outlive the
 * returned hooks. The user, the window and the recorder are looked up on each call, so a sign-in
 * or a window that comes later is seen without building the hooks again.
 */
#include "app/app_router_hooks.h"

#include "app/auth_gateway.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/search/application/recent_views_recorder.h"
#include "features/search/application/search_providers.h"
#include "features/widgets_bridge/application/widget_action_gate.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/best_effort.h"
#include "shared/widgets/overlay_registry.h"

#include <QApplication>
#include <QWidget>

namespace korvane {

AppRouterHooks appRouterHooks(AuthGateway& auth, ProviderScope& scope, WidgetActionGate& widgetGate,
                              std::function<QWidget*()> window, const QStringList& webHosts)
{
    AppRouterHooks hooks;
    hooks.isSignedIn = [&auth] { return auth.currentUser().has_value(); };
    // With no window yet the answer is false and the form is not asked for.
    hooks.quickAddFormOpen = [window] { return window() && openQuickAddForm(window()) != nullptr; };
    // Last use of `window`, hence the move: a hook that copies it has to be set before this one.
    hooks.closeOverlays = [window = std::move(window)] {
        // The kit's sheets, dialogs and menus, then any other dialog left over the pages.
        OverlayRegistry::instance().closeAll(window());
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != window() && widget->isVisible() && widget->isModal())
                widget->close();
        }
    };
    hooks.handleWidgetAction = [&widgetGate](const QUrl& link) {
        tryBestEffortSync([&] { widgetGate.handle(link); });
    };
    hooks.exchangeAuthCode = [&auth](const QString& code) { auth.exchangeCode(code); };
    hooks.recordRecentView = [&scope](const QString& location) { scope.read(recentViewsRecorderProvider)->record(location); };
    hooks.webHosts = webHosts;
    return hooks;
}

} // namespace korvane
