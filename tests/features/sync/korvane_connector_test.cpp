/*
 * Checks how queued local changes become backend requests, and when a change may leave the queue.
 * Tests write rows through SQL, which fills the upload queue, run the connector against a fake
 * backend that records its calls, then compare those calls with what is still queued. A profile
 * request goes ahead of the data, neighbouring changes may share a request, lasting refusals drop
 * a change and passing failures keep it. Further fixtures hold requests open to stop an upload
 * midway, and add stored edit intents that send task edits through a server procedure. Setup
 * changes must be cleared from the queue before the changes under test are written.
 */
#include "database/sqlite/statement.h"
#include "database/sync/sync_client.h"
#include "database/sync/sync_upload_error.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/upload_drop_count.h"
#include "support/database_fixture.h"
#include "support/fake_sync_backend.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace korvane {
namespace {

using test::BackendCall;
using test::backendFailure;

class KorvaneConnectorTest : public test::DatabaseFixture
{
protected:
    KorvaneConnectorTest() { db().connection(); }

    // Values are bound in the order of the question marks. Writes to the synced tables made here
    // also land in the upload queue, so a test that needs a row merely to exist calls clearQueue()
    // afterwards.
    void exec(const QString& sql, const QList<SqlValue>& values = {})
    {
        Statement statement(sync().connection(), sql);
        statement.bindAll(values);
        statement.execute();
    }

    // The empty stop token can never request a stop, so this runs the upload to its end. Failures
    // of the upload reach the caller as exceptions, which the tests catch as SyncUploadError.
    void upload() { test::await(connector.uploadData(sync(), {})); }
    // Completes the batches without sending them, up to 100 changes at a time, until none is left.
    // The rows themselves stay in their tables.
    void clearQueue()
    {
        while (const auto batch = sync().nextCrudBatch(100))
            sync().complete(*batch);
    }


    int intentCount()
    {
        Statement query(sync().connection(), QStringLiteral("SELECT COUNT(*) FROM task_patch_intents"));
        query.step();
        return int(query.integer(0));
    }

    void addIntent(const QString& id, const QString& taskId, qint64 baseRevision, const QString& fields, qint64 createdAt)
    {
        exec(QStringLiteral("INSERT INTO task_patch_intents (id, task_id, base_revision, fields, created_at) VALUES (?, ?, ?, ?, ?)"),
             {id, taskId, baseRevision, fields, createdAt});
    }

