/*
 * Runs the update check against a local HTTP server and pins down what each kind of manifest
 * answer becomes. A body travels from FakeHttpServer through UpdateRepository and leaves by one of
 * two doors: checkForUpdatesManually folds failures into a result with a status and message, while
 * checkForUpdate returns an optional release and throws on a bad address or unreadable body.
 * Several handlers capture locals by reference, so a test changes the next answer by assigning to
 * them. Later tests destroy the notifier or the whole scope from inside the handler, and
 * AppReleaseTest reads the JSON without a server.
 */
#include "features/update/application/pending_update.h"
#include "features/update/application/update_check.h"
#include "features/update/application/update_check_notifier.h"
#include "features/update/application/update_providers.h"
#include "features/update/application/update_repository.h"
#include "features/update/domain/app_release.h"

#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/temp_database.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ManifestTest : public ::testing::Test
{
protected:
    // Answers every request with the same status and body, whatever its path. The server is a
    // local, and the await finishes before it is destroyed, so the handler may hold both arguments
    // by reference.
    UpdateCheckResult manualCheck(const QByteArray& body, int status = 200, const char* installed = "1.4.0")
    {
        test::FakeHttpServer server([&](const test::RecordedRequest&) {
            return std::optional(test::FakeResponse::json(status, body));
        });
        // The path starts with a slash, so resolving it keeps the server's host and port and
        // replaces just the path.
        UpdateRepository repository(server.baseUrl().resolved(QUrl(QStringLiteral("/manifest-windows.json"))),
                                    QString::fromUtf8(installed));
        return test::await(checkForUpdatesManually(repository));
    }
};

