#pragma once

#include "features/sync/application/sync_backend.h"
#include "shared/backend/backend_error.h"

#include <QList>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <functional>
#include <memory>

namespace korvane::test {

// One request the connector made of the backend.
struct BackendCall
{
    enum class Kind { Upsert, Update, Remove, Rpc };

    Kind kind = Kind::Upsert;
    // The table, or the procedure's name.
    QString target;
    QJsonArray rows;
    QJsonObject values;
    QList<QPair<QString, QString>> filters;
    QString onConflict;
    ConflictResolution resolution = ConflictResolution::MergeDuplicates;
};

// A backend that records every request and answers from a script: the script's
// value (null by default) or what it throws.
class FakeSyncBackend : public SyncBackend
{
public:
    std::optional<SyncSession> session = SyncSession{QStringLiteral("token-1"), QStringLiteral("u1"),
                                                     QStringLiteral("anna@example.org"), std::nullopt};
    QUrl endpoint = QUrl(QStringLiteral("http://127.0.0.1:1"));
    std::function<QJsonValue(const BackendCall&)> respond = [](const BackendCall&) { return QJsonValue(); };
    QList<BackendCall> calls;
    int refreshes = 0;
    // While set, each request waits, as on a slow network, until the test lets it
    // be answered.
    bool holdRequests = false;

    std::optional<SyncSession> currentSession() const override { return session; }
    QUrl syncEndpoint() const override { return endpoint; }

    QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution) override
    {
        BackendCall call{BackendCall::Kind::Upsert, table, rows, {}, {}, onConflict, resolution};
        co_await answer(call);
    }
    QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters) override
    {
        BackendCall call{BackendCall::Kind::Update, table, {}, values, items(filters), {}, {}};
        co_await answer(call);
    }
    QCoro::Task<> remove(QString table, QList<RestFilter> filters) override
    {
        BackendCall call{BackendCall::Kind::Remove, table, {}, {}, items(filters), {}, {}};
        co_await answer(call);
    }
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override
    {
        BackendCall call{BackendCall::Kind::Rpc, name, {}, parameters, {}, {}, {}};
        co_return co_await answer(call);
    }
    QCoro::Task<> refreshSession() override
    {
        ++refreshes;
        co_return;
    }

    // Requests waiting to be answered, oldest first.
    qsizetype heldRequests() const { return m_held.size(); }
    // Answers the oldest waiting request (once the event loop runs).
    void releaseOldest() { m_held.takeFirst()->finish(); }

    // Requests other than the profile guarantee.
    QList<BackendCall> dataCalls() const
    {
        QList<BackendCall> result;
        for (const BackendCall& call : calls) {
            if (call.target != QLatin1String("profiles"))
                result.append(call);
        }
        return result;
    }

private:
    static QList<QPair<QString, QString>> items(const QList<RestFilter>& filters)
    {
        QList<QPair<QString, QString>> result;
        for (const RestFilter& filter : filters)
            result.append(filter.queryItem());
        return result;
    }

    QCoro::Task<QJsonValue> answer(BackendCall call)
    {
        calls.append(call);
        if (holdRequests) {
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            m_held.append(gate);
            co_await gate->future();
        }
        co_return respond(call);
    }

    QList<std::shared_ptr<QPromise<void>>> m_held;
};

// The failure the backend client throws for an HTTP answer (0: no answer).
inline BackendError backendFailure(int status, const QString& code = {}, const QString& message = QStringLiteral("refused"))
{
    if (status == 0)
        return BackendError::network(QStringLiteral("connection refused"));
    return BackendError(isRetryableStatus(status) ? BackendError::Kind::Retryable : BackendError::Kind::Api, message, status, code);
}

} // namespace korvane::test

namespace korvane::test {

// Passes every request to a real backend, except that the next table or procedure
// requests fail (inside the request's task, as the real client does) with the given HTTP statuses first (0: no answer).
class FlakySyncBackend : public SyncBackend
{
public:
    explicit FlakySyncBackend(SyncBackend& inner)
        : m_inner(inner)
    {
    }

    QList<int> failures;
    int failed = 0;
    // Where the sync stream is opened instead of the backend's own address.
    std::optional<QUrl> syncEndpointOverride;

    std::optional<SyncSession> currentSession() const override { return m_inner.currentSession(); }
    QUrl syncEndpoint() const override { return syncEndpointOverride.value_or(m_inner.syncEndpoint()); }
    QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution) override
    {
        failIfScripted();
        co_await m_inner.upsert(std::move(table), std::move(rows), std::move(onConflict), resolution);
    }
    QCoro::Task<> upsertBuilt(QString table, QJsonArray rows, UpsertBody body, QString onConflict,
                              ConflictResolution resolution) override
    {
        failIfScripted();
        co_await m_inner.upsertBuilt(std::move(table), std::move(rows), std::move(body), std::move(onConflict), resolution);
    }
    QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters) override
    {
        failIfScripted();
        co_await m_inner.update(std::move(table), std::move(values), std::move(filters));
    }
    QCoro::Task<> remove(QString table, QList<RestFilter> filters) override
    {
        failIfScripted();
        co_await m_inner.remove(std::move(table), std::move(filters));
    }
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override
    {
        failIfScripted();
        co_return co_await m_inner.rpc(std::move(name), std::move(parameters));
    }
    QCoro::Task<> refreshSession() override { co_await m_inner.refreshSession(); }

private:
    void failIfScripted()
    {
        if (failures.isEmpty())
            return;
        ++failed;
        throw backendFailure(failures.takeFirst());
    }

    SyncBackend& m_inner;
};

} // namespace korvane::test
