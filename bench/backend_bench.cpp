// Round trips of the backend client against the loopback backend: a password
// sign-in, and an upsert of 100 rows in one request.
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/await_task.h"
#include "support/local_backend_process.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

using namespace korvane;

// Both benchmarks share one signed-up account on one backend process. The constructor starts from
// the process's address and key, builds the client on them, then signs up and confirms the
// account, so a benchmark body finds a client ready to use.
struct BenchBackend
{
    test::LocalBackendProcess process;
    InMemorySecretStore secrets;
    // Declared after `secrets`, whose address it is given, and after `process`, so it is destroyed
    // before either of them.
    std::unique_ptr<BackendClient> client;
    QString email = QStringLiteral("bench@example.com");
    QString password = QStringLiteral("bench password");

    BenchBackend()
    {
        BackendConfig config;
        config.baseUrl = QUrl(process.baseUrl());
        config.publicKey = test::LocalBackendProcess::publicKey();
        client = std::make_unique<BackendClient>(config, &secrets);
        test::await(client->auth().signUp(email, password, QStringLiteral("korvane://auth/confirm")));
        // Must follow the sign-up: the code confirmed here is the latest one the process holds for
        // this address.
        test::await(client->auth().verifyOtp(OtpType::Signup, email, process.latestCode(email)));
    }
};

BenchBackend& backend()
{
    // Built on the first call, which both benchmarks make ahead of their timed loop, so startup
    // and sign-up stay out of the figures; later repetitions reuse it.
    static BenchBackend instance;
    return instance;
}

void BM_PasswordSignIn(benchmark::State& state)
{
    BenchBackend& bench = backend();
    for (auto _ : state)
        benchmark::DoNotOptimize(test::await(bench.client->auth().signInWithPassword(bench.email, bench.password)));
}
BENCHMARK(BM_PasswordSignIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Upsert100Rows(benchmark::State& state)
{
    BenchBackend& bench = backend();
    // Dereferenced unchecked, so a session must already exist, whichever benchmark runs first.
    const QString userId = bench.client->auth().currentSession()->user.id;
    QJsonArray rows;
    // Ids run from bench-label-0 to bench-label-99 and are the same in each request, so repeated
    // iterations send the same 100 rows again.
    for (int i = 0; i < 100; ++i)
        rows.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("bench-label-%1").arg(i)},
                                {QStringLiteral("user_id"), userId},
                                {QStringLiteral("name"), QStringLiteral("Метка %1").arg(i)},
                                {QStringLiteral("color"), QStringLiteral("#336699")}});
    for (auto _ : state)
        test::await(bench.client->rest().upsert(QStringLiteral("labels"), rows));
}
BENCHMARK(BM_Upsert100Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
