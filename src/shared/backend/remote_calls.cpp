/*
 * Forwards table look-ups and procedure calls unchanged to a RestClient, whose exceptions pass
 * through to the caller. The client is held by reference, so it must outlive this object and its
 * running tasks.
 */
#include "shared/backend/remote_calls.h"

#include "shared/backend/rest_client.h"

namespace korvane {

QCoro::Task<QJsonArray> RestRemoteCalls::select(QString table, QStringList columns, QList<RestFilter> filters,
                                                std::optional<int> limit)
{
    co_return co_await m_rest.select(std::move(table), std::move(columns), std::move(filters), limit);
}

QCoro::Task<QJsonValue> RestRemoteCalls::rpc(QString name, QJsonObject parameters)
{
    co_return co_await m_rest.rpc(std::move(name), std::move(parameters));
}

} // namespace korvane
