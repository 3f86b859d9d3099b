#include "database/sqlite/statement.h"
#include "database/sync/sync_upload_error.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/upload_drop_count.h"
#include "support/database_fixture.h"
#include "support/fake_sync_backend.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <qcoro/qcorotask.h>

namespace korvane {
namespace {

using test::refusal;

class KorvaneConnectorTest : public test::DatabaseFixture
{
protected:
    KorvaneConnectorTest() { db().connection(); }

    void exec(const QString& sql, const QList<SqlValue>& values = {})
    {
        Statement statement(sync().connection(), sql);
        statement.bindAll(values);
        statement.execute();
    }

    void upload() { test::runTask(connector.uploadData(sync())); }
    void clearQueue()
    {
        while (const auto batch = sync().nextCrudBatch(100))
            sync().complete(*batch);
    }

    static QJsonValue body(const RestCall& call) { return QJsonDocument::fromJson(call.body).isArray()
            ? QJsonValue(QJsonDocument::fromJson(call.body).array()) : QJsonValue(QJsonDocument::fromJson(call.body).object()); }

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

    test::FakeSyncBackend backend;
    KorvaneConnector connector{backend};
};

TEST_F(KorvaneConnectorTest, CredentialsComeFromTheSessionAndNoSessionGivesNone)
{
    backend.session->expiresAt = 1'700'000'000;
    const auto credentials = QCoro::waitFor(connector.fetchCredentials());
    ASSERT_TRUE(credentials.has_value());
    EXPECT_EQ(credentials->token, QStringLiteral("token-1"));
    EXPECT_EQ(credentials->userId, QStringLiteral("u1"));
    EXPECT_EQ(credentials->expiresAt->toSecsSinceEpoch(), 1'700'000'000);

    backend.session->accessToken.clear();
    EXPECT_FALSE(QCoro::waitFor(connector.fetchCredentials()).has_value());
    backend.session.reset();
    EXPECT_FALSE(QCoro::waitFor(connector.fetchCredentials()).has_value());
}

TEST_F(KorvaneConnectorTest, OtherUsersProfileChangesCompleteWithoutAnyRequest)
{
    exec(QStringLiteral("INSERT INTO profiles (id, email) VALUES ('someone-else', 'x@example.org')"));
    upload();
    EXPECT_TRUE(backend.calls.isEmpty()) << "not even the profile guarantee";
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, RowsGoUpWithOwnerBooleansAndNoUserIdWhereTheServerHasNone)
{
    exec(QStringLiteral("INSERT INTO tasks (id, title, is_completed) VALUES ('t1', 'A', 2)"));
    exec(QStringLiteral("INSERT INTO task_labels (id, task_id, label_id) VALUES ('tl1', 't1', 'l1')"));
    exec(QStringLiteral("UPDATE tasks SET is_completed = 0 WHERE id = 't1'"));
    upload();

    ASSERT_EQ(backend.calls.size(), 4);
    const RestCall& profile = backend.calls[0];
    EXPECT_EQ(profile.path, QStringLiteral("profiles"));
    EXPECT_EQ(profile.query, QStringLiteral("on_conflict=id"));
    EXPECT_EQ(profile.prefer, QStringLiteral("resolution=ignore-duplicates"));
    EXPECT_EQ(body(profile).toObject().value(QStringLiteral("display_name")).toString(), QStringLiteral("anna"));

    const QJsonObject task = body(backend.calls[1]).toObject();
    EXPECT_EQ(task.value(QStringLiteral("user_id")).toString(), QStringLiteral("u1"));
    EXPECT_EQ(task.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(backend.calls[1].prefer, QStringLiteral("resolution=merge-duplicates"));

    const QJsonObject taskLabel = body(backend.calls[2]).toObject();
    EXPECT_EQ(backend.calls[2].path, QStringLiteral("task_labels"));
    EXPECT_FALSE(taskLabel.contains(QStringLiteral("user_id")));

    const RestCall& patch = backend.calls[3];
    EXPECT_EQ(patch.method, RestCall::Method::Patch);
    EXPECT_EQ(patch.query, QStringLiteral("id=eq.t1"));
    EXPECT_EQ(body(patch).toObject(), (QJsonObject{{QStringLiteral("is_completed"), false}})) << "PATCH never gets user_id";
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, OneRefusedRowOfAGroupIsDroppedAndTheOthersAreStored)
{
    for (const char* id : {"a", "b", "c"})
        exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, ?)"), {QString::fromUtf8(id), QString::fromUtf8(id)});
    backend.respond = [](const RestCall& call) {
        const QByteArray text = call.body;
        if (call.path == QLatin1String("labels") && text.contains("\"b\""))
            return refusal(400, QStringLiteral("23502"), QStringLiteral("null value"));
        return RestAnswer{201, {}, {}};
    };
    const int dropsBefore = UploadDropCount::instance().value();
    upload();

    const QList<RestCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 4) << "the list, then one by one";
    EXPECT_TRUE(body(calls[0]).isArray());
    EXPECT_EQ(body(calls[1]).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("a"));
    EXPECT_EQ(body(calls[3]).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("c"));
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore + 1);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(KorvaneConnectorTest, OnlyLastingRefusalsDropAChangePassingFailuresKeepTheBatch)
{
    struct Case
    {
        RestAnswer answer;
        bool dropped;
    };
    const QList<Case> cases{
        {refusal(400, "22P02", "bad value"), true},   {refusal(409, "23505", "duplicate"), true},
        {refusal(403, "42501", "row-level security"), true}, {refusal(404, "PGRST205", "no table"), true},
        {refusal(401, "PGRST303", "JWT expired"), false}, {refusal(408, "", "timeout"), false},
        {refusal(429, "", "slow down"), false},        {refusal(500, "XX000", "boom"), false},
        {refusal(503, "PGRST000", "down"), false},     {RestAnswer{0, {}, QStringLiteral("connection refused")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.status);
        clearQueue();
        backend.calls.clear();
        exec(QStringLiteral("INSERT OR REPLACE INTO labels (id, name) VALUES ('l', 'x')"));
        const int dropsBefore = UploadDropCount::instance().value();
        backend.respond = [&](const RestCall& call) {
            return call.path == QLatin1String("labels") ? c.answer : RestAnswer{201, {}, {}};
        };
        if (c.dropped) {
            upload();
            EXPECT_EQ(sync().pendingUploadCount(), 0);
            EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore + 1);
        } else {
            try {
                upload();
                ADD_FAILURE() << "the upload should fail";
            } catch (const SyncUploadError& error) {
                EXPECT_EQ(error.httpStatus(), c.answer.status);
                EXPECT_EQ(error.unauthorized(), c.answer.status == 401);
            }
            EXPECT_EQ(sync().pendingUploadCount(), 1) << "the change stays queued";
            EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore);
        }
    }
}

TEST_F(KorvaneConnectorTest, ARefusedProfileUpsertDoesNotHoldTheQueueButAPassingFailureDoes)
{
    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES ('l', 'x')"));
    backend.respond = [](const RestCall& call) {
        return call.path == QLatin1String("profiles") ? refusal(500, "XX000", "down") : RestAnswer{201, {}, {}};
    };
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_TRUE(backend.dataCalls().isEmpty()) << "nothing goes before the profile";
    EXPECT_EQ(sync().pendingUploadCount(), 1);

    backend.respond = [](const RestCall& call) {
        return call.path == QLatin1String("profiles") ? refusal(403, "42501", "row-level security") : RestAnswer{201, {}, {}};
    };
    upload();
    EXPECT_EQ(backend.dataCalls().size(), 1);
    EXPECT_EQ(sync().pendingUploadCount(), 0);

    exec(QStringLiteral("UPDATE labels SET name = 'y' WHERE id = 'l'"));
    backend.calls.clear();
    upload();
    EXPECT_EQ(backend.calls.size(), 1) << "the refused profile is not retried for every batch";
}

TEST_F(KorvaneConnectorTest, FilterValuesAreEncodedSoAnIdCannotAddFilters)
{
    const QString hostile = QStringLiteral("x\",y)&user_id=neq.z");
    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, 'a'), ('plain', 'b')"), {hostile});
    clearQueue();
    exec(QStringLiteral("DELETE FROM labels WHERE id = ?"), {hostile});
    upload();
    ASSERT_EQ(backend.dataCalls().size(), 1);
    EXPECT_EQ(backend.dataCalls()[0].query, QStringLiteral("id=eq.x%22%2Cy%29%26user_id%3Dneq.z"));

