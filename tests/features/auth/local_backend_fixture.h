#pragma once

#include "features/auth/application/auth_repository.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/backend_test_support.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/await_task.h"
#include "support/local_backend_process.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {

// One loopback backend per test suite; each test signs up fresh accounts.
class LocalBackendFixture : public testing::Test
{
protected:
    struct Account
    {
        QString email;
        QString password;
    };

    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override { ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString(); }

    static BackendConfig config()
    {
        return testBackendConfig(QUrl(s_backend->baseUrl()), std::chrono::seconds(10), LocalBackendProcess::publicKey());
    }

    // A client of its own (its own session), as a second device would have.
    std::unique_ptr<BackendClient> newClient() { return std::make_unique<BackendClient>(config(), &m_secrets); }

    static QString uniqueEmail(const char* prefix)
    {
        return QString::fromLatin1(prefix) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)
            + QStringLiteral("@example.com");
    }

    // Registers, confirms with the mailed code and leaves `client` signed in.
    Account registerAccount(BackendClient& client, const char* prefix)
    {
        Account account{uniqueEmail(prefix), QStringLiteral("correct horse 1")};
        AuthRepository repository(client);
        await(repository.signUp(account.email, account.password));
        await(repository.verifySignupCode(account.email, s_backend->latestCode(account.email)));
        return account;
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    InMemorySecretStore m_secrets;
};

} // namespace korvane::test
