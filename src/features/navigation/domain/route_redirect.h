#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace korvane {

// What the redirect asks the router to do after it has returned, in this order.
struct RedirectEffects
{
    struct Reset
    {
        bool keepQuickAdd = false;
        bool keepReschedule = false;
        bool operator==(const Reset&) const = default;
    };
    std::optional<Reset> reset;
    std::optional<QUrl> widgetAction;
    bool rescheduleRequest = false;
    bool quickAddRequest = false;
    std::optional<QDate> quickAddDue;
    // The one-time code of a sign-in link, to be exchanged with this app's verifier.
    std::optional<QString> authCode;

    bool isEmpty() const
    {
        return !reset && !widgetAction && !rescheduleRequest && !quickAddRequest && !authCode;
    }
};

struct RedirectDecision
{
    std::optional<QString> target; // none: stay on the location
    RedirectEffects effects;
};

struct RedirectContext
{
    bool signedIn = false;
    QStringList webHosts; // lower-case host names of the web application
    QDate today;
};

// The router's redirect hook for one location (a path, a web address or a
// "korvane" link).
RedirectDecision redirectFor(const QUrl& location, const RedirectContext& context);

} // namespace korvane