    // Members are initialised in declaration order, and the connector is built from the backend,
    // so the backend has to stay first.
    test::FakeSyncBackend backend;
    KorvaneConnector connector{backend};
};

TEST_F(KorvaneConnectorTest, CredentialsComeFromTheSessionAndNoSessionGivesNone)
{
    // The session's expiry is in whole seconds since the epoch, not milliseconds; the check below
    // reads it back in the same unit.
    backend.session->expiresAt = 1'700'000'000;
    const auto credentials = test::await(connector.fetchCredentials());
    ASSERT_TRUE(credentials.has_value());
    EXPECT_EQ(credentials->token, QStringLiteral("token-1"));
    EXPECT_EQ(credentials->userId, QStringLiteral("u1"));
    EXPECT_EQ(credentials->expiresAt->toSecsSinceEpoch(), 1'700'000'000);

    // A session with an empty access token counts as no session, just like a missing one: both
    // give empty credentials rather than an error.
    backend.session->accessToken.clear();
    EXPECT_FALSE(test::await(connector.fetchCredentials()).has_value());
    backend.session.reset();
    EXPECT_FALSE(test::await(connector.fetchCredentials()).has_value());
}

TEST_F(KorvaneConnectorTest, OtherUsersProfileChangesCompleteWithoutAnyRequest)
{
    // The session belongs to u1, so this row is not the user's own. The change still has to be
    // completed, or it would stay at the head of the queue.
    exec(QStringLiteral("INSERT INTO profiles (id, email) VALUES ('someone-else', 'x@example.org')"));
    upload();
    EXPECT_TRUE(backend.calls.isEmpty()) << "not even the profile guarantee";
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, RowsGoUpWithOwnerBooleansAndNoUserIdWhereTheServerHasNone)
{
    // SQLite keeps the flag as an integer; 2 instead of 1 shows that a value other than 0 and 1
    // also goes up as JSON true. The later update to 0 must go up as false.
    exec(QStringLiteral("INSERT INTO tasks (id, title, is_completed) VALUES ('t1', 'A', 2)"));
    exec(QStringLiteral("INSERT INTO task_labels (id, task_id, label_id) VALUES ('tl1', 't1', 'l1')"));
    exec(QStringLiteral("UPDATE tasks SET is_completed = 0 WHERE id = 't1'"));
    upload();

    // The profile comes first, then the three changes in the order they were made: task insert,
    // label link insert, task update. The two task changes are not merged across the link between
    // them.
    ASSERT_EQ(backend.calls.size(), 4);
    const BackendCall& profile = backend.calls[0];
    EXPECT_EQ(profile.target, QStringLiteral("profiles"));
    EXPECT_EQ(profile.onConflict, QStringLiteral("id"));
    EXPECT_EQ(profile.resolution, ConflictResolution::IgnoreDuplicates);
    EXPECT_EQ(profile.rows[0].toObject().value(QStringLiteral("display_name")).toString(), QStringLiteral("anna"));

    const QJsonObject task = backend.calls[1].rows[0].toObject();
    EXPECT_EQ(task.value(QStringLiteral("user_id")).toString(), QStringLiteral("u1"));
    EXPECT_EQ(task.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(backend.calls[1].resolution, ConflictResolution::MergeDuplicates);

    EXPECT_EQ(backend.calls[2].target, QStringLiteral("task_labels"));
    EXPECT_FALSE(backend.calls[2].rows[0].toObject().contains(QStringLiteral("user_id")));

    const BackendCall& patch = backend.calls[3];
    EXPECT_EQ(patch.kind, BackendCall::Kind::Update);
    EXPECT_EQ(patch.filters, (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("eq.t1")}}));
    EXPECT_EQ(patch.values, (QJsonObject{{QStringLiteral("is_completed"), false}})) << "PATCH never gets user_id";
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, OneRefusedRowOfAGroupIsDroppedAndTheOthersAreStored)
{
    // Three inserts in a row into the same table form one group, which is first sent as a single
    // request with three rows.
    for (const char* id : {"a", "b", "c"})
        exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, ?)"), {QString::fromUtf8(id), QString::fromUtf8(id)});
    // Throws for any request that contains row b, so the list of three fails as a whole and later
    // b fails again on its own. Rows a and c pass once they are sent alone.
    backend.respond = [](const BackendCall& call) {
        for (const QJsonValue& row : call.rows) {
            if (call.target == QLatin1String("labels") && row.toObject().value(QStringLiteral("id")) == QStringLiteral("b"))
                throw backendFailure(400, QStringLiteral("23502"), QStringLiteral("null value"));
        }
        return QJsonValue();
    };
    // The counter is reached through a shared instance and may already hold drops from elsewhere,
    // so only the difference is compared.
    const int dropsBefore = UploadDropCount::instance().value();
    upload();

