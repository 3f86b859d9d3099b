#pragma once

#include "shared/backend/rest_filter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

class RestClient;

// The backend calls the collaboration code makes: table look-ups and remote
// procedures. Failures throw BackendError.
class RemoteCalls
{
public:
    virtual ~RemoteCalls() = default;

    virtual QCoro::Task<QJsonArray> select(QString table, QStringList columns, QList<RestFilter> filters,
                                           std::optional<int> limit) = 0;
    virtual QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) = 0;
};

// RemoteCalls over the app's REST client.
class RestRemoteCalls : public RemoteCalls
{
public:
    explicit RestRemoteCalls(RestClient& rest)
        : m_rest(rest)
    {
    }

    QCoro::Task<QJsonArray> select(QString table, QStringList columns, QList<RestFilter> filters,
                                   std::optional<int> limit) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override;

private:
    RestClient& m_rest;
};

} // namespace korvane
