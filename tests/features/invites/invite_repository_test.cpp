/*
 * Checks how InviteRepository turns calls into remote procedures and turns the replies into links,
 * secrets, join results or errors. A test scripts the reply with answer or fail, awaits a
 * repository call, and then looks at the result or at remote.rpcs, which holds the calls in order
 * as name and parameters. That record is not cleared within a test, so a second call is found at
 * index 1.
 */
#include "features/invites/application/invite_errors.h"
#include "features/invites/application/invite_repository.h"

#include "features/members/fake_remote_calls.h"
#include "shared/backend/backend_error.h"
#include "shared/util/user_facing_error.h"
#include "support/await_task.h"
#include "support/test_values.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane {

namespace {

using test::json;

class InviteRepositoryTest : public testing::Test
{
protected:
    void answer(QJsonValue value)
    {
        // The value is captured by copy, so it outlives the argument and serves later calls too,
        // until answer or fail replaces the handler.
        remote.onRpc = [value](const QString&, const QJsonObject&) { return value; };
    }
    void fail(BackendError error)
    {
        // The return type must be written out: a body that does nothing but throw would be deduced
        // as void.
        remote.onRpc = [error](const QString&, const QJsonObject&) -> QJsonValue { throw error; };
    }

    // Must stay declared before repository, which is built from it and is destroyed first.
    test::FakeRemoteCalls remote;
    InviteRepository repository{remote};
};

} // namespace

TEST_F(InviteRepositoryTest, ListSkipsMalformedRowsAndToleratesOtherShapes)
{
    // The number and the bare string are not objects and are dropped, so four elements give two
    // links and index 1 is "b".
    answer(QJsonArray{json(R"({"id":"a"})"), 5, QStringLiteral("x"), json(R"({"id":"b","legacy":true})")});
    const auto links = test::await(repository.list(QStringLiteral("p")));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[1].id, QStringLiteral("b"));
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("list_project_invite_links"));
    EXPECT_EQ(remote.rpcs[0].second, json(R"({"p_project_id":"p"})"));
    // A lone object instead of an array gives an empty list, not an error.
    answer(json(R"({"id":"a"})"));
    EXPECT_TRUE(test::await(repository.list(QStringLiteral("p"))).isEmpty());
}

TEST_F(InviteRepositoryTest, CreateSendsTheDraftAndNeedsAToken)
{
    answer(json(R"({"id":"l1","token":"secret-token","role":"viewer","is_active":true})"));
    InviteLinkDraft draft{QStringLiteral("Команда"), MemberRole::Viewer, QStringLiteral("пароль"),
                          QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC), 10};
    const InviteLinkSecret secret = test::await(repository.create(draft, QStringLiteral("p")));
    EXPECT_EQ(secret.token, QStringLiteral("secret-token"));
    EXPECT_EQ(secret.link.role, MemberRole::Viewer);
    // The expiry goes out as UTC text with milliseconds, so 09:30 becomes 09:30:00.000Z.
    EXPECT_EQ(remote.rpcs[0].second,
              json(R"({"p_project_id":"p","p_label":"Команда","p_role":"viewer","p_password":"пароль",
                       "p_expires_at":"2026-03-01T09:30:00.000Z","p_max_uses":10})"));

    // Unset fields are sent as explicit nulls, not left out, and the role falls back to member.
    // The reply set above still holds, so this call gets its token as well.
    test::await(repository.create(InviteLinkDraft{}, QStringLiteral("p")));
    EXPECT_EQ(remote.rpcs[1].second, json(R"({"p_project_id":"p","p_label":null,"p_role":"member","p_password":null,
                                                 "p_expires_at":null,"p_max_uses":null})"));

    // A missing, an empty and a null token count alike: the call fails instead of handing over a
    // link without its secret.
    for (const char* row : {R"({"id":"l1"})", R"({"id":"l1","token":""})", R"({"id":"l1","token":null})"}) {
        answer(json(row));
        EXPECT_THROW(test::await(repository.rotate(QStringLiteral("l1"))), UserFacingError) << row;
    }
}

