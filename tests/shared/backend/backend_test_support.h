/*
 * Gives backend tests a real client wired to a scripted HTTP server, an in-memory secret store and
 * a clock they can move. A test sets a handler, calls through the client and then reads the
 * recorded requests or stored entries. The session and configuration builders also work without
 * the fixture.
 */
#pragma once

#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {

// `expiresAt` is absolute, in Unix seconds, while `expiresIn` is a separate length that stays 3600
// unless passed. signIn with a lifetime of 60 at kStart sends expires_at 1800000060 beside
// expires_in 3600.
inline QByteArray sessionJson(const QString& access, const QString& refresh, qint64 expiresAt,
                              const QString& userId = QStringLiteral("user-1"), qint64 expiresIn = 3600)
{
    const QJsonObject user{{QStringLiteral("id"), userId},
                           {QStringLiteral("email"), QStringLiteral("a@example.com")},
                           {QStringLiteral("created_at"), QStringLiteral("2026-01-02T03:04:05Z")},
                           {QStringLiteral("identities"), QJsonArray{QJsonObject{}}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("access_token"), access},
                                     {QStringLiteral("refresh_token"), refresh},
                                     {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                     {QStringLiteral("expires_in"), expiresIn},
                                     {QStringLiteral("expires_at"), expiresAt},
                                     {QStringLiteral("user"), user}})
        .toJson(QJsonDocument::Compact);
}

// A client configuration for a test server: its address, the tests' public key.
inline BackendConfig testBackendConfig(const QUrl& baseUrl, std::chrono::milliseconds timeout,
                                       const QString& publicKey = QStringLiteral("public-key"))
{
    BackendConfig config;
    config.baseUrl = baseUrl;
    config.publicKey = publicKey;
    config.requestTimeout = timeout;
    return config;
}

// A backend client talking to a scripted fake server, with a clock the test sets.
class BackendClientFixture : public testing::Test
{
protected:
    static constexpr qint64 kStart = 1'800'000'000;

    BackendClientFixture()
    {
        client = std::make_unique<BackendClient>(testBackendConfig(server.baseUrl(), std::chrono::milliseconds(400)),
                                                 &secrets);
        // Reads `now` on each call, so a test moves the client's time by assigning to the member.
        client->auth().setClock([this] { return now; });
    }

    AuthClient& auth() { return client->auth(); }
    RestClient& rest() { return client->rest(); }

    // Signs in through the fake server with a session that expires in `lifetime` seconds.
    void signIn(const QString& access = QStringLiteral("access-1"), qint64 lifetime = 3600)
    {
        server.setHandler([&](const RecordedRequest&) {
            return FakeResponse::json(200, sessionJson(access, QStringLiteral("refresh-1"), now + lifetime));
        });
        await(auth().signInWithPassword(QStringLiteral("a@example.com"), QStringLiteral("secret-pass")));
        // The handler refers to this call's parameters, so it must not outlive the call. Later
        // requests need a handler of their own.
        server.setHandler({});
    }

    qint64 now = kStart;
    FakeHttpServer server;
    InMemorySecretStore secrets;
    // Declared last so that it is destroyed first, while the server, store and clock it uses still
    // exist.
    std::unique_ptr<BackendClient> client;
};

} // namespace korvane::test