    const QList<BackendCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 4) << "the list, then one by one";
    EXPECT_EQ(calls[0].rows.size(), 3);
    EXPECT_EQ(calls[1].rows[0].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("a"));
    EXPECT_EQ(calls[3].rows[0].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("c"));
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore + 1);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, OnlyLastingRefusalsDropAChangePassingFailuresKeepTheBatch)
{
    struct Case
    {
        int status;
        const char* code;
        bool dropped;
    };
    // Being a 4xx is not enough to drop a change: 401, 408 and 429 keep it queued, as do the 5xx
    // rows and status 0. Only 400, 409, 403 and 404 drop it here.
    const QList<Case> cases{
        {400, "22P02", true},  {409, "23505", true}, {403, "42501", true}, {404, "PGRST205", true},
        {401, "PGRST303", false}, {408, "", false},  {429, "", false},     {500, "XX000", false},
        {503, "PGRST000", false}, {0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A case with a passing failure leaves its change queued. Without this the next case would
        // start with that change and its counts would be off.
        clearQueue();
        backend.calls.clear();
        // The row is still there from the previous case, so a plain INSERT would break on its id.
        exec(QStringLiteral("INSERT OR REPLACE INTO labels (id, name) VALUES ('l', 'x')"));
        const int dropsBefore = UploadDropCount::instance().value();
        // Only the labels request fails; the profile request must succeed, or the upload would end
        // before reaching the change under test.
        backend.respond = [&](const BackendCall& call) -> QJsonValue {
            if (call.target == QLatin1String("labels"))
                throw backendFailure(c.status, QString::fromUtf8(c.code));
            return {};
        };
        if (c.dropped) {
            upload();
            EXPECT_EQ(sync().pendingUploadCount(), 0);
            EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore + 1);
        } else {
            // An upload that returns normally reaches the ADD_FAILURE line. The error must carry
            // the original status, and only 401 may be marked as unauthorized.
            try {
                upload();
                ADD_FAILURE() << "the upload should fail";
            } catch (const SyncUploadError& error) {
                EXPECT_EQ(error.httpStatus(), c.status);
                EXPECT_EQ(error.unauthorized(), c.status == 401);
            }
            EXPECT_EQ(sync().pendingUploadCount(), 1) << "the change stays queued";
            EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore);
        }
    }
}

TEST_F(KorvaneConnectorTest, ARefusedProfileUpsertDoesNotHoldTheQueueButAPassingFailureDoes)
{
    // The same connector goes through three uploads. A 500 on the profile stops everything before
    // the label is sent; a 403 on the profile lets the label through; the third upload shows that
    // the refusal is remembered, since its only request is the label update.
    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES ('l', 'x')"));
    backend.respond = [](const BackendCall& call) -> QJsonValue {
        if (call.target == QLatin1String("profiles"))
            throw backendFailure(500, QStringLiteral("XX000"));
        return {};
    };
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_TRUE(backend.dataCalls().isEmpty()) << "nothing goes before the profile";
    EXPECT_EQ(sync().pendingUploadCount(), 1);

    backend.respond = [](const BackendCall& call) -> QJsonValue {
        if (call.target == QLatin1String("profiles"))
            throw backendFailure(403, QStringLiteral("42501"));
        return {};
    };
    upload();
    EXPECT_EQ(backend.dataCalls().size(), 1);
    EXPECT_EQ(sync().pendingUploadCount(), 0);

    exec(QStringLiteral("UPDATE labels SET name = 'y' WHERE id = 'l'"));
    backend.calls.clear();
    upload();
    // This counts all calls, not just data calls, so a repeated profile request would make it 2.
    EXPECT_EQ(backend.calls.size(), 1) << "the refused profile is not retried for every batch";
}

TEST_F(KorvaneConnectorTest, DeletesFilterOnTheIdsAsValues)
{
    // The id holds a quote, a comma, a closing bracket, an ampersand and an equals sign,
    // characters that could end a list item or start another query parameter if the id were pasted
    // in as text.
    const QString hostile = QStringLiteral("x\",y)&user_id=neq.z");
    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, 'a'), ('plain', 'b')"), {hostile});
    clearQueue();
    exec(QStringLiteral("DELETE FROM labels WHERE id = ?"), {hostile});
    upload();
    ASSERT_EQ(backend.dataCalls().size(), 1);
    // A single delete passes the id unchanged after "eq.", since column and value travel as a
    // separate pair. The list form below has its own syntax, so there each id is quoted and the
    // quote inside it gets a backslash.
    EXPECT_EQ(backend.dataCalls()[0].filters, (QList<QPair<QString, QString>>{{QStringLiteral("id"), "eq." + hostile}}));

    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, 'a')"), {hostile});
    clearQueue();
    backend.calls.clear();
    // One statement removes two rows, the re-inserted id and "plain", which was left from the
    // first insert. That queues two deletes, which go up as one request.
    exec(QStringLiteral("DELETE FROM labels"));
    upload();
    ASSERT_EQ(backend.dataCalls().size(), 1) << "one request for the run of deletes";
    EXPECT_EQ(backend.dataCalls()[0].filters,
              (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("in.(\"plain\",\"x\\\",y)&user_id=neq.z\")")}}));
}

