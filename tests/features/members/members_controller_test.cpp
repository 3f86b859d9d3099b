/*
 * Tests MembersController against the fixture's database and a fake backend that records the
 * selects and RPCs it receives. Adding a member checks the caller's rights, looks the typed text
 * up among remote profiles, compares the answer with the text once more and then writes the
 * membership row and caches the profile. Removing a member and changing a role work on a local row
 * and return the number of rows changed. The caller, the profiles and the backend callbacks are
 * read during a call, so a test steers the next call by assigning them.
 */
#include "features/members/application/members_controller.h"

#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "features/invites/domain/invite_password_errors.h"
#include "shared/backend/backend_error.h"
#include "shared/util/user_facing_error.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "features/members/fake_remote_calls.h"

#include <QJsonObject>

namespace korvane {

namespace {

// These have the shape of a UUID because some tests type them in as a member's id.
const QString kOwner = QStringLiteral("11111111-1111-4111-8111-111111111111");
const QString kAnna = QStringLiteral("22222222-2222-4222-8222-222222222222");
const QString kIvan = QStringLiteral("33333333-3333-4333-8333-333333333333");

QJsonObject profile(const QString& id, const QString& email, const QString& name = {})
{
    QJsonObject row{{QStringLiteral("id"), id}, {QStringLiteral("email"), email}};
    // A missing name is sent as a JSON null under its key, not as an empty string or an absent
    // key.
    row.insert(QStringLiteral("display_name"), name.isEmpty() ? QJsonValue() : QJsonValue(name));
    return row;
}

class MembersControllerTest : public test::DatabaseFixture
{
protected:
    MembersControllerTest()
        : controller(db(), remote, [this] { return caller; })
    {
        // Creating the project also gives kOwner an owner row, which later tests look up, change
        // or remove.
        projectId = db().projectDao().createProject(QStringLiteral("Ремонт"), kOwner);
        // Returns the list as it stands when the select runs and ignores the filter, so it is up
        // to the controller to reject a profile that does not match.
        remote.onSelect = [this](const test::FakeRemoteCalls::Select&) { return profiles; };
    }

    // Reads the stored row rather than a result of the controller; nullopt means that the user has
    // no row in the current project.
    std::optional<QString> roleOf(const QString& userId)
    {
        const auto row = db().membersDao().findMember(projectId, userId);
        return row ? std::optional<QString>(row->role) : std::nullopt;
    }

    // Reads the local cache, not the fake backend, so the size of the list tells whether a fetched
    // profile was saved.
    QList<MemberProfileEntry> cachedProfiles(const QString& userId)
    {
        return db().select(db().memberProfiles(), QStringLiteral("WHERE id = ?"), {userId});
    }

