#pragma once

#include "features/sync/application/sync_backend.h"

#include <QList>

#include <functional>

namespace korvane::test {

// A backend that records every call and answers from a script (204 by default).
class FakeSyncBackend : public SyncBackend
{
public:
    std::optional<SyncSession> session = SyncSession{QStringLiteral("token-1"), QStringLiteral("u1"),
                                                     QStringLiteral("anna@example.org"), std::nullopt};
    QUrl endpoint = QUrl(QStringLiteral("http://127.0.0.1:1"));
    std::function<RestAnswer(const RestCall&)> respond = [](const RestCall&) { return RestAnswer{204, {}, {}}; };
    QList<RestCall> calls;
    int refreshes = 0;

    std::optional<SyncSession> currentSession() const override { return session; }
    QUrl syncEndpoint() const override { return endpoint; }
    QCoro::Task<RestAnswer> send(RestCall call) override
    {
        calls.append(call);
        co_return respond(call);
    }
    QCoro::Task<> refreshSession() override
    {
        ++refreshes;
        co_return;
    }

    // Calls other than the profile guarantee.
    QList<RestCall> dataCalls() const
    {
        QList<RestCall> result;
        for (const RestCall& call : calls) {
            if (call.path != QLatin1String("profiles"))
                result.append(call);
        }
        return result;
    }
};

inline RestAnswer refusal(int status, const QString& code, const QString& message)
{
    return RestAnswer{status, QStringLiteral(R"({"code":"%1","details":null,"hint":null,"message":"%2"})").arg(code, message).toUtf8(), {}};
}

} // namespace korvane::test
