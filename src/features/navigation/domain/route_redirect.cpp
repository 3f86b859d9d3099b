/*
 * Decides where a requested location really leads, given whether the user is signed in.
 * redirectFor tries web addresses first, then "korvane" links, drops foreign schemes and sites,
 * and leaves the rest to the rules for ordinary locations. The result is a decision: an optional
 * target plus effects such as a reset or a quick-add request. Apart from log lines nothing is
 * carried out here; the caller has to act on the effects. Links are passed through redactedForLog
 * before they are logged.
 */
#include "features/navigation/domain/route_redirect.h"

#include "features/navigation/domain/deep_link_paths.h"
#include "features/navigation/domain/location_paths.h"
#include "features/navigation/domain/route_table.h"
#include "shared/util/log_redaction.h"

#include <QDebug>
#include <QUrlQuery>

namespace korvane {

namespace {

QString loggedIn(bool signedIn)
{
    return signedIn ? QStringLiteral("true") : QStringLiteral("false");
}

QString finalStep(const RedirectContext& context)
{
    return context.signedIn ? QStringLiteral("/today") : QStringLiteral("/auth/login");
}

// The fragment is parsed as if it were a query, so "#access_token=x" is found as well as
// "?access_token=x".
bool carriesRawTokens(const QUrl& uri)
{
    const QUrlQuery query(uri);
    const QUrlQuery fragment(uri.fragment(QUrl::FullyEncoded));
    for (const char* name : {"access_token", "refresh_token"}) {
        const QString key = QString::fromLatin1(name);
        if (query.hasQueryItem(key) || fragment.hasQueryItem(key))
            return true;
    }
    return false;
}

// A sign-in link is honoured only as a code for the PKCE exchange, which needs the
// verifier this app stored when it asked for the link. Tokens in a link are
// ignored: anyone could craft one to sign this app into a foreign account.
std::optional<QString> authCodeOf(const QUrl& uri)
{
    const QStringList elements = korvaneLinkElements(uri);
    const bool isAuthLink = !elements.isEmpty()
        && (elements.first() == QStringLiteral("auth") || elements.first() == QStringLiteral("confirm"));
    if (!isAuthLink)
        return std::nullopt;
    // The tokens merely cause this log line; a code in the same link is still returned.
    if (carriesRawTokens(uri))
        qDebug().noquote() << "[deeplink] ignoring session tokens carried by a link";
    const QString code = QUrlQuery(uri).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

// Handles the action links first, each returning with its own effects and finalStep as target;
// what remains is mapped to a location and adjusted for sign-in. The action effects are set for
// signed-out users too.
RedirectDecision korvaneLink(const QUrl& uri, const RedirectContext& context)
{
    qDebug().noquote() << "[deeplink] " + redactedForLog(uri) + " (loggedIn=" + loggedIn(context.signedIn) + ")";
    RedirectDecision decision;
    const QString host = uri.host().toLower();
    if (isWidgetActionUri(uri)) {
        decision.effects.reset = RedirectEffects::Reset{};
        decision.effects.widgetAction = uri;
        decision.target = finalStep(context);
        return decision;
    }
    if (host == QStringLiteral("reschedule-overdue")) {
        // The reset comes first among the effects, so the reschedule request is marked as kept;
        // the quick-add branch below does the same for its own flag.
        decision.effects.reset = RedirectEffects::Reset{false, true};
        decision.effects.rescheduleRequest = true;
        decision.target = finalStep(context);
        return decision;
    }
    if (host == QStringLiteral("quick-add")) {
        decision.effects.reset = RedirectEffects::Reset{true, false};
        decision.effects.quickAddRequest = true;
        // "today" is the one value of "due" that sets a date, and that date comes from the
        // context, not from the clock.
        if (QUrlQuery(uri).queryItemValue(QStringLiteral("due")) == QStringLiteral("today"))
            decision.effects.quickAddDue = context.today;
        decision.target = finalStep(context);
        return decision;
    }
    const QString target = korvaneDeepLinkPath(uri);
    qDebug().noquote() << "[deeplink] " + redactedForLog(uri) + " → " + redactedForLog(target);
    decision.effects.reset = RedirectEffects::Reset{};
    decision.effects.authCode = authCodeOf(uri);
    if (!context.signedIn) {
        decision.target = target.startsWith(QStringLiteral("/auth")) ? target : authRedirectPath(target);
    } else if (target.startsWith(QStringLiteral("/auth")) && target != QStringLiteral("/auth/reset")) {
        decision.target = QStringLiteral("/today");
    } else {
        decision.target = target;
    }
    return decision;
}

// Covers the short "/t/<id>" and "/p/<id>" addresses, both on the app's own https hosts and as
// bare paths without a scheme. No value means the address is not of this kind, and redirectFor
// goes on with its other rules.
std::optional<RedirectDecision> webAddress(const QUrl& uri, const RedirectContext& context)
{
    const QString scheme = uri.scheme().toLower();
    // The host is lower-cased before the lookup, so an entry of webHosts with capitals would never
    // match.
    const bool ownSite = scheme == QStringLiteral("https") && context.webHosts.contains(uri.host().toLower());
    if (!ownSite && !scheme.isEmpty())
        return std::nullopt;
    const std::optional<QString> target = webAddressPath(uri);
    if (!target)
        return std::nullopt;
    qDebug().noquote() << "[deeplink] " + redactedForLog(uri) + " → " + redactedForLog(*target) + " (loggedIn="
            + loggedIn(context.signedIn) + ")";
    RedirectDecision decision;
    decision.effects.reset = RedirectEffects::Reset{};
    decision.target = context.signedIn ? *target : authRedirectPath(*target);
    return decision;
}

// A decision without a target lets the location stand. That is the outcome for a signed-in user on
// a normal page, and for a signed-out one on an "/auth" page.
RedirectDecision ordinaryLocation(const QUrl& uri, const RedirectContext& context)
{
    RedirectDecision decision;
    const QString path = uri.path(QUrl::FullyEncoded);
    const bool onAuth = path.startsWith(QStringLiteral("/auth"));
    if (path.startsWith(QStringLiteral("/guest"))) {
        decision.target = finalStep(context);
    } else if (!context.signedIn && !onAuth) {
        // Signed out at "/task/42?a=1", the target is "/auth/login?next=%2Ftask%2F42%3Fa%3D1"; the
        // encoding keeps the inner query from mixing with the outer one.
        decision.target = authRedirectPath(resumableLocation(uri));
    } else if (context.signedIn && onAuth && path != QStringLiteral("/auth/reset")) {
        // Once signed in, "/auth/login?next=%2Finbox" leads to "/inbox"; a missing or refused
        // "next" leads to "/today".
        decision.target = validatedNextPath(uri).value_or(QStringLiteral("/today"));
    }
    return decision;
}

} // namespace

RedirectDecision redirectFor(const QUrl& location, const RedirectContext& context)
{
    if (auto web = webAddress(location, context))
        return *web;
    const QString scheme = location.scheme().toLower();
    if (scheme == QStringLiteral("korvane"))
        return korvaneLink(location, context);
    const bool ownSite = scheme == QStringLiteral("https") && context.webHosts.contains(location.host().toLower());
    if (!scheme.isEmpty() && !ownSite) {
        // Another site or scheme has no location here.
        qDebug().noquote() << "[deeplink] ignoring " + redactedForLog(location);
        return RedirectDecision{finalStep(context), {}};
    }
    return ordinaryLocation(location, context);
}

} // namespace korvane