// Uploads stopped while a request is on the wire: requests wait until the test
// answers them.
class StoppedUploadTest : public KorvaneConnectorTest
{
protected:
    // Waits until a request of the queue's changes waits for its answer, answering
    // the profile guarantee on the way.
    bool waitForHeldDataRequest()
    {
        // qWaitFor keeps the event loop running, which lets the upload proceed between checks.
        // Each profile answer starts a new wait of kWaitMs; false means that no request arrived
        // within one such wait.
        while (QTest::qWaitFor([&] { return backend.heldRequests() > 0; }, kWaitMs)) {
            if (backend.calls.last().target != QLatin1String("profiles"))
                return true;
            backend.releaseOldest();
        }
        return false;
    }

    // The ids of the rows sent, request by request.
    QStringList sentIds() const
    {
        // Inserted rows carry their id in the body, while updates carry it in the filter, where
        // the text after the first dot is taken: "eq.e1" gives "e1". Requests still held are
        // included, because the backend records a call before it is answered.
        QStringList ids;
        for (const BackendCall& call : backend.dataCalls()) {
            for (const QJsonValue& row : call.rows)
                ids << row.toObject().value(QStringLiteral("id")).toString();
            for (const auto& [column, value] : call.filters)
                ids << value.mid(value.indexOf(QLatin1Char('.')) + 1);
        }
        return ids;
    }

    QStringList queuedIds()
    {
        QStringList ids;
        // Only looks at the next batch and never completes it, so reading the ids leaves the queue
        // as it was. An empty queue gives an empty list.
        if (const auto batch = sync().nextCrudBatch(100)) {
            for (const CrudEntry& change : batch->entries)
                ids << change.id;
        }
        return ids;
    }

    static constexpr int kWaitMs = 20000;
};

// The task starts at once and keeps running after the caller discards the returned object, so
// connector, database and done must outlive it, while the stop token is copied into it. A failure
// is recorded as a test failure here, and done is set even then, so that the waiting test does not
// run into its timeout.
QCoro::Task<> uploadUntilDone(KorvaneConnector& connector, SyncDatabase& database, std::stop_token stop, bool& done)
{
    try {
        co_await connector.uploadData(database, stop);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the upload failed: " << error.what();
    }
    done = true;
}

