/*
 * Keeps a stack of locations and turns each requested address into the screen to show. navigate()
 * asks the leave guard, lets resolve() follow the redirects, changes the stack and ends in
 * applyCurrent(), which updates the match and emits locationChanged. The stack is never empty,
 * since its last entry is read without a check. Side effects of a redirect, and the recording of
 * visited locations, are queued on the event loop so that they run after the navigation that
 * caused them.
 */
#include "features/navigation/application/app_router.h"

#include "features/navigation/application/mobile_nav_history.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "features/navigation/domain/location_paths.h"

#include <QDebug>

namespace korvane {

namespace {

// A redirect chain longer than this is a loop.
constexpr int kMaxRedirects = 8;

bool isRecordable(const QString& location)
{
    return !location.startsWith(QStringLiteral("/auth/")) && !location.startsWith(QStringLiteral("/task/"))
        && !location.startsWith(QStringLiteral("/guest"))
        // An older invite code rides in the join location's query: a secret, never kept.
        && !location.startsWith(QStringLiteral("/join"));
}

} // namespace

AppRouter::AppRouter(AppRouterHooks hooks, MobileNavHistory& history, WidgetQuickAddRequest& quickAdd,
                     WidgetRescheduleRequest& reschedule, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_history(history)
    , m_quickAdd(quickAdd)
    , m_reschedule(reschedule)
{
    // Gives the stack an entry before the first navigation runs, so that location() and path() are
    // valid from the start.
    m_stack.append(QUrl(QStringLiteral("/today")));
    navigate(QStringLiteral("/today"), Mode::Go);
}

QString AppRouter::location() const
{
    return relativeLocation(m_stack.last());
}

QString AppRouter::path() const
{
    return m_stack.last().path(QUrl::FullyEncoded);
}

void AppRouter::go(const QString& location)
{
    navigate(location, Mode::Go);
}

void AppRouter::push(const QString& location)
{
    navigate(location, Mode::Push);
}

void AppRouter::setLeaveGuard(QObject* owner, std::function<bool()> mayLeave)
{
    m_leaveOwner = owner;
    m_mayLeave = std::move(mayLeave);
}

bool AppRouter::mayLeave()
{
    // Once the owner is null, its function is dropped without being called, since it may refer to
    // the object that is gone.
    if (!m_leaveOwner) {
        m_mayLeave = nullptr;
        return true;
    }
    return !m_mayLeave || m_mayLeave();
}

bool AppRouter::pop()
{
    // canPop() is tested first, so the guard is not asked about a step that cannot happen.
    if (!canPop() || !mayLeave())
        return false;
    m_stack.removeLast();
    applyCurrent();
    return true;
}

void AppRouter::refresh()
{
    // Sends the current address through the redirects again, which matters when their conditions,
    // such as being signed in, have changed.
    navigate(m_stack.last().toString(QUrl::FullyEncoded), Mode::Replace);
}

void AppRouter::navigate(const QString& location, Mode mode)
{
    // Replace skips the guard: it re-applies the redirect rules, and a guard could otherwise hold
    // the user on a page they no longer have access to.
    if (mode != Mode::Replace && !mayLeave())
        return;
    const std::optional<QUrl> resolved = resolve(location);
    if (!resolved)
        return;
    switch (mode) {
    case Mode::Go:
        m_stack = {*resolved};
        break;
    case Mode::Push:
        m_stack.append(*resolved);
        break;
    case Mode::Replace:
        // An unchanged address returns early, which keeps the pages pushed beneath it and emits no
        // signal.
        if (*resolved == m_stack.last())
            return;
        // A redirect after sign-in or sign-out leaves nothing pushed behind it.
        m_stack = {*resolved};
        break;
    }
    applyCurrent();
}

std::optional<QUrl> AppRouter::resolve(const QString& location)
{
    QUrl url(location);
    // Each step can lead to another redirect, so the rules run again on the new address until they
    // give no target or the same one. The effects of each step are scheduled, including those of
    // addresses passed on the way.
    for (int step = 0; step < kMaxRedirects; ++step) {
        const RedirectDecision decision = redirectFor(url, context());
        schedule(decision.effects);
        if (!decision.target || *decision.target == url.toString(QUrl::FullyEncoded))
            break;
        url = QUrl(*decision.target);
    }
    if (!url.scheme().isEmpty()) {
        // A web invite address carries its secret in the fragment, which the join
        // page reads from the current location.
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        url = QUrl(relativeLocation(url));
        if (!fragment.isEmpty())
            url.setFragment(fragment);
    }
    if (!matchRoute(url.path(QUrl::FullyEncoded))) {
        qWarning() << "router: no screen for" << url.path() << "- opening /today";
        url = QUrl(QStringLiteral("/today"));
        // The fallback is subject to the redirects too, so an unknown address cannot bring
        // somebody to /today when the rules send them elsewhere.
        if (auto decision = redirectFor(url, context()); decision.target)
            url = QUrl(*decision.target);
    }
    return url;
}

void AppRouter::applyCurrent()
{
    // The match and its query are set before the signal, so that listeners read the new state.
    m_match = matchRoute(path()).value_or(RouteMatch{RouteId::Today, {}, {}});
    m_match.query = QUrlQuery(currentUrl());
    recordLocation();
    Q_EMIT locationChanged();
}

void AppRouter::recordLocation()
{
    const QString current = location();
    if (!isRecordable(current))
        return;
    // Deferred, so no state changes while a location is being computed; a router
    // that is gone by then records nothing.
    QMetaObject::invokeMethod(
        this,
        [this, current] {
            m_history.push(current);
            if (m_hooks.recordRecentView) {
                // Recording is a side matter: a std::exception from the hook is logged here and
                // does not escape into Qt's event loop.
                try {
                    m_hooks.recordRecentView(current);
                } catch (const std::exception& error) {
                    qWarning() << "recording a recent view failed:" << error.what();
                }
            }
        },
        Qt::QueuedConnection);
}

void AppRouter::resetExternalEntryState(bool keepQuickAdd, bool keepReschedule)
{
    QMetaObject::invokeMethod(
        this,
        [this, keepQuickAdd, keepReschedule] {
            // Whether the form is open is asked when the queued job runs, not when it was
            // scheduled. The overlays stay only if the caller wants to keep the quick add and its
            // form is open at that moment.
            const bool keepForm = keepQuickAdd && m_hooks.quickAddFormOpen && m_hooks.quickAddFormOpen();
            if (m_hooks.closeOverlays && !keepForm)
                m_hooks.closeOverlays();
            if (!keepQuickAdd)
                m_quickAdd.consume();
            if (!keepReschedule)
                m_reschedule.consume();
        },
        Qt::QueuedConnection);
}

void AppRouter::schedule(const RedirectEffects& effects)
{
    // The reset has to be queued first. Jobs for the same object run in the order they were
    // posted, so consume() clears an old request before request() below sets the new one; the
    // other way round the new one would be lost.
    if (effects.reset)
        resetExternalEntryState(effects.reset->keepQuickAdd, effects.reset->keepReschedule);
    auto later = [this](std::function<void()> job) {
        QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
    };
    // The jobs copy what they need, because effects is a reference that may no longer be valid
    // when they run.
    if (effects.widgetAction && m_hooks.handleWidgetAction)
        later([this, uri = *effects.widgetAction] { m_hooks.handleWidgetAction(uri); });
    if (effects.rescheduleRequest)
        later([this] { m_reschedule.request(); });
    if (effects.quickAddRequest)
        later([this, due = effects.quickAddDue] { m_quickAdd.request(due); });
    if (effects.authCode && m_hooks.exchangeAuthCode)
        later([this, code = *effects.authCode] { m_hooks.exchangeAuthCode(code); });
}

RedirectContext AppRouter::context() const
{
    RedirectContext context;
    // Without this hook the user counts as signed out.
    context.signedIn = m_hooks.isSignedIn && m_hooks.isSignedIn();
    context.webHosts = m_hooks.webHosts;
    context.today = m_hooks.today ? m_hooks.today() : QDate::currentDate();
    return context;
}

} // namespace korvane
