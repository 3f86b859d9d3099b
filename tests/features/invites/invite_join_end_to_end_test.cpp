/*
 * Plays the whole invite flow between separate accounts over a local backend process. The owner's
 * project, task and link are created first; the guest then joins with the token read back from the
 * link's URL and receives the data through sync. Each person has their own database, session and
 * secret store, so whatever one learns about another has to pass through the backend. A third
 * account tries a revoked link.
 */
#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_errors.h"
#include "features/invites/application/link_secret_store.h"
#include "features/invites/application/project_joiner.h"
#include "shared/backend/remote_calls.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/util/link_secret.h"
#include "support/await_task.h"
#include "support/local_backend_process.h"
#include "support/sync_device.h"

#include <QJsonArray>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

// One person on their own device: database, backend session and the invite code
// of the app, over the loopback backend.
struct Person
{
    // The user id is known only after sign-up, so it is filled in the body. The store's lambda
    // reads it at call time and does not mind that it was empty when the store was built.
    explicit Person(const LocalBackendProcess& backend, const char* name)
        : device(backend)
    {
        // Eight random hex digits keep the address unique, so people with the same name do not
        // collide on one backend.
        device.signUp(QString::fromLatin1(name) + QLatin1Char('-')
                      + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral("@example.ru"));
        // The session is used without a check, so signing up must leave the person signed in.
        userId = device.backend().auth().currentSession()->user.id;
    }

    QString userId;
    // Must stay above the remote and the settings, which are built from it. Several lambdas also
    // capture this, so a Person must stay where it was created.
    SyncDevice device;
    RestRemoteCalls remote{device.backend().rest()};
    std::shared_ptr<InviteRepository> repository = std::make_shared<InviteRepository>(remote);
    InMemorySecretStore secrets;
    SettingsRepository settings{device.db()};
    std::shared_ptr<LinkSecretStore> store =
        std::make_shared<LinkSecretStore>(secrets, settings, [this] { return std::optional<QString>(userId); });
    InviteController invites{repository, [this] { return store; }, QStringLiteral("https://app.korvane.app")};

    // Joins through the join page's logic: the token, the password, then the
    // project arriving by sync.
    std::optional<QString> join(const QString& token, const QString& password, JoinState* state = nullptr)
    {
        // Connects the joiner to this person's repository and device. Each call builds a new
        // joiner, so no state carries over from an earlier attempt.
        ProjectJoiner::Services services;
        services.joinByToken = [this](QString token, std::optional<QString> password) {
            return repository->joinByToken(std::move(token), std::move(password));
        };
        // The joiner is given a token and no code, so this only fills the slot.
        services.joinByCode = [](QString, std::optional<QString>) -> QCoro::Task<QString> { co_return QString(); };
        // Returns as soon as the connection is requested, without waiting for data. Arrival is
        // noticed by polling projectArrived every 50 ms.
        services.refreshSync = [this]() -> QCoro::Task<> {
            device.connect();
            co_return;
        };
        // Read where the sync client writes; this person has no other project.
        services.projectArrived = [this](const QString&) { return device.count(QStringLiteral("projects")) > 0; };
        services.pollInterval = std::chrono::milliseconds(50);
        auto joiner = std::make_shared<ProjectJoiner>(token, std::nullopt, std::move(services));
        // Gives the project's id on success and nullopt on refusal; the reason for a refusal is in
        // the joiner's state, which is why the joiner is kept until after the call.
        const std::optional<QString> opened = await(ProjectJoiner::join(joiner, password));
        if (state)
            *state = joiner->state();
        return opened;
    }
};

} // namespace

// The owner shares a project by a link with a password; a second account joins with
// it and sees the project and its task; a revoked link lets nobody in.
TEST(InviteJoinEndToEndTest, TwoAccountsShareAProjectThroughALink)
{
    LocalBackendProcess backend({QStringLiteral("--autoconfirm")});
    ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
    Person owner(backend, "anna");
    Person guest(backend, "boris");

    const QString projectId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written straight to the backend rather than through the owner's local database. The project
    // goes first because the task and the link refer to it.
    await(owner.device.backend().rest().upsert(
        QStringLiteral("projects"), QJsonArray{QJsonObject{{QStringLiteral("id"), projectId},
                                                           {QStringLiteral("name"), QStringLiteral("Ремонт кухни")},
                                                           {QStringLiteral("user_id"), owner.userId}}}));
    await(owner.device.backend().rest().upsert(
        QStringLiteral("tasks"), QJsonArray{QJsonObject{{QStringLiteral("id"), QString(QStringLiteral("t-") + projectId)},
                                                        {QStringLiteral("title"), QStringLiteral("Купить плитку")},
                                                        {QStringLiteral("project_id"), projectId},
                                                        {QStringLiteral("user_id"), owner.userId}}}));

    InviteLinkDraft draft;
    draft.label = QStringLiteral("Для семьи");
    draft.password = QStringLiteral("дверь-42");
    const IssuedInviteLink link = await(owner.invites.create(draft, projectId));
    EXPECT_TRUE(link.stored);
    EXPECT_EQ(await(owner.store->read(link.secret.link.id)), link.url);
    // The token is taken from the URL, as a recipient would get it, and must equal the one that
    // was issued. It is dereferenced below, hence the assertion.
    const std::optional<QString> token = readLinkSecret(QUrl(link.url));
    ASSERT_EQ(token, link.secret.token);

    JoinState state;
    // Without a password the attempt is not a plain failure: the state asks for one. A wrong
    // password gives its own message instead.
    EXPECT_FALSE(guest.join(*token, QString(), &state).has_value());
    EXPECT_TRUE(state.needsPassword);
    EXPECT_FALSE(guest.join(*token, QStringLiteral("не та"), &state).has_value());
    EXPECT_EQ(state.passwordError, QStringLiteral("Неверный пароль. Попробуйте ещё раз."));
    EXPECT_EQ(guest.join(*token, QStringLiteral("дверь-42")), projectId);
    // Joining waits only for a project row, so the task may arrive later and needs a wait of its
    // own.
    EXPECT_TRUE(SyncDevice::waitFor([&] { return guest.device.titles().join(u'\n').contains(QStringLiteral("Купить плитку")); }))
        << "the joined project's task never reached the second account";

    const QList<ProjectInviteLink> listed = await(owner.repository->list(projectId));
    ASSERT_EQ(listed.size(), 1);
    // Three attempts were made but only one got in; refused attempts do not use up the link.
    EXPECT_EQ(listed[0].useCount, 1);
    EXPECT_TRUE(listed[0].hasPassword);

    // A revoked link admits nobody, and its text is gone from the owner's device.
    const IssuedInviteLink spare = await(owner.invites.create(InviteLinkDraft{}, projectId));
    await(owner.invites.revoke(spare.secret.link.id, projectId));
    EXPECT_FALSE(await(owner.store->read(spare.secret.link.id)).has_value());
    Person late(backend, "vera");
    JoinState refused;
    EXPECT_FALSE(late.join(spare.secret.token, QString(), &refused).has_value());
    ASSERT_TRUE(refused.error.has_value());
    // The query has no filter, so it would return any project this new account could read. An
    // empty answer shows that the refused join granted nothing.
    EXPECT_TRUE(await(late.device.backend().rest().select(QStringLiteral("projects"), {QStringLiteral("id")}, {})).isEmpty());

    // The guest, a member now, may not manage the project's links.
    EXPECT_THROW(await(guest.repository->list(projectId)), InviteForbiddenError);
}

} // namespace korvane::test
