#pragma once

#include "local_backend/backend_reply.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

struct BackendRequest;

// Test-only faults: "fail the N-th request to a path" in one of several ways. Off
// unless the backend is started with --enable-faults; set through /__dev/faults.
struct Fault
{
    enum class Kind { Close, Timeout, Status, CutStream };
    Kind kind = Kind::Status;
    int status = 500;
    int cutAfterLines = 0;
};

class FaultPlan
{
public:
    // Rules: [{"path":"/rest/v1/","nth":2,"times":1,"kind":"status","status":503}, ...];
    // kinds: "close" (connection dropped mid-answer), "timeout" (never answered),
    // "status" (an error answer), "cut" (a sync stream ends after "after_lines" lines).
    // False on bad input.
    bool setRules(const QJsonArray& rules, QString* error);
    void clear() { m_rules.clear(); }
    QJsonArray describe() const;

    // Counts the request against every rule and returns the fault that hits it, if any.
    std::optional<Fault> take(const BackendRequest& request);
    // The answer a Status fault gives.
    static BackendReply statusReply(const BackendRequest& request, int status);

private:
    struct Rule
    {
        QString path;
        int nth = 1;
        int times = 1;
        Fault fault;
        int seen = 0;
    };
    QList<Rule> m_rules;
};

} // namespace korvane
