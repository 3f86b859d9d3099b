/*
 * Exercises the invite controller against a scripted remote and an in-memory secret store. A call
 * goes from the controller through the repository to the fake remote; the token in the answer
 * becomes a URL, which the link store keeps under the link's id if it can. The controller then
 * announces the change, and a list built for the same project fetches again. That refresh runs
 * through the event loop, so tests drain events before counting remote calls.
 */
#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_links_list.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/fake_remote_calls.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/util/user_facing_error.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane {

namespace {

// The token key is left out when no token is given. The list answers are built that way, so only
// creating or rotating a link hands out its secret.
QJsonObject linkRow(const QString& id, const QString& token = {})
{
    QJsonObject row{{QStringLiteral("id"), id}, {QStringLiteral("role"), QStringLiteral("member")},
                    {QStringLiteral("is_active"), true}, {QStringLiteral("use_count"), 0}};
    if (!token.isEmpty())
        row.insert(QStringLiteral("token"), token);
    return row;
}

// The members are initialized in declaration order, and the later ones use the earlier: the
// repository needs the remote, the store needs secrets and settings, and the controller needs the
// repository. The signed-in user and the store are reached through lambdas, so a test can change
// the user after everything is built.
class InviteControllerTest : public test::DatabaseFixture
{
protected:
    InviteControllerTest()
    {
        // Rotating answers with the id it was sent, while a call without an id gets "l1". Tokens
        // count up per test, so the first issued link carries "tok-1" and the second "tok-2".
        remote->onRpc = [this](const QString& name, const QJsonObject& parameters) -> QJsonValue {
            if (name == QLatin1String("create_project_invite_link") || name == QLatin1String("rotate_project_invite_link"))
                return linkRow(parameters.value(QStringLiteral("p_link_id")).toString(QStringLiteral("l1")),
                               QStringLiteral("tok-") + QString::number(++issued));
            if (name == QLatin1String("list_project_invite_links"))
                return QJsonArray{linkRow(QStringLiteral("l1"))};
            // Other calls, such as revoking or pausing, succeed with a null answer.
            return QJsonValue();
        };
    }

    std::shared_ptr<test::FakeRemoteCalls> remote = std::make_shared<test::FakeRemoteCalls>();
    std::shared_ptr<InviteRepository> repository = std::make_shared<InviteRepository>(*remote);
    InMemorySecretStore secrets;
    SettingsRepository settings{db()};
    std::optional<QString> user = QStringLiteral("u1");
    std::shared_ptr<LinkSecretStore> store =
        std::make_shared<LinkSecretStore>(secrets, settings, [this] { return user; });
    // The base address ends in a slash, yet the URL expected below has a single slash before
    // "join".
    InviteController controller{repository, [this] { return store; }, QStringLiteral("https://app.korvane.app/")};
    int issued = 0;
};

} // namespace

TEST_F(InviteControllerTest, CreatingKeepsTheTextAndRefreshesTheList)
{
    InviteLinksList list(repository, &controller, QStringLiteral("p1"));
    // The list starts loading by itself. Letting that finish first keeps its fetch out of the
    // baseline count taken below.
    test::drainEvents();
    ASSERT_TRUE(list.value().hasData());
    const int listCalls = int(remote->rpcs.size());

    InviteLinkDraft draft;
    draft.password = QStringLiteral("дверь-42");
    const IssuedInviteLink link = test::await(controller.create(draft, QStringLiteral("p1")));
    EXPECT_EQ(link.url, QStringLiteral("https://app.korvane.app/join#invite=tok-1"));
    EXPECT_TRUE(link.stored);
    EXPECT_EQ(test::await(store->read(QStringLiteral("l1"))), link.url);
    test::drainEvents();
    EXPECT_EQ(remote->rpcs.size(), listCalls + 2) << "one create, one list fetched again";
    EXPECT_EQ(remote->rpcs.last().first, QStringLiteral("list_project_invite_links"));

    // Another project's change leaves this list alone.
    test::await(controller.setActive(false, QStringLiteral("x"), QStringLiteral("p2")));
    test::drainEvents();
    // If this list had fetched again, a list call would now be the last one.
    EXPECT_EQ(remote->rpcs.last().first, QStringLiteral("update_project_invite_link"));
}

TEST_F(InviteControllerTest, ATextThatCannotBeKeptIsStillHandedBackOnce)
{
    QSignalSpy changed(&controller, &InviteController::linksChanged);
    struct Case
    {
        const char* name;
        bool storeAnswers;
        bool signedIn;
    };
    // Either condition alone is enough to stop the text from being kept. Each case sets both
    // switches, so the second does not inherit the first one's missing store.
    for (const Case& c : {Case{"no credential store", false, true}, Case{"signed out", true, false}}) {
        SCOPED_TRACE(c.name);
        secrets.setAvailable(c.storeAnswers);
        user = c.signedIn ? std::optional<QString>(QStringLiteral("u1")) : std::nullopt;
        const IssuedInviteLink link = test::await(controller.rotate(QStringLiteral("l7"), QStringLiteral("p1")));
        EXPECT_FALSE(link.stored);
        // The returned URL is the only copy of the text left when storing fails, so it must still
        // carry the new token.
        EXPECT_TRUE(link.url.endsWith(QStringLiteral("#invite=") + link.secret.token));
    }
    EXPECT_EQ(changed.size(), 2) << "the server has the new link either way";
}

TEST_F(InviteControllerTest, RevokingForgetsTheTextAndABadDraftSendsNothing)
{
    test::await(controller.create(InviteLinkDraft{}, QStringLiteral("p1")));
    // Confirms that the text was there to begin with; otherwise the check after revoking would
    // prove nothing.
    ASSERT_TRUE(test::await(store->read(QStringLiteral("l1"))).has_value());
    test::await(controller.revoke(QStringLiteral("l1"), QStringLiteral("p1")));
    EXPECT_FALSE(test::await(store->read(QStringLiteral("l1"))).has_value());
    EXPECT_EQ(remote->rpcs.last().first, QStringLiteral("revoke_project_invite_link"));

    const qsizetype before = remote->rpcs.size();
    InviteLinkDraft admin;
    admin.role = MemberRole::Admin;
    EXPECT_THROW(test::await(controller.create(admin, QStringLiteral("p1"))), UserFacingError);
    // An unchanged count shows that the admin role was refused locally, before any remote call.
    EXPECT_EQ(remote->rpcs.size(), before);
}

TEST_F(InviteControllerTest, TheListKeepsOfflineAndForbiddenApart)
{
    for (const auto& [kind, expected] :
         {std::pair{BackendError::network(QStringLiteral("refused")), InviteLinksList::kOffline},
          std::pair{BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("P0001")),
                    InviteLinksList::kForbidden}}) {
        // The failing handler must be in place before the list is built, because the list fetches
        // without being asked.
        remote->onRpc = [kind](const QString&, const QJsonObject&) -> QJsonValue { throw kind; };
        InviteLinksList list(repository, &controller, QStringLiteral("p1"));
        test::drainEvents();
        ASSERT_TRUE(list.value().hasError());
        EXPECT_EQ(list.value().errorMessage(), expected);
    }
}

} // namespace korvane