TEST_F(StoppedUploadTest, AStoppedUploadSendsNothingAfterTheRequestOnTheWireAndKeepsTheRestQueued)
{
    struct Case
    {
        const char* name;
        // Rows that exist before the queued changes.
        QStringList existing;
        QStringList changes;
        QStringList sentBeforeStop;
        QStringList leftQueued;
    };
    // In the first case the table changes with every row, so each change is a group of its own. In
    // the second all edits hit one table, yet each still takes its own request, so the stop must
    // also work between changes inside a group.
    const QList<Case> cases{
        {"one request per group",
         {},
         {"INSERT INTO labels (id, name) VALUES ('l1', 'a')", "INSERT INTO tasks (id, title) VALUES ('t1', 'A')",
          "INSERT INTO labels (id, name) VALUES ('l2', 'b')", "INSERT INTO tasks (id, title) VALUES ('t2', 'B')"},
         {"l1"},
         {"t1", "l2", "t2"}},
        {"task edits, one request per change",
         {"INSERT INTO tasks (id, title) VALUES ('e1', 'A'), ('e2', 'B'), ('e3', 'C')"},
         {"UPDATE tasks SET title = 'A2' WHERE id = 'e1'", "UPDATE tasks SET title = 'B2' WHERE id = 'e2'",
          "UPDATE tasks SET title = 'C2' WHERE id = 'e3'"},
         {"e1"},
         {"e2", "e3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.existing)
            exec(sql);
        // Drops the queued inserts of the existing rows; otherwise those would go up before the
        // edits.
        clearQueue();
        backend.calls.clear();
        for (const QString& sql : c.changes)
            exec(sql);
        // From here on requests wait for the test, which makes it certain that the stop arrives
        // while the first data request is unanswered.
        backend.holdRequests = true;

        std::stop_source stop;
        bool done = false;
        uploadUntilDone(connector, sync(), stop.get_token(), done);
        ASSERT_TRUE(waitForHeldDataRequest());
        stop.request_stop();
        backend.releaseOldest();
        // Ends on either result: the upload finished, or another request went out. Waiting for
        // done alone would turn a request sent after the stop into a long timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done || backend.heldRequests() > 0; }, kWaitMs));
        ASSERT_TRUE(done) << "a request was sent after the stop";
        EXPECT_EQ(sentIds(), c.sentBeforeStop);
        // The request on the wire was answered after the stop, so its change still has to be
        // completed. Leaving it queued would send it twice.
        EXPECT_EQ(queuedIds(), c.leftQueued) << "what went up left the queue, the rest stays";

        // The recorded calls are not cleared, so the list below covers both uploads, for example
        // l1 and then t1, l2, t2. A repeated change would show up as an extra id.
        backend.holdRequests = false;
        upload();
        EXPECT_EQ(sentIds(), c.sentBeforeStop + c.leftQueued) << "the next upload sends the rest, once";
        EXPECT_EQ(sync().pendingUploadCount(), 0);
    }
}

// A device taken offline mid-upload once went on sending its whole queue while its
// status, after the next connect, read "not uploading".
TEST_F(StoppedUploadTest, ADisconnectStopsTheUploadAndTheNextConnectionSendsTheRestOnce)
{
    // Gives the client just enough of a server: the write checkpoint gets an answer, and every
    // other request stays open, which keeps the connection from ending.
    test::FakeHttpServer server([](const test::RecordedRequest& request) -> std::optional<test::FakeResponse> {
        if (request.path().endsWith(QLatin1String("/write-checkpoint2.json")))
            return test::FakeResponse::json(200, R"({"data":{"write_checkpoint":"7"}})");
        return std::nullopt; // the stream: held open
    });
    backend.endpoint = server.baseUrl();
    // These rows make three groups: l1 to l3 in one request, then t1, then l4 by itself because
    // the task stands between.
    for (const char* id : {"l1", "l2", "l3"})
        exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, 'x')"), {QString::fromUtf8(id)});
    exec(QStringLiteral("INSERT INTO tasks (id, title) VALUES ('t1', 'A')"));
    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES ('l4', 'x')"));
    SyncClient client(sync());
    backend.holdRequests = true;

    client.connect(connector);
    ASSERT_TRUE(waitForHeldDataRequest());
    EXPECT_TRUE(client.status().uploading);
    // The labels request is still unanswered while the client disconnects and connects again, so
    // two uploads could overlap here. Releasing it afterwards lets the old upload finish its
    // group, and the new one then starts with t1.
    client.disconnect();
    client.connect(connector);
    EXPECT_FALSE(client.status().uploading) << "the old upload stops; the new one has not begun";
    backend.releaseOldest();

    ASSERT_TRUE(waitForHeldDataRequest());
    EXPECT_TRUE(client.status().uploading) << "a request goes up only for the current connection";
    EXPECT_EQ(sentIds(), QStringList({"l1", "l2", "l3", "t1"}));
    EXPECT_EQ(queuedIds(), QStringList({"t1", "l4"})) << "the first group left the queue";

    // Holding ends before t1 is released, so the request for l4 passes without another wait.
    backend.holdRequests = false;
    backend.releaseOldest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync().pendingUploadCount() == 0 && !client.status().uploading; }, kWaitMs));
    EXPECT_EQ(sentIds(), QStringList({"l1", "l2", "l3", "t1", "l4"})) << "each change went up once";
    EXPECT_FALSE(client.status().uploadError.has_value());
}

