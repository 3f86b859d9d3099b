#pragma once

#include "local_backend/rpc_call.h"

#include <QHash>
#include <QList>

namespace korvane {

// Joining a project by its older invite code or by an invite link's token. Wrong
// link passwords are counted per caller and link; too many in a short time are refused.
class ProjectJoinProcedures
{
public:
    RpcResult joinByCode(const RpcCall& call);
    RpcResult joinByToken(const RpcCall& call);

private:
    bool isRateLimited(const QString& key) const;
    void recordFailure(const QString& key);

    QHash<QString, QList<qint64>> m_failedAttemptsMs;
};

} // namespace korvane
