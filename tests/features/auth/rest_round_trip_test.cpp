/*
 * Sends REST calls through clients from the backend fixture and checks what comes back: rows for
 * selects, and a BackendError for refusals. Each test makes its own clients and registers accounts
 * for them, because rows in "labels" carry a user id and one test depends on who is asking. Writes
 * are checked by selecting again, not by trusting the call that made them. The last test covers
 * how refused procedure calls arrive as status, code and message.
 */
#include "local_backend_fixture.h"
#include "shared/backend/backend_error.h"
#include "support/backend_failure.h"
#include "shared/backend/rest_filter.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvane::test {
namespace {

class RestRoundTripTest : public LocalBackendFixture
{
protected:
    static QJsonObject label(const QString& id, const QString& name, const QString& userId)
    {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("user_id"), userId},
                           {QStringLiteral("color"), QStringLiteral("#112233")}};
    }

    // Dereferences the current session unchecked, so call it only after registerAccount() has
    // signed the client in.
    static QString userIdOf(BackendClient& client) { return client.auth().currentSession()->user.id; }

    // Sorted, because the selects here ask for no order; expected lists must be sorted the same
    // way before comparing.
    static QStringList names(const QJsonArray& rows)
    {
        QStringList result;
        for (const QJsonValue& row : rows)
            result << row.toObject().value(QStringLiteral("name")).toString();
        result.sort();
        return result;
    }
};

TEST_F(RestRoundTripTest, FilterValuesWithQuotesCommasAndBracketsMatchExactly)
{
    auto client = newClient();
    registerAccount(*client, "filters");
    const QString me = userIdOf(*client);
    // These characters have a meaning of their own in a PostgREST filter or a URL query: commas
    // separate list items, brackets group, dots split column from operator, and & = # + shape the
    // query string. An unescaped value would match the wrong rows or break the request.
    const QStringList awkward{QStringLiteral("a,b"), QStringLiteral("\"quoted\""), QStringLiteral("(br)ackets)"),
                              QStringLiteral("dots.and:colons*"), QStringLiteral("back\\slash"), QStringLiteral("plus+space &=#")};
    QJsonArray rows;
    QStringList ids;
    for (const QString& name : awkward) {
        ids << QStringLiteral("id-") + name; // ids with the same characters
        rows.append(label(ids.last(), name, me));
    }
    await(client->rest().upsert(QStringLiteral("labels"), rows));

    for (int i = 0; i < awkward.size(); ++i) {
        SCOPED_TRACE(awkward[i].toStdString());
        const QJsonArray byName = await(client->rest().select(QStringLiteral("labels"), {QStringLiteral("id"), QStringLiteral("name")},
                                                              {RestFilter::eq(QStringLiteral("name"), awkward[i])}));
        // Stops the test here on a wrong count, since the next line reads element 0.
        ASSERT_EQ(byName.size(), 1);
        EXPECT_EQ(byName[0].toObject().value(QStringLiteral("id")).toString(), ids[i]);
        // Puts the value inside an "or" group, where a stray comma or bracket would end the
        // condition early. None of the rows is named "none", so exactly the row with this id must
        // return.
        const QJsonArray either = await(client->rest().select(
            QStringLiteral("labels"), {QStringLiteral("name")},
            {RestFilter::anyOf({RestFilter::eq(QStringLiteral("id"), ids[i]), RestFilter::eq(QStringLiteral("name"), QStringLiteral("none"))})}));
        EXPECT_EQ(names(either), QStringList{awkward[i]});
    }
    const QJsonArray all = await(client->rest().select(QStringLiteral("labels"), {QStringLiteral("name")},
                                                       {RestFilter::in(QStringLiteral("id"), ids)}));
    QStringList expected = awkward;
    expected.sort();
    EXPECT_EQ(names(all), expected);
    // Six rows match and the limit is 2. Without an order either pair is valid, so only the count
    // is checked.
    const QJsonArray limited = await(client->rest().select(QStringLiteral("labels"), {QStringLiteral("name")},
                                                           {RestFilter::in(QStringLiteral("id"), ids)}, 2));
    EXPECT_EQ(limited.size(), 2);

    // Removes the first three of the six ids, so the same filter must then find 6 - 3 = 3 rows.
    await(client->rest().remove(QStringLiteral("labels"), {RestFilter::in(QStringLiteral("id"), ids.mid(0, 3))}));
    EXPECT_EQ(await(client->rest().select(QStringLiteral("labels"), {QStringLiteral("id")},
                                          {RestFilter::in(QStringLiteral("id"), ids)})).size(),
              3);
}