// Starts each test with one queued update of four columns on a task at revision 3, and three
// stored intents for it. The intents cover only title and due_date, and the third one is not valid
// JSON.
class TaskPatchRoadTest : public KorvaneConnectorTest
{
protected:
    TaskPatchRoadTest()
    {
        exec(QStringLiteral("INSERT INTO tasks (id, title, revision) VALUES ('t1', 'Первый', 3)"));
        // The insert must leave the queue before the update is made, so that the update is the
        // only change waiting.
        clearQueue();
        backend.calls.clear();
        exec(QStringLiteral("UPDATE tasks SET title = 'Третий', due_date = 500, is_completed = 1, updated_at = 900 WHERE id = 't1'"));
        // The two title edits chain: the first goes from "Первый" to "Второй", the second from
        // there to "Третий".
        addIntent(QStringLiteral("i1"), QStringLiteral("t1"), 3, QStringLiteral(R"({"title":{"base":"Первый","next":"Второй"}})"), 10);
        addIntent(QStringLiteral("i2"), QStringLiteral("t1"), 4,
                  QStringLiteral(R"({"title":{"base":"Второй","next":"Третий"},"due_date":{"base":null,"next":500}})"), 20);
        addIntent(QStringLiteral("i3"), QStringLiteral("t1"), 4, QStringLiteral("not json"), 30);
    }

    // Only the procedure gets this answer; the profile request and plain updates get a null value
    // and succeed.
    void answerPatchWith(const QJsonValue& answer)
    {
        backend.respond = [answer](const BackendCall& call) {
            return call.target == QLatin1String("apply_task_patch") ? answer : QJsonValue();
        };
    }

    void refusePatchWith(int status, const QString& code)
    {
        backend.respond = [status, code](const BackendCall& call) -> QJsonValue {
            if (call.target == QLatin1String("apply_task_patch"))
                throw backendFailure(status, code);
            return {};
        };
    }

    static QJsonObject outcome(const char* status, int revision)
    {
        return {{QStringLiteral("status"), QString::fromUtf8(status)}, {QStringLiteral("revision"), revision}};
    }
};

