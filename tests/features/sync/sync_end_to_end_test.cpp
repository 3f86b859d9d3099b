/*
 * Runs real sync clients against a local backend and checks that changes survive errors, cut
 * connections, conflicts and account switches. Tests write rows through SQL on one device, connect
 * it, and wait for the rows to appear on the other. Faults are injected in three places: in the
 * device's own requests, in the backend through its fault rules, and in a proxy that cuts the
 * stream. Since progress is asynchronous, nearly every check polls through waitFor instead of
 * reading a value once.
 */
#include "database/daos/task_conflict_dao.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "support/cutting_proxy.h"
#include "support/sync_device.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Two devices of one user against a loopback backend started for the suite.
class SyncEndToEndTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One process serves the whole suite, so fault rules set by one test stay in force for the
        // next unless they are cleared.
        s_backend = std::make_unique<LocalBackendProcess>(
            QStringList{QStringLiteral("--autoconfirm"), QStringLiteral("--enable-faults")});
    }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        // Twelve hex digits of a random UUID keep the account and the task ids of each test
        // distinct.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        email = QStringLiteral("u-%1@example.org").arg(tag);
        // Task ids are global on the server: every test has its own.
        t1 = tag + QStringLiteral("-1");
        t2 = tag + QStringLiteral("-2");
        a = std::make_unique<SyncDevice>(*s_backend);
        b = std::make_unique<SyncDevice>(*s_backend);
        // The account has to exist before the second device can sign in to it, so the sign-up
        // comes first.
        a->signUp(email);
        b->signIn(email);
    }

    static void addTask(SyncDevice& device, const QString& id, const QString& title)
    {
        // Writes the row as a local change, at revision 0 and with fixed times. It works while the
        // device is offline; the change then waits in the upload queue.
        device.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision,"
                                   " created_at, updated_at) VALUES (?, ?, 4, 0, 0, 0, 0, 1000, 1000)"),
                    {id, title});
    }

    // The backend's own fault rules (see its /__dev/faults).
    static void setFaults(const QJsonArray& rules)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(s_backend->baseUrl() + QStringLiteral("/__dev/faults")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = network.post(request, QJsonDocument(QJsonObject{{QStringLiteral("rules"), rules}}).toJson());
        // The result of the wait is not looked at: with no answer in 20 s the status attribute is
        // empty, converts to 0 and fails the check below.
        SyncDevice::waitFor([reply] { return reply->isFinished(); }, 20000);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    static bool hasTitles(SyncDevice& device, const QStringList& titles)
    {
        // Compares the complete list, order included, so an extra or missing task keeps it waiting
        // until the time runs out. Entries have the form "id=title".
        return SyncDevice::waitFor([&] { return device.titles() == titles; });
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    QString email;
    QString t1;
    QString t2;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
};

TEST_F(SyncEndToEndTest, ChangesMadeOnEitherDeviceReachTheOther)
{
    addTask(*a, t1, QStringLiteral("Сделано офлайн"));
    a->connect();
    b->connect();
    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Сделано офлайн")}));
    // The rows can be visible before the status carries a sync time, so the time is awaited
    // separately.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return b->client().status().lastSyncedAt.has_value(); }));

    b->exec(QStringLiteral("UPDATE tasks SET title = 'Правка с B' WHERE id = ?"), {t1});
    ASSERT_TRUE(hasTitles(*a, {t1 + QStringLiteral("=Правка с B")}));

    addTask(*a, t2, QStringLiteral("Вторая"));
    a->exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {t1});
    // The list matches only when both the insert of the second task and the delete of the first
    // have arrived.
    ASSERT_TRUE(hasTitles(*b, {t2 + QStringLiteral("=Вторая")}));
    EXPECT_TRUE(a->waitUntilUploaded());
    EXPECT_EQ(a->titles(), QStringList{t2 + QStringLiteral("=Вторая")}) << "A's own rows come back unchanged";
}