    test::FakeRemoteCalls remote;
    // The controller's callback returns this on each call; nullopt stands for nobody signed in.
    std::optional<QString> caller = kOwner;
    QJsonArray profiles;
    MembersController controller;
    QString projectId;
};

// Gives the message of a UserFacingError, or empty text when the call went through. Exceptions of
// other kinds are not caught here and fail the test, so they cannot pass for success.
QString refusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST_F(MembersControllerTest, AddsByExactEmailIgnoringCaseAndCachesTheProfile)
{
    profiles = {profile(kAnna, QStringLiteral("anna@mail.ru"), QStringLiteral("Анна"))};
    // The spaces around the text are dropped before the lookup but its case is kept, as the filter
    // below shows; the answer in lower case still has to count as the same address.
    test::await(controller.addMember(projectId, QStringLiteral("  Anna@Mail.RU ")));

    EXPECT_EQ(roleOf(kAnna), QStringLiteral("member"));
    ASSERT_EQ(remote.selects.size(), 1);
    EXPECT_EQ(remote.selects[0].table, QStringLiteral("profiles"));
    EXPECT_EQ(remote.selects[0].limit, 1);
    // One "or" filter covers the different ways to match, so a single request with a limit of 1 is
    // enough here.
    const auto filter = remote.selects[0].filters.value(0);
    EXPECT_EQ(filter.first, QStringLiteral("or"));
    EXPECT_TRUE(filter.second.contains(QStringLiteral("email.ilike.\"Anna@Mail.RU\""))) << filter.second.toStdString();
    const auto cached = cachedProfiles(kAnna);
    ASSERT_EQ(cached.size(), 1);
    EXPECT_EQ(cached[0].displayName, QStringLiteral("Анна"));
}

TEST_F(MembersControllerTest, AddingAnExistingMemberNeverDemotesAManager)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"admin", "admin"}, {"viewer", "member"}, {"member", "member"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Sets the starting role anew, because the cases share one project and one member and
        // would otherwise begin with the role the previous case left.
        db().membersDao().addMember(projectId, kAnna, QString::fromUtf8(c.before));
        profiles = {profile(kAnna, QStringLiteral("anna@mail.ru"))};
        test::await(controller.addMember(projectId, QStringLiteral("anna@mail.ru")));
        EXPECT_EQ(roleOf(kAnna), QString::fromUtf8(c.after));
    }
    // Owners who add themselves take the same path and must not end up as plain members.
    profiles = {profile(kOwner, QStringLiteral("owner@mail.ru"))};
    test::await(controller.addMember(projectId, QStringLiteral("owner@mail.ru")));
    EXPECT_EQ(roleOf(kOwner), QStringLiteral("owner"));
}

TEST_F(MembersControllerTest, RefusesCallersWhoDoNotManageTheProject)
{
    db().membersDao().addMember(projectId, kIvan, QStringLiteral("member"));
    profiles = {profile(kAnna, QStringLiteral("anna@mail.ru"))};
    // In turn: a member without managing rights, nobody signed in, and a user without a row in the
    // project.
    for (const std::optional<QString>& who : {std::optional<QString>(kIvan), std::optional<QString>(),
                                              std::optional<QString>(QStringLiteral("stranger"))}) {
        caller = who;
        EXPECT_FALSE(refusalOf([&] { test::await(controller.addMember(projectId, QStringLiteral("anna@mail.ru"))); })
                         .isEmpty());
    }
    // Rights are checked before the lookup, so a refused caller causes no request at all.
    EXPECT_TRUE(remote.selects.isEmpty());
    EXPECT_EQ(roleOf(kAnna), std::nullopt);
}