TEST_F(InviteRepositoryTest, PausingSendsOnlyTheActiveFlag)
{
    answer(json(R"({"id":"l1","is_active":false})"));
    test::await(repository.setActive(false, QStringLiteral("l1")));
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("update_project_invite_link"));
    // The whole object is compared, so a clear flag that turned true or a field that gained a
    // value would fail here.
    EXPECT_EQ(remote.rpcs[0].second,
              json(R"({"p_link_id":"l1","p_label":null,"p_role":null,"p_expires_at":null,"p_clear_expires":false,
                       "p_max_uses":null,"p_clear_max_uses":false,"p_is_active":false,"p_password":null,
                       "p_clear_password":false})"));
}

TEST_F(InviteRepositoryTest, JoinByTokenTrimsTheTokenOnly)
{
    answer(json(R"({"status":"ok","project_id":"p1","project_name":"Ремонт"})"));
    // An empty password is left out of the parameters altogether, while the blanks around the
    // token are cut.
    JoinResult result = test::await(repository.joinByToken(QStringLiteral("  tok  "), QString()));
    EXPECT_EQ(result.status, JoinStatus::Ok);
    EXPECT_EQ(result.projectId, QStringLiteral("p1"));
    EXPECT_EQ(remote.rpcs[0].second, json(R"({"p_token":"tok"})"));
    // Blanks in a password can be part of it, so " pw " is sent as typed.
    test::await(repository.joinByToken(QStringLiteral("tok"), QStringLiteral(" pw ")));
    EXPECT_EQ(remote.rpcs[1].second, json(R"({"p_token":"tok","p_password":" pw "})"));

    // The reply is a bare string, not an object; its text "ok" does not make the join succeed.
    answer(QJsonValue(QStringLiteral("ok")));
    result = test::await(repository.joinByToken(QStringLiteral("tok"), std::nullopt));
    EXPECT_EQ(result.status, JoinStatus::Invalid);
    EXPECT_EQ(result.projectId, std::nullopt);
}

TEST_F(InviteRepositoryTest, FailuresMapToForbiddenOfflineOrPassThrough)
{
    enum class Expect { Forbidden, Offline, Backend };
    // The refusal is recognised in the message or in the code, in either case of letters and under
    // status 400 or 403. Other answered errors keep their type, and both a missing answer and a
    // network error count as offline.
    const struct {
        BackendError error;
        Expect expect;
    } cases[] = {
        {BackendError::answered(400, QStringLiteral("NOT_PROJECT_ADMIN"), QStringLiteral("42501")), Expect::Forbidden},
        {BackendError::answered(403, QStringLiteral("denied"), QStringLiteral("not_project_admin")), Expect::Forbidden},
        {BackendError::answered(400, QStringLiteral("link_not_found"), QStringLiteral("P0001")), Expect::Backend},
        {BackendError::noAnswer(true), Expect::Offline},
        {BackendError::network(QStringLiteral("socket closed")), Expect::Offline},
        {BackendError::answered(500, QStringLiteral("boom"), QString()), Expect::Backend},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.text().toStdString());
        fail(c.error);
        // Each outcome is tried through a different repository method, so the mapping is not tied
        // to a single call.
        switch (c.expect) {
        case Expect::Forbidden:
            EXPECT_THROW(test::await(repository.revoke(QStringLiteral("l"))), InviteForbiddenError);
            break;
        case Expect::Offline:
            EXPECT_THROW(test::await(repository.disableLegacy(QStringLiteral("p"))), InviteOfflineError);
            break;
        case Expect::Backend:
            EXPECT_THROW(test::await(repository.list(QStringLiteral("p"))), BackendError);
            break;
        }
    }
}

} // namespace korvane
