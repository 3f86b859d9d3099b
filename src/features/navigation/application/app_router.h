#pragma once

#include "features/navigation/domain/route_redirect.h"
#include "features/navigation/domain/route_table.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvane {

class MobileNavHistory;
class WidgetQuickAddRequest;
class WidgetRescheduleRequest;

// What the router needs from the rest of the window. Every member may be empty.
struct AppRouterHooks
{
    std::function<bool()> isSignedIn;
    std::function<QDate()> today;
    // Closes the sheets, dialogs and menus open over the pages.
    std::function<void()> closeOverlays;
    // Whether a quick-add form is open: a quick-add link then leaves it, and what is
    // typed in it, where it is.
    std::function<bool()> quickAddFormOpen;
    std::function<void(const QUrl&)> handleWidgetAction;
    // Completes a sign-in link through the PKCE exchange.
    std::function<void(const QString&)> exchangeAuthCode;
    std::function<void(const QString&)> recordRecentView;
    QStringList webHosts;
};

// The main window's one router: a stack of locations (go replaces it, push adds on
// top), guarded by the redirect rules, feeding the back history.
class AppRouter : public QObject
{
    Q_OBJECT

public:
    AppRouter(AppRouterHooks hooks, MobileNavHistory& history, WidgetQuickAddRequest& quickAdd,
              WidgetRescheduleRequest& reschedule, QObject* parent = nullptr);

    // Path and query of the current location.
    QString location() const;
    QString path() const;
    QUrl currentUrl() const { return m_stack.last(); }
    const RouteMatch& match() const { return m_match; }
    int depth() const { return static_cast<int>(m_stack.size()); }

    void go(const QString& location);
    void push(const QString& location);
    bool canPop() const { return m_stack.size() > 1; }
    bool pop();
    // Runs the redirect again on the current location (after a sign-in or sign-out).
    void refresh();

    // The page shown may keep itself when left by go, push or pop (a task page whose
    // typed text cannot be stored yet says why and stays). Ends with `owner`; a
    // redirect after sign-in or sign-out is never held.
    void setLeaveGuard(QObject* owner, std::function<bool()> mayLeave);

    // Closes what is open over the pages and consumes the external requests, unless kept.
    void resetExternalEntryState(bool keepQuickAdd = false, bool keepReschedule = false);

Q_SIGNALS:
    void locationChanged();

private:
    enum class Mode { Go, Push, Replace };

    void navigate(const QString& location, Mode mode);
    std::optional<QUrl> resolve(const QString& location);
    void schedule(const RedirectEffects& effects);
    void applyCurrent();
    void recordLocation();
    RedirectContext context() const;
    bool mayLeave();

    AppRouterHooks m_hooks;
    MobileNavHistory& m_history;
    WidgetQuickAddRequest& m_quickAdd;
    WidgetRescheduleRequest& m_reschedule;
    QList<QUrl> m_stack;
    RouteMatch m_match{RouteId::Today, {}, {}};
    QPointer<QObject> m_leaveOwner;
    std::function<bool()> m_mayLeave;
};

} // namespace korvane