TEST_F(RestRoundTripTest, OneUserCannotReadOrChangeAnothersRows)
{
    auto owner = newClient();
    registerAccount(*owner, "owner");
    auto stranger = newClient();
    registerAccount(*stranger, "stranger");
    const QString id = QStringLiteral("private-") + userIdOf(*owner);
    await(owner->rest().upsert(QStringLiteral("labels"), QJsonArray{label(id, QStringLiteral("mine"), userIdOf(*owner))}));

    const QList<RestFilter> byId{RestFilter::eq(QStringLiteral("id"), id)};
    EXPECT_TRUE(await(stranger->rest().select(QStringLiteral("labels"), {QStringLiteral("name")}, byId)).isEmpty());
    // Neither the update nor the remove is expected to report an error; that they changed nothing
    // shows only when the owner reads the row again below.
    await(stranger->rest().update(QStringLiteral("labels"), QJsonObject{{QStringLiteral("name"), QStringLiteral("taken")}}, byId));
    await(stranger->rest().remove(QStringLiteral("labels"), byId));
    // The row names the stranger as its user, and just the id collides with the owner's row.
    // Unlike the filtered calls above, this one must fail loudly: 42501 is PostgreSQL's code for
    // insufficient privilege.
    const BackendError refused = failureOf(stranger->rest().upsert(
        QStringLiteral("labels"), QJsonArray{label(id, QStringLiteral("taken"), userIdOf(*stranger))}));
    EXPECT_EQ(refused.status(), 403);
    EXPECT_EQ(refused.code(), QStringLiteral("42501"));

    const QJsonArray still = await(owner->rest().select(QStringLiteral("labels"), {QStringLiteral("name")}, byId));
    ASSERT_EQ(still.size(), 1);
    EXPECT_EQ(still[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("mine"));

    // Signed out, the public key alone reads nothing of it.
    auto anonymous = newClient();
    EXPECT_TRUE(await(anonymous->rest().select(QStringLiteral("labels"), {QStringLiteral("name")}, byId)).isEmpty());
}

TEST_F(RestRoundTripTest, ProcedureRefusalsCarryTheirMarkerCodeAndStatus)
{
    auto client = newClient();
    registerAccount(*client, "rpc");
    struct Case
    {
        const char* name;
        const char* procedure;
        QJsonObject parameters;
        int status;
        const char* code;
        const char* marker;
    };
    // PGRST202 is PostgREST's answer when no matching function is found. P0001 is what a plain
    // RAISE EXCEPTION gives, so the last two cases share both status and code, and only the marker
    // in the message tells them apart.
    const Case cases[] = {
        {"unknown procedure", "no_such_procedure", {}, 404, "PGRST202", ""},
        {"bad invite code", "join_project_by_code", {{QStringLiteral("p_code"), QStringLiteral("NOPE42")}}, 400, "P0001",
         "invalid_invite"},
        {"link admin of someone else's project", "create_project_invite_link",
         {{QStringLiteral("p_project_id"), QStringLiteral("not-mine")}, {QStringLiteral("p_role"), QStringLiteral("member")}},
         400, "P0001", "not_project_admin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wrapper drops the result of rpc() so that failureOf() gets a plain Task<>. Name and
        // parameters are taken by value and so live in the coroutine frame while it is suspended.
        const BackendError error = failureOf([](RestClient& rest, QString name, QJsonObject parameters) -> QCoro::Task<> {
            co_await rest.rpc(name, parameters);
        }(client->rest(), QString::fromLatin1(c.procedure), c.parameters));
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.code(), QString::fromLatin1(c.code));
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.marker))) << error.text().toStdString();
        EXPECT_FALSE(error.isTransient());
    }
}

} // namespace
} // namespace korvane::test