TEST_F(SyncEndToEndTest, ConcurrentEditsOfOneFieldLeaveAConflictRow)
{
    addTask(*a, t1, QStringLiteral("Исходная"));
    a->connect();
    b->connect();
    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Исходная")}));
    // Both devices must hold the same uploaded title before they part, because that title is the
    // base of both edits.
    ASSERT_TRUE(a->waitUntilUploaded());
    a->disconnect();
    b->disconnect();

    // Changes the row and records the intent with the base title and the new one. The base is what
    // allows a later upload to be recognised as made on an outdated title.
    const auto edit = [this](SyncDevice& device, const QString& title) {
        device.exec(QStringLiteral("UPDATE tasks SET title = ? WHERE id = ?"), {title, t1});
        device.db().taskConflictDao().recordIntent(
            0, QStringLiteral(R"({"title":{"base":"Исходная","next":"%1"}})").arg(title), t1);
    };
    edit(*a, QStringLiteral("Версия A"));
    edit(*b, QStringLiteral("Версия B"));
    a->connect();
    // A's edit has to be on the server before B connects; this fixes which edit wins. B's base
    // "Исходная" then no longer matches "Версия A", so B gets the conflict row and A's title.
    ASSERT_TRUE(a->waitUntilUploaded());
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("task_edit_conflicts")) == 1; }));
    EXPECT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Версия A")})) << "the server kept the first edit";
}

TEST_F(SyncEndToEndTest, AChangeRefusedFor500And401StaysQueuedAndArrivesLater)
{
    a->connect();
    b->connect();
    // Connecting is finished before the failures are set, so they meet the upload of the new task.
    ASSERT_TRUE(SyncDevice::waitFor([&] { return a->client().status().connected && b->client().status().connected; }));
    const QString refreshTokenBefore = a->backend().auth().currentSession()->refreshToken;
    // Three attempts fail in turn, with 500, 500 and 401, and the fourth goes through. The refresh
    // token saved above must differ afterwards.
    a->flaky().failures = {500, 500, 401};
    addTask(*a, t1, QStringLiteral("Упрямая"));

    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Упрямая")}));
    EXPECT_EQ(a->flaky().failed, 3);
    EXPECT_NE(a->backend().auth().currentSession()->refreshToken, refreshTokenBefore) << "the 401 refreshed the session";
    EXPECT_TRUE(a->waitUntilUploaded());
    EXPECT_FALSE(a->client().status().uploadError.has_value());
}

TEST_F(SyncEndToEndTest, TheServerFailingAndDroppingTheAnswerKeepsTheChangeUntilItArrives)
{
    a->connect();
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return a->client().status().connected && b->client().status().connected; }));
    // The first rule covers requests 1 and 2 to the tasks path with status 500, the second closes
    // the connection on request 3. The change can therefore arrive with request 4 at the earliest.
    setFaults(QJsonArray{
        QJsonObject{{QStringLiteral("path"), QStringLiteral("/rest/v1/tasks")}, {QStringLiteral("nth"), 1},
                    {QStringLiteral("times"), 2}, {QStringLiteral("kind"), QStringLiteral("status")}, {QStringLiteral("status"), 500}},
        QJsonObject{{QStringLiteral("path"), QStringLiteral("/rest/v1/tasks")}, {QStringLiteral("nth"), 3},
                    {QStringLiteral("times"), 1}, {QStringLiteral("kind"), QStringLiteral("close")}}});
    addTask(*a, t1, QStringLiteral("Настойчивая"));

    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Настойчивая")}));
    EXPECT_TRUE(a->waitUntilUploaded());
    // Repeated sending must not leave a second copy of the task.
    EXPECT_EQ(a->count(QStringLiteral("tasks")), 1);
    // An empty rule list takes the faults away from the tests that follow on the same backend.
    setFaults({});
}

TEST_F(SyncEndToEndTest, AChecksumMismatchDownloadsTheBucketAgain)
{
    addTask(*a, t1, QStringLiteral("Первая"));
    a->connect();
    b->connect();
    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Первая")}));

    // Corrupt B's bookkeeping: the next checkpoint cannot match.
    b->exec(QStringLiteral("UPDATE sync_buckets SET add_checksum = add_checksum + 1 WHERE name != '$local'"));
    // A new change makes the server send another checkpoint, against which B's altered sum is
    // compared.
    addTask(*a, t2, QStringLiteral("Вторая"));
    // Both tasks must be there: the new download has to restore the first one as well as bring the
    // second.
    ASSERT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Первая"), t2 + QStringLiteral("=Вторая")}));
    // The mismatch may show as a download error for a while; it has to clear once the data agrees
    // again.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return !b->client().status().downloadError.has_value(); }));
}