    exec(QStringLiteral("INSERT INTO labels (id, name) VALUES (?, 'a')"), {hostile});
    clearQueue();
    backend.calls.clear();
    exec(QStringLiteral("DELETE FROM labels"));
    upload();
    ASSERT_EQ(backend.dataCalls().size(), 1);
    const QString query = backend.dataCalls()[0].query;
    EXPECT_TRUE(query.startsWith(QStringLiteral("id=in.%28"))) << query.toStdString();
    EXPECT_EQ(QUrl::fromPercentEncoding(query.toUtf8()), QStringLiteral("id=in.(\"plain\",\"x\\\",y)&user_id=neq.z\")"));
}

class TaskPatchRoadTest : public KorvaneConnectorTest
{
protected:
    TaskPatchRoadTest()
    {
        exec(QStringLiteral("INSERT INTO tasks (id, title, revision) VALUES ('t1', 'Первый', 3)"));
        clearQueue();
        backend.calls.clear();
        exec(QStringLiteral("UPDATE tasks SET title = 'Третий', due_date = 500, is_completed = 1, updated_at = 900 WHERE id = 't1'"));
        addIntent(QStringLiteral("i1"), QStringLiteral("t1"), 3, QStringLiteral(R"({"title":{"base":"Первый","next":"Второй"}})"), 10);
        addIntent(QStringLiteral("i2"), QStringLiteral("t1"), 4,
                  QStringLiteral(R"({"title":{"base":"Второй","next":"Третий"},"due_date":{"base":null,"next":500}})"), 20);
        addIntent(QStringLiteral("i3"), QStringLiteral("t1"), 4, QStringLiteral("not json"), 30);
    }

