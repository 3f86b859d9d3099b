/*
 * Holds a list of rules that make chosen requests fail on purpose. setRules replaces the list from
 * JSON, take counts each request against it and returns the fault to apply, and describe reports
 * the rules with their counts. For status faults, statusReply writes an error body in the form of
 * the API the path belongs to.
 */
#include "local_backend/fault_plan.h"

#include "local_backend/auth_reply.h"
#include "local_backend/backend_request.h"
#include "local_backend/rest_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Read in both directions: setRules turns a name into a kind, and kindName turns it back for
// describe. A kind missing here cannot be set by a rule.
const QList<QPair<QString, Fault::Kind>> kKinds{{u"close"_s, Fault::Kind::Close},
                                                {u"timeout"_s, Fault::Kind::Timeout},
                                                {u"status"_s, Fault::Kind::Status},
                                                {u"cut"_s, Fault::Kind::CutStream}};

QString kindName(Fault::Kind kind)
{
    for (const auto& [name, value] : kKinds) {
        if (value == kind)
            return name;
    }
    return {};
}

} // namespace

// All or nothing: rules are gathered in a local list, so one bad rule leaves the current plan and
// its counts untouched. The error pointer must not be null, as it is written without a check.
bool FaultPlan::setRules(const QJsonArray& rules, QString* error)
{
    QList<Rule> parsed;
    for (const QJsonValue& value : rules) {
        const QJsonObject object = value.toObject();
        Rule rule;
        rule.path = object.value("path").toString();
        // Fields left out take defaults: a rule with only a path answers its first matching
        // request with status 500, once.
        rule.nth = object.value("nth").toInt(1);
        rule.times = object.value("times").toInt(1);
        const QString kind = object.value("kind").toString(u"status"_s);
        bool known = false;
        for (const auto& [name, candidate] : kKinds) {
            if (name == kind) {
                rule.fault.kind = candidate;
                known = true;
            }
        }
        rule.fault.status = object.value("status").toInt(500);
        rule.fault.cutAfterLines = object.value("after_lines").toInt(0);
        // The status range is checked for every kind, so a close rule carrying status 200 is
        // refused too.
        if (!known || rule.nth < 1 || rule.times < 1 || rule.fault.status < 400 || rule.fault.status > 599) {
            *error = u"bad fault rule: "_s + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
            return false;
        }
        parsed.append(rule);
    }
    m_rules = parsed;
    return true;
}

QJsonArray FaultPlan::describe() const
{
    QJsonArray list;
    for (const Rule& rule : m_rules) {
        list.append(QJsonObject{{"path", rule.path},
                                {"nth", rule.nth},
                                {"times", rule.times},
                                {"kind", kindName(rule.fault.kind)},
                                {"status", rule.fault.status},
                                {"after_lines", rule.fault.cutAfterLines},
                                {"seen", rule.seen}});
    }
    return list;
}

// Changes the counts, so it should run once per request; a second call would use up another turn
// of each matching rule.
std::optional<Fault> FaultPlan::take(const BackendRequest& request)
{
    // Development routes are neither failed nor counted, so a rule with a broad prefix cannot
    // block them.
    if (request.path.startsWith(u"/__dev/"_s))
        return std::nullopt;
    std::optional<Fault> hit;
    for (Rule& rule : m_rules) {
        // Paths match by prefix, and a rule with no path matches whatever gets this far.
        if (!request.path.startsWith(rule.path))
            continue;
        // Counting goes on after a hit, so a rule's count does not depend on the rules before it.
        ++rule.seen;
        // With nth 2 and times 3, requests 2, 3 and 4 fail and the fifth passes. When several
        // rules are due, the first in the list wins.
        if (!hit && rule.seen >= rule.nth && rule.seen < rule.nth + rule.times)
            hit = rule.fault;
    }
    return hit;
}

// Clients parse errors differently per API, so the path prefix decides the body's form, and paths
// under neither prefix get the sync service's nested error object.
BackendReply FaultPlan::statusReply(const BackendRequest& request, int status)
{
    if (request.path.startsWith(u"/auth/v1/"_s)) {
        const QString code = status == 429 ? u"over_request_rate_limit"_s : status == 401 ? u"no_authorization"_s
                                                                                           : u"unexpected_failure"_s;
        return authError(request, status, code, u"Injected fault"_s);
    }
    if (request.path.startsWith(u"/rest/v1/"_s)) {
        const QString code = status == 401 ? u"PGRST301"_s : status == 503 ? u"PGRST001"_s : u"XX000"_s;
        return RestError{status, code, u"Injected fault"_s}.reply();
    }
    return BackendReply::json(status, QJsonObject{{"error", QJsonObject{{"code", "PSYNC_S2003"},
                                                                       {"status", status},
                                                                       {"description", "Injected fault"},
                                                                       {"name", "ServiceError"}}}});
}

} // namespace korvane