TEST_F(SyncEndToEndTest, AStreamDroppedMidDownloadResumesWhereItStopped)
{
    constexpr int kTasks = 1500; // two data lines of the first checkpoint
    {
        // One transaction spares a commit for each of the 1500 inserts. The block ends it before
        // the device connects.
        Transaction transaction(a->sync().connection());
        for (int i = 0; i < kTasks; ++i)
            addTask(*a, QStringLiteral("%1-%2").arg(t1).arg(i), QStringLiteral("Задача %1").arg(i));
        transaction.commit();
    }
    a->connect();
    ASSERT_TRUE(a->waitUntilUploaded(60000));

    CuttingProxy proxy(s_backend->port());
    // Only B's sync endpoint is redirected, so A and its upload above are untouched by the cut.
    b->flaky().syncEndpointOverride = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == kTasks; }, 60000));
    // A second request exists only if B had to open the stream again. Its position must be present
    // and not 0, since 0 would mean downloading from the start.
    ASSERT_GE(proxy.requests().size(), 2) << "the first stream was cut";
    EXPECT_FALSE(proxy.requests()[1].contains("\"after\":\"0\"")) << "the second stream continues after what arrived";
    EXPECT_TRUE(proxy.requests()[1].contains("\"after\":\"")) << "and names the bucket it holds";
    // Compares distinct rows with stored operations. If one operation were stored twice, the
    // counts would be 1500 and 1501.
    Statement distinct(b->sync().connection(), QStringLiteral("SELECT COUNT(DISTINCT row_id), COUNT(*) FROM sync_oplog WHERE row_type = 'tasks'"));
    ASSERT_TRUE(distinct.step());
    EXPECT_EQ(distinct.integer(0), kTasks);
    EXPECT_EQ(distinct.integer(1), kTasks) << "no op stored twice";
}

TEST_F(SyncEndToEndTest, AnotherAccountNeitherSyncsNorUploadsTheFileOfTheFirst)
{
    // A's file holds a change queued while signed in as the first account.
    addTask(*a, t1, QStringLiteral("Чужая"));
    // Syncing once as the first account ties the local file to it; the second task is then queued
    // offline.
    a->connect();
    ASSERT_TRUE(a->waitUntilUploaded());
    a->disconnect();
    addTask(*a, t2, QStringLiteral("Ждёт своего"));

    SyncDevice other(*s_backend);
    const QString otherEmail = QStringLiteral("other-") + email;
    other.signUp(otherEmail);
    a->signIn(otherEmail);
    a->connect();
    // The other account's attempt to sync this file has to end in a download error.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return a->client().status().downloadError.has_value(); }));
    // A condition that never holds makes this a plain 300 ms pause, which gives a wrong upload the
    // time to happen before the count is read.
    SyncDevice::waitFor([] { return false; }, 300);
    EXPECT_EQ(a->sync().pendingUploadCount(), 1) << "the queued change is kept, not sent as the other account";
    other.connect();
    SyncDevice::waitFor([] { return false; }, 300);
    EXPECT_TRUE(other.titles().isEmpty());

    a->disconnect();
    a->signIn(email);
    a->connect();
    b->connect();
    // Back under the first account, the change that was held is uploaded and both tasks reach B.
    EXPECT_TRUE(hasTitles(*b, {t1 + QStringLiteral("=Чужая"), t2 + QStringLiteral("=Ждёт своего")}));
}

TEST_F(SyncEndToEndTest, AReconnectWhileAnUploadRunsLeavesNoDownloadWaiting)
{
    // Joining a project reconnects sync at once, often while a new account's first
    // rows are still going up: what the server sends next must land within moments,
    // not after the next keepalive (20 s here).
    addTask(*b, t1, QStringLiteral("Своя"));
    bool reconnected = false;
    // The exchange lets only the first uploading status trigger a reconnect; later ones would
    // otherwise reconnect again and again. The zero timer moves the connect call out of the signal
    // handler, so the client is not re-entered while it reports its status.
    QObject::connect(&b->client(), &SyncClient::statusChanged, &b->client(), [&](const SyncStatus& status) {
        if (status.uploading && !std::exchange(reconnected, true))
            QTimer::singleShot(0, &b->client(), [&] { b->connect(); });
    });
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return reconnected; }));
    a->connect();
    addTask(*a, t2, QStringLiteral("С другого устройства"));
    EXPECT_TRUE(SyncDevice::waitFor(
        [&] { return b->titles() == QStringList{t1 + QStringLiteral("=Своя"), t2 + QStringLiteral("=С другого устройства")}; },
        20000))
        << b->titles().join(QLatin1Char(',')).toStdString();
    // The upload that the reconnect interrupted must have been finished too, not just the
    // download.
    EXPECT_EQ(b->sync().pendingUploadCount(), 0);
}

} // namespace
} // namespace korvane::test