TEST_F(ManifestTest, ManualCheckReadsEachBodyAsItsResult)
{
    struct Case
    {
        const char* body;
        UpdateCheckStatus status;
        const char* message; // for errors: the whole message or its start
    };
    // A required key that is missing or null gives the "filled in incorrectly" message, but a key
    // of the wrong type, such as a version of 9 instead of "9", falls under the general failure
    // prefix, as does a body that isn't a JSON object. Optional keys may be null, yet a pub_date
    // of 5 still fails the whole check.
    const Case cases[] = {
        {R"({"version":"1.5.0","url":"https://x/setup.exe"})", UpdateCheckStatus::Available, nullptr},
        {R"({"version":"1.4.0","url":"https://x/setup.exe"})", UpdateCheckStatus::UpToDate, nullptr},
        {R"({"version":"1.3.9","url":"https://x/setup.exe","notes":null,"pub_date":null})", UpdateCheckStatus::UpToDate, nullptr},
        {"", UpdateCheckStatus::Error, "Манифест обновления пуст."},
        {"  \n", UpdateCheckStatus::Error, "Манифест обновления пуст."},
        {R"({"version":"9.0.0"})", UpdateCheckStatus::Error, "Манифест обновления заполнен некорректно."},
        {R"({"version":"9.0.0","url":null})", UpdateCheckStatus::Error, "Манифест обновления заполнен некорректно."},
        {R"({"url":"https://x/setup.exe"})", UpdateCheckStatus::Error, "Манифест обновления заполнен некорректно."},
        {R"({"version":9,"url":"https://x/setup.exe"})", UpdateCheckStatus::Error, "Не удалось проверить обновления: "},
        {R"({"version":"9.0.0","url":"https://x/a","pub_date":5})", UpdateCheckStatus::Error, "Не удалось проверить обновления: "},
        {R"(["version"])", UpdateCheckStatus::Error, "Не удалось проверить обновления: "},
        {"<html>", UpdateCheckStatus::Error, "Не удалось проверить обновления: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const UpdateCheckResult result = manualCheck(QByteArray(c.body));
        EXPECT_EQ(result.status, c.status);
        // The general failures are matched by their start, since the text after the prefix varies
        // with the cause.
        if (c.message)
            EXPECT_TRUE(result.message.value_or(QString()).startsWith(QString::fromUtf8(c.message))) << result.message->toStdString();
        if (c.status == UpdateCheckStatus::Available || c.status == UpdateCheckStatus::UpToDate)
            EXPECT_EQ(result.currentVersion, QStringLiteral("1.4.0"));
        // A valid manifest that is not newer carries no release in the result: release and
        // Available go together.
        EXPECT_EQ(result.release.has_value(), c.status == UpdateCheckStatus::Available);
    }
}

TEST_F(ManifestTest, ManualCheckReportsRefusalsAndSilence)
{
    // The body offers a newer release with a usable address, so the 404 alone must turn the answer
    // into an error.
    const UpdateCheckResult refused = manualCheck(R"({"version":"9.0.0","url":"https://x/a.exe"})", 404);
    EXPECT_EQ(refused.status, UpdateCheckStatus::Error);
    EXPECT_TRUE(refused.message->startsWith(UpdateCheckResult::kFailedPrefix));

    // A loopback address is allowed over plain http, so this failure comes from the connection to
    // port 1 and not from the rule on addresses.
    UpdateRepository unreachable(QUrl(QStringLiteral("http://127.0.0.1:1/manifest-windows.json")), QStringLiteral("1.0.0"));
    const UpdateCheckResult offline = test::await(checkForUpdatesManually(unreachable));
    EXPECT_EQ(offline.status, UpdateCheckStatus::Error);
    EXPECT_TRUE(offline.message->startsWith(UpdateCheckResult::kFailedPrefix));
}

TEST_F(ManifestTest, AHangingServerEndsInAnErrorWithinTheTimeLimit)
{
    // An empty optional leaves the request unanswered, so the repository's own time limit has to
    // end the check.
    test::FakeHttpServer server([](const test::RecordedRequest&) { return std::optional<test::FakeResponse>(); });
    UpdateRepositoryOptions options;
    // Short, so that the test ends quickly; it must be in the options before the repository is
    // built from them.
    options.manifestTimeout = std::chrono::milliseconds(200);
    UpdateRepository repository(server.baseUrl().resolved(QUrl(QStringLiteral("/m.json"))), QStringLiteral("1.0.0"), options);
    const UpdateCheckResult result = test::await(checkForUpdatesManually(repository));
    EXPECT_EQ(result.status, UpdateCheckStatus::Error);
}

// A manifest is a few hundred bytes: a huge answer is cut off, not held in memory.
TEST_F(ManifestTest, AnOversizedManifestIsRefused)
{
    // Spaces after a JSON value are legal, so padding changes the size of the answer and leaves
    // its meaning alone.
    const QByteArray json = R"({"version":"9.0.0","url":"https://x/setup.exe"})";
    // The limit itself is still accepted: 1 << 20 is 1048576 bytes, and one byte more is refused.
    const struct
    {
        const char* name;
        qsizetype size;
        UpdateCheckStatus status;
    } cases[] = {
        {"at the limit", 1 << 20, UpdateCheckStatus::Available},
        {"past the limit", (1 << 20) + 1, UpdateCheckStatus::Error},
        {"far past the limit", 16 << 20, UpdateCheckStatus::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manifest is 47 bytes long, so the case at the limit adds 1048576 - 47 = 1048529
        // spaces.
        const UpdateCheckResult result = manualCheck(json + QByteArray(c.size - json.size(), ' '));
        EXPECT_EQ(result.status, c.status);
        if (c.status == UpdateCheckStatus::Error)
            EXPECT_EQ(result.message, QStringLiteral("Не удалось проверить обновления: ответ сервера обновлений слишком велик"));
    }
}

// The installed version is this build's, and the manifest is this platform's.
TEST_F(ManifestTest, TheAppsCheckComparesWithThisBuildsVersionOnThisPlatformsManifest)
{
    // Captured by reference below and filled in before each check, so one server gives three
    // different answers.
    QByteArray body;
    test::FakeHttpServer server([&](const test::RecordedRequest& request) {
        // A request for another platform's manifest gets a 404, which offers no release. The first
        // two checks would pass even so; the last one, which expects a release, proves that the
        // Linux path was asked for.
        if (request.path() != QLatin1String("/manifest-linux.json"))
            return std::optional(test::FakeResponse::json(404, "{}"));
        return std::optional(test::FakeResponse::json(200, body));
    });
    // Has to be set before the provider is read, because the repository takes its address while it
    // is built. Afterwards the variable can go: the checks below still reach the server.
    qputenv("KORVANE_UPDATE_URL", server.baseUrl().toString().toUtf8());
    ProviderScope scope;
    const auto repository = scope.read(updateRepositoryProvider);
    qunsetenv("KORVANE_UPDATE_URL");

    body = R"({"version":"0.0.9","url":"https://x/korvane.deb"})";
    EXPECT_FALSE(test::await(repository->checkForUpdate()).has_value());
    // The very version of this build must not be offered, which shows that the comparison uses
    // korvaneVersion().
    body = R"({"version":")" + korvaneVersion().toUtf8() + R"(","url":"https://x/korvane.deb"})";
    EXPECT_FALSE(test::await(repository->checkForUpdate()).has_value());
    body = R"({"version":"999.0.0","url":"https://x/korvane.deb"})";
    EXPECT_TRUE(test::await(repository->checkForUpdate()).has_value());
}

TEST_F(ManifestTest, ManifestIsFetchedOnlyOverHttpsOrLoopback)
{
    // Plain http to a host other than loopback. The manual check reports the refusal as a result,
    // while checkForUpdate lets UpdateFetchError reach its caller.
    UpdateRepository plain(QUrl(QStringLiteral("http://updates.example.com/manifest-windows.json")), QStringLiteral("1.0.0"));
    const UpdateCheckResult result = test::await(checkForUpdatesManually(plain));
    EXPECT_EQ(result.status, UpdateCheckStatus::Error);
    EXPECT_THROW(test::await(plain.checkForUpdate()), UpdateFetchError);
}

TEST_F(ManifestTest, BannerCheckOffersOnlyNewerReleasesAndIgnoresRefusals)
{
    // Both are read by the handler at each request, so assigning to them sets up the next check.
    QByteArray body;
    int status = 200;
    test::FakeHttpServer server([&](const test::RecordedRequest&) { return std::optional(test::FakeResponse::json(status, body)); });
    UpdateRepository repository(server.baseUrl().resolved(QUrl(QStringLiteral("/manifest-windows.json"))), QStringLiteral("1.4.10"));

    // The parts compare as numbers: 9 is below 10, so 1.4.9 is older than 1.4.10, though text
    // order would put it later and offer it.
    body = R"({"version":"1.4.9","url":"https://x/a.exe"})";
    EXPECT_FALSE(test::await(repository.checkForUpdate()).has_value());
    // 1.5 counts as 1.5.0 and beats 1.4.10. The hash is trimmed and lowercased, and the size,
    // being a string and not a number, is dropped without failing the manifest.
    body = R"({"version":"1.5","url":"https://x/a.exe","sha256":"  ABCDEF  ","size":"12"})";
    const std::optional<AppRelease> release = test::await(repository.checkForUpdate());
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->sha256, QStringLiteral("abcdef"));
    EXPECT_FALSE(release->size.has_value());
    // A refusal by status means "nothing to offer" and doesn't throw, but a 200 with an unreadable
    // body does. Callers of checkForUpdate must be ready for both.
    status = 503;
    EXPECT_FALSE(test::await(repository.checkForUpdate()).has_value());
    status = 200;
    body = "not json";
    EXPECT_THROW(test::await(repository.checkForUpdate()), ManifestFormatError);
}

// The settings page that started the check closes while the manifest is on its way:
// the answer still ends the check, and the notifier that is gone is not touched.
TEST_F(ManifestTest, ACheckWhoseNotifierIsGoneStillEnds)
{
    // Declared before the server, whose handler resets it, and filled only after the repository it
    // is built on exists.
    std::unique_ptr<UpdateCheckNotifier> notifier;
    test::FakeHttpServer server([&](const test::RecordedRequest&) {
        // Runs while check() is suspended on the request, so the notifier is destroyed before the
        // answer is sent.
        notifier.reset();
        return std::optional(test::FakeResponse::json(200, R"({"version":"9.0.0","url":"https://x/a.exe"})"));
    });
    UpdateRepository repository(server.baseUrl().resolved(QUrl(QStringLiteral("/manifest-windows.json"))),
                                QStringLiteral("1.0.0"));
    notifier = std::make_unique<UpdateCheckNotifier>(repository);
    const UpdateCheckResult result = test::await(notifier->check());
    // Makes sure the handler really ran; without it the test could pass with the notifier still
    // alive.
    EXPECT_FALSE(notifier);
    EXPECT_EQ(result.status, UpdateCheckStatus::Available);
    EXPECT_EQ(result.currentVersion, QStringLiteral("1.0.0"));
}

// The start's two checks (the banner's and the silent one) and a check asked for while
// they wait go out as one request; each gets its answer, a failure reaches each of
// them, and a check after the answer asks again.
TEST_F(ManifestTest, ChecksAskingTogetherShareOneRequestAndItsOutcome)
{
    struct Case
    {
        const char* name;
        std::optional<test::FakeResponse> response; // none: the server never answers
        UpdateCheckStatus manual;
        bool bannerFailed;
    };
    const Case cases[] = {
        {"a newer release", test::FakeResponse::json(200, R"({"version":"9.0.0","url":"https://x/a.exe"})"),
         UpdateCheckStatus::Available, false},
        {"no answer in time", std::nullopt, UpdateCheckStatus::Error, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeHttpServer server([&](const test::RecordedRequest&) { return c.response; });
        UpdateRepositoryOptions options;
        options.manifestTimeout = std::chrono::milliseconds(300);
        UpdateRepository repository(server.baseUrl().resolved(QUrl(QStringLiteral("/manifest-windows.json"))),
                                    QStringLiteral("1.0.0"), options);
        // The three checks start one after another without a wait between them, so all are pending
        // before the event loop delivers an answer. An await after the first would finish its
        // request and leave nothing to share.
        PendingUpdate banner(repository);
        banner.start();
        checkForUpdates(repository);
        const UpdateCheckResult manual = test::await(checkForUpdatesManually(repository));
        // The manual check's end doesn't promise that the banner has handled its own answer yet,
        // so its state is waited for separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.value().isLoading(); }, 10000));

        EXPECT_EQ(server.countRequests(QStringLiteral("/manifest-windows.json")), 1);
        EXPECT_EQ(manual.status, c.manual) << manual.message.value_or(QString()).toStdString();
        EXPECT_EQ(banner.value().hasError(), c.bannerFailed);
        if (c.bannerFailed)
            EXPECT_EQ(manual.message, UpdateCheckResult::kFailedPrefix + QStringLiteral("сервер обновлений не ответил вовремя"));
        else
            EXPECT_EQ(banner.release().value().version, QStringLiteral("9.0.0"));

        // The shared request is dropped once it ends, after a timeout as well as after a success,
        // so this check raises the count from 1 to 2.
        test::await(checkForUpdatesManually(repository));
        EXPECT_EQ(server.countRequests(QStringLiteral("/manifest-windows.json")), 2) << "a later check asks again";
    }
}

// The account's window (and with it the repository and every check it feeds) goes
// while the manifest is on its way: the process goes on, nothing is touched.
TEST_F(ManifestTest, ChecksWhoseWindowIsGoneTouchNothing)
{
    // Declared before the server because the handler destroys it; the provider overrides and the
    // objects read from it go at that moment.
    auto scope = std::make_unique<ProviderScope>();
    test::FakeHttpServer server([&](const test::RecordedRequest&) {
        scope.reset();
        return std::optional(test::FakeResponse::json(200, R"({"version":"9.0.0","url":"https://x/a.exe"})"));
    });
    scope->overrideWithValue(updateRepositoryProvider,
                             std::make_shared<UpdateRepository>(
                                 server.baseUrl().resolved(QUrl(QStringLiteral("/manifest-windows.json"))),
                                 QStringLiteral("1.0.0")));
    // Starts the notifier's, the banner's and the silent check; their results are not awaited,
    // since the objects that would take them are about to vanish.
    scope->read(updateCheckNotifierProvider)->check();
    scope->read(pendingUpdateProvider)->start();
    checkForUpdates(*scope->read(updateRepositoryProvider));
    // Waits until the request has come in and the handler has dropped the scope; otherwise the
    // test would end without reaching the case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scope; }, 10000));
    // Lets the late answer and other queued events run. Nothing is asserted afterwards: a check
    // that used a destroyed object would show up here as a crash or a sanitizer report.
    test::drainEvents();
}

TEST(AppReleaseTest, ReadsOptionalKeysByTheirTypes)
{
    struct Case
    {
        const char* json;
        std::optional<QString> sha256;
        std::optional<qint64> size;
        QString notes;
    };
    // A size counts only as a positive whole number: 2048 is kept, while 0, -4 and 1.5 read as
    // absent. A hash that is empty, blank or not a string is absent too, and " AbC " becomes
    // "abc". None of these rejects the release.
    const Case cases[] = {
        {R"({"version":"1","url":"u","size":0})", std::nullopt, std::nullopt, {}},
        {R"({"version":"1","url":"u","size":2048,"notes":"Исправления"})", std::nullopt, 2048, QStringLiteral("Исправления")},
        {R"({"version":"1","url":"u","size":1.5})", std::nullopt, std::nullopt, {}},
        {R"({"version":"1","url":"u","size":-4,"sha256":""})", std::nullopt, std::nullopt, {}},
        {R"({"version":"1","url":"u","sha256":"   "})", std::nullopt, std::nullopt, {}},
        {R"({"version":"1","url":"u","sha256":42})", std::nullopt, std::nullopt, {}},
        {R"({"version":"1","url":"u","sha256":" AbC "})", QStringLiteral("abc"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AppRelease release = AppRelease::fromJson(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(release.sha256, c.sha256);
        EXPECT_EQ(release.size, c.size);
        EXPECT_EQ(release.notes, c.notes);
    }
}

} // namespace
} // namespace korvane