TEST_F(MembersControllerTest, TypedTextThatMatchesNoProfileExactlyIsNotFound)
{
    const QString notFound = QStringLiteral("Участник не найден. Введите точный email или ID пользователя.");
    const struct {
        const char* typed;
        QJsonArray answer; // what a careless backend might return
    } cases[] = {
        {"%", {profile(kAnna, QStringLiteral("anna@mail.ru"))}},
        {"a_na@mail.ru", {profile(kAnna, QStringLiteral("anna@mail.ru"))}},
        {"x\"),id.neq.(\"y", {profile(kAnna, QStringLiteral("anna@mail.ru"))}},
        {"44444444-4444-4444-8444-444444444444", {}},
        {"Никто", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        profiles = c.answer;
        EXPECT_EQ(refusalOf([&] { test::await(controller.addMember(projectId, QString::fromUtf8(c.typed))); }), notFound);
    }
    EXPECT_EQ(roleOf(kAnna), std::nullopt);
    // Wildcards and quotes travel escaped inside one quoted value.
    EXPECT_TRUE(remote.selects[0].filters[0].second.contains(QStringLiteral("email.ilike.\"\\\\%\"")))
        << remote.selects[0].filters[0].second.toStdString();
    // Index 2 is the third case, as the two before it sent one request each. The typed quotes
    // arrive as \" and cannot close the value, so the id.neq part stays plain text instead of
    // becoming a condition.
    EXPECT_TRUE(remote.selects[2].filters[0].second.contains(QStringLiteral("\"x\\\"),id.neq.(\\\"y\"")))
        << remote.selects[2].filters[0].second.toStdString();
}

// A display name that reads like someone's e-mail or id never stands for that
// person: when the backend answers with a name match (the hosted service promises
// no order among matches), the person themselves is asked for and wins.
TEST_F(MembersControllerTest, ThePersonWhoseEmailOrIdItIsWinsOverAName)
{
    const QString bossEmail = QStringLiteral("boss@corp.test");
    const QJsonObject namedLikeTheBoss = profile(kIvan, QStringLiteral("ivan@mail.ru"), bossEmail);
    const QJsonObject boss = profile(kAnna, bossEmail, QStringLiteral("Анна"));
    const QJsonObject namedLikeAnnasId = profile(kIvan, QStringLiteral("ivan@mail.ru"), kAnna);
    const struct {
        const char* name;
        QString typed;
        QJsonArray nameAnswer;     // to the lookup that includes display names
        QJsonArray identityAnswer; // to a lookup by id or e-mail alone
        QString added;
        int lookups;
    } cases[] = {
        {"e-mail owner wins", bossEmail.toUpper(), {namedLikeTheBoss}, {boss}, kAnna, 2},
        {"no e-mail owner: the name is all there is", bossEmail, {namedLikeTheBoss}, {}, kIvan, 2},
        {"id owner wins", kAnna, {namedLikeAnnasId}, {boss}, kAnna, 2},
        {"a plain name asks once", QStringLiteral("Анна"), {boss}, {}, kAnna, 1},
        {"the e-mail owner answered at once", bossEmail, {boss}, {}, kAnna, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case keeps rows added earlier out of the check that the other
        // person was left out.
        projectId = db().projectDao().createProject(QString::fromUtf8(c.name), kOwner);
        remote.selects.clear();
        remote.onSelect = [&](const test::FakeRemoteCalls::Select& select) {
            // Only the filter of the broad lookup mentions display_name, which is how the fake
            // backend tells the two requests apart.
            return select.filters.value(0).second.contains(QStringLiteral("display_name")) ? c.nameAnswer : c.identityAnswer;
        };
        test::await(controller.addMember(projectId, c.typed));
        EXPECT_EQ(roleOf(c.added), QStringLiteral("member"));
        EXPECT_EQ(roleOf(c.added == kAnna ? kIvan : kAnna), std::nullopt);
        EXPECT_EQ(remote.selects.size(), c.lookups);
    }
}

TEST_F(MembersControllerTest, AUserIdIsAcceptedWhenItsProfileExists)
{
    profiles = {profile(kIvan, QStringLiteral("ivan@mail.ru"))};
    test::await(controller.addMember(projectId, kIvan.toUpper()));
    EXPECT_EQ(roleOf(kIvan), QStringLiteral("member"));
    // The fake backend answers whatever the filter says, so only the filter text shows that the id
    // column was asked about.
    EXPECT_TRUE(remote.selects[0].filters[0].second.contains(QStringLiteral("id.eq.")));
}

TEST_F(MembersControllerTest, EmptyTextAndOfflineLookups)
{
    // Blank text gets its own prompt instead of the message that nobody was found.
    EXPECT_EQ(refusalOf([&] { test::await(controller.addMember(projectId, QStringLiteral("   "))); }),
              QStringLiteral("Введите email, имя или ID участника"));
    // A lookup that fails on the network must also end in a message meant for the user.
    remote.onSelect = [](const test::FakeRemoteCalls::Select&) -> QJsonArray { throw BackendError::network("down"); };
    EXPECT_FALSE(refusalOf([&] { test::await(controller.addMember(projectId, QStringLiteral("anna@mail.ru"))); }).isEmpty());
}

TEST_F(MembersControllerTest, RemoveAndChangeRoleKeepTheOwner)
{
    db().membersDao().addMember(projectId, kAnna, QStringLiteral("admin"));
    db().membersDao().addMember(projectId, kIvan, QStringLiteral("member"));
    const QString ownerRow = db().membersDao().findMember(projectId, kOwner)->id;
    const QString ivanRow = db().membersDao().findMember(projectId, kIvan)->id;

    // An admin can neither remove nor demote the owner but may change a plain member, and the 1
    // counts the one row changed.
    caller = kAnna;
    EXPECT_FALSE(refusalOf([&] { test::await(controller.removeMember(ownerRow)); }).isEmpty());
    EXPECT_FALSE(refusalOf([&] { test::await(controller.changeRole(ownerRow, MemberRole::Viewer)); }).isEmpty());
    EXPECT_EQ(test::await(controller.changeRole(ivanRow, MemberRole::Viewer)), 1);
    EXPECT_EQ(roleOf(kIvan), QStringLiteral("viewer"));

    caller = kIvan; // now a viewer
    EXPECT_FALSE(refusalOf([&] { test::await(controller.removeMember(ownerRow)); }).isEmpty());
    // The admin removes the same row whose role was changed above; a new role does not give the
    // row a new id.
    caller = kAnna;
    EXPECT_EQ(test::await(controller.removeMember(ivanRow)), 1);
    EXPECT_EQ(roleOf(kIvan), std::nullopt);
    EXPECT_EQ(roleOf(kOwner), QStringLiteral("owner"));
    // A row that does not exist is no refusal: there is nothing to remove, so the count is 0.
    EXPECT_EQ(test::await(controller.removeMember(QStringLiteral("missing"))), 0);
}

// The sheet offers the creator member controls without a membership row of theirs;
// the controller must agree.
TEST_F(MembersControllerTest, TheCreatorWithoutARowAddsAndRemovesMembers)
{
    // The row is removed through the DAO because the controller refuses to touch an owner's row.
    // After that only the project's record of its creator makes kOwner the owner.
    const QString ownerRow = db().membersDao().findMember(projectId, kOwner)->id;
    db().membersDao().removeMember(ownerRow);
    ASSERT_EQ(roleOf(kOwner), std::nullopt);

    profiles = QJsonArray{profile(kAnna, QStringLiteral("anna@mail.ru"), QStringLiteral("Анна"))};
    // Comparing the message with an empty string makes a refusal show its text when the test
    // fails.
    EXPECT_EQ(refusalOf([&] { test::await(controller.addMember(projectId, QStringLiteral("anna@mail.ru"))); }), QString());
    EXPECT_EQ(roleOf(kAnna), QStringLiteral("member"));
    const QString annaRow = db().membersDao().findMember(projectId, kAnna)->id;
    EXPECT_EQ(test::await(controller.changeRole(annaRow, MemberRole::Admin)), 1);
    EXPECT_EQ(test::await(controller.removeMember(annaRow)), 1);
    EXPECT_EQ(roleOf(kAnna), std::nullopt);

    // Nobody else counts as owner for lack of a row, and the creator's own row,
    // whatever it says, is the owner's.
    db().membersDao().addMember(projectId, kAnna, QStringLiteral("admin"));
    // The creator's row now says member, a role that an admin may normally remove. The removal
    // below must still be refused, because the target is judged as the creator and not by the text
    // of the row.
    db().membersDao().addMember(projectId, kOwner, QStringLiteral("member"));
    caller = kAnna;
    EXPECT_FALSE(refusalOf([&] { test::await(controller.removeMember(db().membersDao().findMember(projectId, kOwner)->id)); }).isEmpty());
    EXPECT_EQ(roleOf(kOwner), QStringLiteral("member"));
    // This user has no row either but did not create the project, so the missing row must not turn
    // into ownership.
    caller = kIvan;
    EXPECT_FALSE(refusalOf([&] { test::await(controller.addMember(projectId, QStringLiteral("anna@mail.ru"))); }).isEmpty());
}

TEST_F(MembersControllerTest, EnsureProfilesAsksEachIdOnceAndSwallowsFailures)
{
    // Empty ids are dropped, and with none left no request is sent.
    test::await(controller.ensureProfiles({QString(), QString()}));
    EXPECT_TRUE(remote.selects.isEmpty());

    // The second profile comes back without an id; it must not keep the first one from being
    // cached.
    profiles = {profile(kAnna, QStringLiteral("anna@mail.ru")), profile(QString(), QStringLiteral("x@y.z"))};
    test::await(controller.ensureProfiles({QString(), kAnna, kAnna, kIvan}));
    ASSERT_EQ(remote.selects.size(), 1);
    // From an empty id, the same id twice and one more, two remain in the order they were given,
    // and both travel in a single request.
    EXPECT_EQ(remote.selects[0].filters[0], qMakePair(QStringLiteral("id"), QStringLiteral("in.(\"%1\",\"%2\")").arg(kAnna, kIvan)));
    // A limit would cut off profiles here, since the answer may hold one for each id.
    EXPECT_EQ(remote.selects[0].limit, std::nullopt);
    EXPECT_EQ(cachedProfiles(kAnna).size(), 1);

    remote.onSelect = [](const test::FakeRemoteCalls::Select&) -> QJsonArray { throw BackendError::network("down"); };
    // Needs no expectation: a network error that got out of ensureProfiles would fail the test by
    // itself.
    test::await(controller.ensureProfiles({kIvan}));
}

TEST_F(MembersControllerTest, JoinByCodeParametersAndFailures)
{
    remote.onRpc = [](const QString&, const QJsonObject&) {
        return QJsonValue(QJsonObject{{QStringLiteral("project_id"), QStringLiteral("p-1")}});
    };
    // The code is trimmed, and an empty password is left out of the parameters altogether, which
    // the exact comparison of the object below confirms.
    EXPECT_EQ(test::await(controller.joinByCode(QStringLiteral(" ABC "), QString())), QStringLiteral("p-1"));
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("join_project_by_code"));
    EXPECT_EQ(remote.rpcs[0].second, (QJsonObject{{QStringLiteral("p_code"), QStringLiteral("ABC")}}));
    test::await(controller.joinByCode(QStringLiteral("ABC"), QStringLiteral("pw")));
    EXPECT_EQ(remote.rpcs[1].second.value(QStringLiteral("p_password")).toString(), QStringLiteral("pw"));

    remote.onRpc = [](const QString&, const QJsonObject&) -> QJsonValue {
        // Both password errors come with status 400 and code P0001, so only the message tells them
        // apart. It is sent in upper case here and in lower case below, and both spellings must be
        // recognised.
        throw BackendError::answered(400, QStringLiteral("INVITE_PASSWORD_REQUIRED"), QStringLiteral("P0001"));
    };
    EXPECT_THROW(test::await(controller.joinByCode(QStringLiteral("ABC"), std::nullopt)), InvitePasswordRequiredError);
    remote.onRpc = [](const QString&, const QJsonObject&) -> QJsonValue {
        throw BackendError::answered(400, QStringLiteral("invite_password_invalid"), QStringLiteral("P0001"));
    };
    EXPECT_THROW(test::await(controller.joinByCode(QStringLiteral("ABC"), QStringLiteral("x"))), InvitePasswordInvalidError);
    // A failure that has nothing to do with the password reaches the caller as a BackendError.
    remote.onRpc = [](const QString&, const QJsonObject&) -> QJsonValue { throw BackendError::network("down"); };
    EXPECT_THROW(test::await(controller.joinByCode(QStringLiteral("ABC"), std::nullopt)), BackendError);
    // An answer without project_id counts as a failed join even though the call itself succeeded,
    // because there is no project to return.
    remote.onRpc = [](const QString&, const QJsonObject&) { return QJsonValue(QJsonObject()); };
    EXPECT_EQ(refusalOf([&] { test::await(controller.joinByCode(QStringLiteral("ABC"), std::nullopt)); }),
              QStringLiteral("Не удалось присоединиться к проекту"));
}

} // namespace korvane
