/*
 * Supplies auth tests with a client whose server, clock and secret store are all under the test's
 * control. The client's requests reach answer(), which plays the server and reads the members a
 * test changes, such as serverPassword and refreshAnswer. The same now feeds both the client's
 * clock and the expiry in the answers, so the two sides agree on the time. Declaration order
 * matters, because the client and the credentials store hold on to members declared above them.
 */
#pragma once

#include "database/device_settings.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/application/auth_session_guard.h"
#include "shared/backend/current_user.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/backend/backend_test_support.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/fake_http_server.h"

namespace korvane::test {

// The auth layer over a real in-memory database and a scripted auth server; the
// client is the process-wide one for the test's duration.
class AuthStateFixture : public DatabaseFixture
{
protected:
    AuthStateFixture()
    {
        // The body runs after all members exist, so the server already has an address and the
        // secret store can be passed by pointer.
        client = std::make_unique<BackendClient>(testBackendConfig(server.baseUrl(), std::chrono::milliseconds(2000)),
                                                 &secrets);
        client->auth().setClock([this] { return now; });
        publishBackendClient(client.get());
        repositoryHolder = std::make_unique<AuthRepository>(*client);
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
        // Comes last so that the handler is in place for whatever request initialisation may make.
        await(client->auth().initialize());
    }

    // Members are destroyed after this body, so the published pointer is withdrawn while the
    // client is still alive.
    ~AuthStateFixture() override { publishBackendClient(nullptr); }

    // The scripted server: password sign-ins check `serverPassword`.
    std::optional<FakeResponse> answer(const RecordedRequest& request)
    {
        const QString grant = request.queryValue(QStringLiteral("grant_type"));
        if (request.path() == QStringLiteral("/auth/v1/token") && grant == QStringLiteral("password")) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.value(QStringLiteral("password")).toString() != serverPassword)
                return FakeResponse::json(400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
            // Counts accepted passwords only, so the first session carries access-1 and refresh-1
            // whatever was refused before it.
            ++sessionCount;
            return FakeResponse::json(200, sessionJson(QStringLiteral("access-%1").arg(sessionCount),
                                                       QStringLiteral("refresh-%1").arg(sessionCount), now + 3600,
                                                       userId, 3600));
        }
        // The password grant has returned by now, so any other grant on this path is treated as a
        // refresh.
        if (request.path() == QStringLiteral("/auth/v1/token"))
            return refreshAnswer ? *refreshAnswer
                                 : FakeResponse::json(200, sessionJson(QStringLiteral("access-r"), QStringLiteral("refresh-r"),
                                                                       now + 3600, userId, 3600));
        if (request.path() == QStringLiteral("/auth/v1/logout"))
            return FakeResponse::json(204, {});
        if (request.path().startsWith(QStringLiteral("/rest/v1/rpc/")))
            return rpcAnswer;
        return FakeResponse::json(404, "{}");
    }

    // Goes through the whole request log by grant type, so refused attempts and the test's own
    // sign-ins count as well.
    int passwordSignIns() const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.queryValue(QStringLiteral("grant_type")) == QStringLiteral("password") ? 1 : 0;
        return count;
    }

    // Signs in on the client directly, past the controller and the credentials store; call
    // remember() separately when a stored pair is needed.
    void signInNow()
    {
        await(client->auth().signInWithPassword(QStringLiteral("anna@example.com"), serverPassword));
    }

    // The pair is split across two stores: the e-mail goes to the device settings, the password to
    // the secret store, which is made available before the write.
    void remember(const QString& email, const QString& password)
    {
        device.writeValue(AuthCredentialsStore::kSavedEmailKey, email);
        secrets.setAvailable(true);
        await(secrets.write(AuthCredentialsStore::kPasswordEntry, password));
    }

    // The device-level rows the credentials store keeps.
    std::optional<QString> setting(const QString& key) { return device.readValue(key); }

    qint64 now = 1'800'000'000;
    QString serverPassword = QStringLiteral("right password");
    QString userId = QStringLiteral("user-1");
    int sessionCount = 0;
    // While empty, refreshes succeed; once set, every refresh gets this answer until the test
    // changes it.
    std::optional<FakeResponse> refreshAnswer;
    FakeResponse rpcAnswer = FakeResponse::json(204, {});
    FakeHttpServer server;
    // Used by both the client and the credentials store, and declared before them so that it
    // outlives them.
    InMemorySecretStore secrets;
    std::unique_ptr<BackendClient> client;
    DeviceSettings device{QStringLiteral(":memory:")};
    AuthCredentialsStore credentials{device, secrets};
    std::unique_ptr<AuthRepository> repositoryHolder;
    AuthRepository& repository() { return *repositoryHolder; }
};

} // namespace korvane::test