TEST_F(TaskPatchRoadTest, MergedIntentsGoThroughTheProcedureAndTheOtherColumnsFollow)
{
    // Merging keeps the oldest base and the newest value: revision 3, and title from "Первый" to
    // "Третий" without the step between. The unreadable intent adds nothing, yet it is removed
    // with the others once the outcome is known.
    answerPatchWith(outcome("applied", 4));
    upload();
    const QList<BackendCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].kind, BackendCall::Kind::Rpc);
    EXPECT_EQ(calls[0].target, QStringLiteral("apply_task_patch"));
    const QJsonObject parameters = calls[0].values;
    EXPECT_EQ(parameters.value(QStringLiteral("p_task_id")).toString(), QStringLiteral("t1"));
    EXPECT_EQ(parameters.value(QStringLiteral("p_base_revision")).toInteger(), 3);
    const QJsonObject fields = parameters.value(QStringLiteral("p_fields")).toObject();
    EXPECT_EQ(fields.value(QStringLiteral("title")).toObject(),
              (QJsonObject{{QStringLiteral("base"), QStringLiteral("Первый")}, {QStringLiteral("next"), QStringLiteral("Третий")}}));
    EXPECT_EQ(fields.value(QStringLiteral("due_date")).toObject().value(QStringLiteral("next")).toInteger(), 500);

    // Completion and the change stamp were no field edit, yet they belong to the change.
    EXPECT_EQ(calls[1].kind, BackendCall::Kind::Update);
    EXPECT_EQ(calls[1].values,
              (QJsonObject{{QStringLiteral("is_completed"), true}, {QStringLiteral("updated_at"), 900}}));
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, AConflictIsLoggedAndTheIntentsAreUsedUp)
{
    // A conflict is a final answer, so nothing is retried and the queue moves on. It does not
    // count as a drop either.
    answerPatchWith(outcome("conflict", 7));
    const int dropsBefore = UploadDropCount::instance().value();
    upload();
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, AnAnswerWithoutOutcomeKeepsTheIntentsForALaterTry)
{
    // "queued" is not an outcome the connector accepts, so the upload fails and both the change
    // and its intents stay. Removing the intents here would lose the base values that the second
    // try needs.
    answerPatchWith(outcome("queued", 4));
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_EQ(intentCount(), 3);
    EXPECT_EQ(sync().pendingUploadCount(), 1);

    answerPatchWith(outcome("applied", 4));
    upload();
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

// An answer that never settles must not hold the queue for ever: after the last
// try the whole change goes up as a plain update, counted and logged.
TEST_F(TaskPatchRoadTest, AnAnswerThatNeverSettlesEndsInAPlainUpdateOfTheWholeChange)
{
    // A null answer fails every try before the last, so the loop starts at 1 and runs one time
    // fewer than kPatchOutcomeTries.
    answerPatchWith(QJsonValue());
    const int dropsBefore = UploadDropCount::instance().value();
    for (int i = 1; i < KorvaneConnector::kPatchOutcomeTries; ++i)
        EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_EQ(sync().pendingUploadCount(), 1);
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore);

    backend.calls.clear();
    upload();
    const QList<BackendCall> calls = backend.dataCalls();
    // The last try still calls the procedure first, and the update follows in the same upload. It
    // carries title as well, which normally goes through the procedure alone.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].kind, BackendCall::Kind::Update);
    EXPECT_EQ(calls[1].values.value(QStringLiteral("title")).toString(), QStringLiteral("Третий"));
    EXPECT_EQ(calls[1].values.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore + 1);
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, ARefusedProcedureFallsBackToAPlainUpdateOfTheWholeChange)
{
    // A lasting refusal is not tried again: the first upload already follows it with an update
    // holding all the columns, including those the intents covered.
    refusePatchWith(404, QStringLiteral("PGRST202"));
    upload();
    const QList<BackendCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 2);
    const QJsonObject update = calls[1].values;
    EXPECT_EQ(update.value(QStringLiteral("title")).toString(), QStringLiteral("Третий"));
    EXPECT_EQ(update.value(QStringLiteral("due_date")).toInteger(), 500);
    EXPECT_EQ(update.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(intentCount(), 0);
}

TEST_F(TaskPatchRoadTest, APassingFailureOfTheProcedureKeepsEverything)
{
    // Status 0 counts as passing, so there is no fallback, and the change and all three intents
    // remain for the next upload.
    refusePatchWith(0, QString());
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_EQ(intentCount(), 3);
    EXPECT_EQ(sync().pendingUploadCount(), 1);
}

TEST_F(TaskPatchRoadTest, APatchWithoutIntentsIsAPlainUpdate)
{
    // The queued update is still there; with no intents to merge, it skips the procedure and goes
    // up in one request.
    exec(QStringLiteral("DELETE FROM task_patch_intents"));
    upload();
    const QList<BackendCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].kind, BackendCall::Kind::Update);
    EXPECT_EQ(calls[0].values.value(QStringLiteral("title")).toString(), QStringLiteral("Третий"));
}

} // namespace
} // namespace korvane
