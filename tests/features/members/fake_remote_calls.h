/*
 * Stands in for the remote backend in tests: a call is recorded and then answered by a replaceable
 * handler, so a test sets the handlers first and reads the records afterwards. A test that sets no
 * handler gets an empty array or a default JSON value.
 */
#pragma once

#include "shared/backend/remote_calls.h"
#include "shared/backend/backend_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

namespace korvane::test {

// Answers select and rpc from canned handlers and records what was asked.
class FakeRemoteCalls : public RemoteCalls
{
public:
    struct Select
    {
        QString table;
        QList<QPair<QString, QString>> filters; // decoded query items
        std::optional<int> limit;
    };

    std::function<QJsonArray(const Select&)> onSelect = [](const Select&) { return QJsonArray(); };
    std::function<QJsonValue(const QString&, const QJsonObject&)> onRpc = [](const QString&, const QJsonObject&) {
        return QJsonValue();
    };
    QList<Select> selects;

    // Every select finds the one profile `userId` named `displayName`.
    void answerWithProfile(const QString& userId, const QString& displayName)
    {
        // Captured by value below, so the handler stays valid after this call returns.
        const QJsonArray rows{QJsonObject{{QStringLiteral("id"), userId}, {QStringLiteral("display_name"), displayName}}};
        onSelect = [rows](const Select&) { return rows; };
    }
    QList<QPair<QString, QJsonObject>> rpcs;

    // The column list is ignored: it is neither recorded nor passed to the handler.
    QCoro::Task<QJsonArray> select(QString table, QStringList, QList<RestFilter> filters,
                                   std::optional<int> limit) override
    {
        Select call{table, {}, limit};
        for (const RestFilter& filter : filters)
            call.filters << filter.queryItem();
        // Recorded before the handler runs, so a call whose handler throws is still on record.
        selects << call;
        co_return onSelect(call);
    }

    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override
    {
        rpcs << qMakePair(name, parameters);
        co_return onRpc(name, parameters);
    }
};

} // namespace korvane::test