    void answerPatchWith(const RestAnswer& answer)
    {
        backend.respond = [answer](const RestCall& call) {
            return call.path == QLatin1String("rpc/apply_task_patch") ? answer : RestAnswer{204, {}, {}};
        };
    }
};

TEST_F(TaskPatchRoadTest, MergedIntentsGoThroughTheProcedureAndTheOtherColumnsFollow)
{
    answerPatchWith(RestAnswer{200, R"({"status":"applied","revision":4})", {}});
    upload();
    const QList<RestCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].path, QStringLiteral("rpc/apply_task_patch"));
    const QJsonObject parameters = body(calls[0]).toObject();
    EXPECT_EQ(parameters.value(QStringLiteral("p_task_id")).toString(), QStringLiteral("t1"));
    EXPECT_EQ(parameters.value(QStringLiteral("p_base_revision")).toInteger(), 3);
    const QJsonObject fields = parameters.value(QStringLiteral("p_fields")).toObject();
    EXPECT_EQ(fields.value(QStringLiteral("title")).toObject(),
              (QJsonObject{{QStringLiteral("base"), QStringLiteral("Первый")}, {QStringLiteral("next"), QStringLiteral("Третий")}}));
    EXPECT_EQ(fields.value(QStringLiteral("due_date")).toObject().value(QStringLiteral("next")).toInteger(), 500);

    // Completion and the change stamp were no field edit, yet they belong to the change.
    EXPECT_EQ(calls[1].method, RestCall::Method::Patch);
    EXPECT_EQ(body(calls[1]).toObject(),
              (QJsonObject{{QStringLiteral("is_completed"), true}, {QStringLiteral("updated_at"), 900}}));
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, AConflictIsLoggedAndTheIntentsAreUsedUp)
{
    answerPatchWith(RestAnswer{200, R"({"status":"conflict","revision":7})", {}});
    const int dropsBefore = UploadDropCount::instance().value();
    upload();
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(UploadDropCount::instance().value(), dropsBefore);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, AnAnswerWithoutOutcomeKeepsTheIntentsForALaterTry)
{
    answerPatchWith(RestAnswer{200, R"({"status":"queued"})", {}});
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_EQ(intentCount(), 3);
    EXPECT_EQ(sync().pendingUploadCount(), 1);

    answerPatchWith(RestAnswer{200, R"({"status":"applied","revision":4})", {}});
    upload();
    EXPECT_EQ(intentCount(), 0);
    EXPECT_EQ(sync().pendingUploadCount(), 0);
}

TEST_F(TaskPatchRoadTest, ARefusedProcedureFallsBackToAPlainUpdateOfTheWholeChange)
{
    answerPatchWith(refusal(404, "PGRST202", "Could not find the function"));
    upload();
    const QList<RestCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 2);
    const QJsonObject update = body(calls[1]).toObject();
    EXPECT_EQ(update.value(QStringLiteral("title")).toString(), QStringLiteral("Третий"));
    EXPECT_EQ(update.value(QStringLiteral("due_date")).toInteger(), 500);
    EXPECT_EQ(update.value(QStringLiteral("is_completed")), QJsonValue(true));
    EXPECT_EQ(intentCount(), 0);
}

TEST_F(TaskPatchRoadTest, APassingFailureOfTheProcedureKeepsEverything)
{
    answerPatchWith(RestAnswer{0, {}, QStringLiteral("timeout")});
    EXPECT_THROW(upload(), SyncUploadError);
    EXPECT_EQ(intentCount(), 3);
    EXPECT_EQ(sync().pendingUploadCount(), 1);
}

TEST_F(TaskPatchRoadTest, APatchWithoutIntentsIsAPlainUpdate)
{
    exec(QStringLiteral("DELETE FROM task_patch_intents"));
    upload();
    const QList<RestCall> calls = backend.dataCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, RestCall::Method::Patch);
    EXPECT_EQ(body(calls[0]).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Третий"));
}

} // namespace
} // namespace korvane
