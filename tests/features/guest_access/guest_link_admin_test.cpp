/*
 * Checks how a project's guest links are managed from the app, with the server replaced by a fake
 * whose handler the tests set. Requests pass from the controller through the repository to the
 * fake, which logs names and parameters in rpcs, so exact payloads can be compared. Link texts go
 * to a secret store held in memory, and the controller's linksChanged signal makes a connected
 * list reload. The handler has to be set before the call it should answer, and that includes
 * building a list, since its constructor already loads.
 */
#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/guest_access/application/guest_link_controller.h"
#include "features/guest_access/application/guest_link_errors.h"
#include "features/guest_access/application/project_guest_links.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/fake_remote_calls.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/util/user_facing_error.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane {

namespace {

using test::json;

// Members are built in declaration order, which matters here: the repository takes remote, and the
// secret store takes secrets and settings, so those must stand above their users.
class GuestLinkAdminTest : public test::DatabaseFixture
{
protected:
    // Gives one fixed reply to whatever is called next, regardless of name or parameters, until
    // the handler is replaced.
    void answer(QJsonValue value)
    {
        remote.onRpc = [value](const QString&, const QJsonObject&) { return value; };
    }
    // Makes calls throw instead of reply. The lambda returns nothing, so its QJsonValue result
    // type must be written out; it would otherwise be deduced as void and not fit the handler.
    void fail(BackendError error)
    {
        remote.onRpc = [error](const QString&, const QJsonObject&) -> QJsonValue { throw error; };
    }
    std::optional<QString> stored(const QString& linkId) { return test::await(secretStore->read(linkId)); }

    test::FakeRemoteCalls remote;
    std::shared_ptr<GuestLinkAdminRepository> repository = std::make_shared<GuestLinkAdminRepository>(remote);
    InMemorySecretStore secrets;
    SettingsRepository settings{db()};
    std::shared_ptr<LinkSecretStore> secretStore =
        std::make_shared<LinkSecretStore>(secrets, settings, [] { return std::optional<QString>(QStringLiteral("u1")); });
    GuestLinkController controller{{[this] { return repository; }, [this] { return secretStore; },
                                    QStringLiteral("https://app.korvane.app")}};
};

} // namespace

TEST_F(GuestLinkAdminTest, ListSkipsMalformedRowsAndToleratesOtherShapes)
{
    // Of the four entries, the number and the null are dropped without failing the call. Order is
    // kept, so index 1 is b.
    answer(QJsonArray{json(R"({"id":"a"})"), 5, QJsonValue(), json(R"({"id":"b","scope":"event_calendar"})")});
    const auto links = test::await(repository->list(QStringLiteral("p")));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[1].scope, GuestScope::EventCalendar);
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("list_project_guest_links"));
    EXPECT_EQ(remote.rpcs[0].second, json(R"({"p_project_id":"p"})"));
    // A bare object where an array is expected reads as an empty list, even though it would be a
    // valid row.
    answer(json(R"({"id":"a"})"));
    EXPECT_TRUE(test::await(repository->list(QStringLiteral("p"))).isEmpty());
}

TEST_F(GuestLinkAdminTest, CreateSendsEveryDraftValueAndNeedsAToken)
{
    answer(json(R"({"id":"g1","token":"tok-1","scope":"selected_tasks","is_active":true})"));
    GuestLinkDraft draft;
    draft.label = QStringLiteral("Для заказчика");
    draft.scope = GuestScope::SelectedTasks;
    draft.password = QStringLiteral("пароль");
    draft.expiresAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    draft.showTaskNotes = true;
    draft.showProjectInfo = false;
    draft.sectionIds = {QStringLiteral("s1"), QStringLiteral("s2")}; // kept from an earlier scope: still sent
    draft.taskIds = {QStringLiteral("t1")};
    const GuestLinkSecret secret = test::await(repository->create(draft, QStringLiteral("p")));
    EXPECT_EQ(secret.token, QStringLiteral("tok-1"));
    EXPECT_EQ(secret.link.scope, GuestScope::SelectedTasks);
    EXPECT_EQ(secret.url(QStringLiteral("https://app.korvane.app")), QStringLiteral("https://app.korvane.app/guest#share=tok-1"));
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("create_project_guest_link"));
    // Whole objects are compared, so a missing, extra or renamed parameter fails, while key order
    // does not matter.
    EXPECT_EQ(remote.rpcs[0].second,
              json(R"({"p_project_id":"p","p_label":"Для заказчика","p_scope":"selected_tasks","p_password":"пароль",
                       "p_expires_at":"2026-03-01T09:30:00.000Z","p_show_completed":false,"p_show_task_notes":true,
                       "p_show_assignees":false,"p_show_project_info":false,"p_section_ids":["s1","s2"],
                       "p_task_ids":["t1"]})"));

    // An untouched draft still sends the full set of keys: unset label, password and expiry become
    // null, both id lists become empty arrays, and project info is the one flag that starts out
    // true.
    test::await(repository->create(GuestLinkDraft{}, QStringLiteral("p")));
    EXPECT_EQ(remote.rpcs[1].second,
              json(R"({"p_project_id":"p","p_label":null,"p_scope":"all_open_tasks","p_password":null,"p_expires_at":null,
                       "p_show_completed":false,"p_show_task_notes":false,"p_show_assignees":false,
                       "p_show_project_info":true,"p_section_ids":[],"p_task_ids":[]})"));

    // A missing, empty or non-string token makes the reply useless even though the link id is
    // present, so rotate throws instead of returning a secret without a working address.
    for (const char* row : {R"({"id":"g1"})", R"({"id":"g1","token":""})", R"({"id":"g1","token":7})"}) {
        answer(json(row));
        EXPECT_THROW(test::await(repository->rotate(QStringLiteral("g1"))), UserFacingError) << row;
    }
}

TEST_F(GuestLinkAdminTest, PausingSendsOnlyTheActiveFlag)
{
    answer(json(R"({"id":"g1","is_active":false})"));
    const GuestLink link = test::await(repository->setActive(false, QStringLiteral("g1")));
    EXPECT_FALSE(link.isActive);
    EXPECT_EQ(remote.rpcs[0].first, QStringLiteral("update_project_guest_link"));
    // The nulls travel beside p_clear_password and p_clear_expires, both false, so a null password
    // or expiry is not a request to remove the stored one.
    EXPECT_EQ(remote.rpcs[0].second,
              json(R"({"p_link_id":"g1","p_is_active":false,"p_password":null,"p_clear_password":false,
                       "p_expires_at":null,"p_clear_expires":false,"p_show_completed":null,"p_show_task_notes":null,
                       "p_show_assignees":null,"p_show_project_info":null})"));
}

TEST_F(GuestLinkAdminTest, FailuresMapToForbiddenOfflineOrPassThrough)
{
    enum class Expect { Forbidden, Offline, Backend };
    // The status code alone does not decide: of the two 400 answers, the one with 42501 becomes
    // forbidden even in mixed case, while guest_link_not_found stays a BackendError. Lost
    // connections count as offline, but a 503 is an answer and passes through.
    const struct {
        BackendError error;
        Expect expect;
    } cases[] = {
        {BackendError::answered(400, QStringLiteral("Not_Project_Admin"), QStringLiteral("42501")), Expect::Forbidden},
        {BackendError::answered(400, QStringLiteral("guest_link_not_found"), QStringLiteral("P0001")), Expect::Backend},
        {BackendError::noAnswer(true), Expect::Offline},
        {BackendError::network(QStringLiteral("connection refused")), Expect::Offline},
        {BackendError::answered(503, QStringLiteral("busy"), QString()), Expect::Backend},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.text().toStdString());
        fail(c.error);
        switch (c.expect) {
        case Expect::Forbidden:
            EXPECT_THROW(test::await(repository->revoke(QStringLiteral("g"))), GuestAdminForbiddenError);
            break;
        case Expect::Offline:
            EXPECT_THROW(test::await(repository->list(QStringLiteral("p"))), GuestAdminOfflineError);
            break;
        case Expect::Backend:
            EXPECT_THROW(test::await(repository->setActive(true, QStringLiteral("g"))), BackendError);
            break;
        }
    }
}

TEST_F(GuestLinkAdminTest, ControllerKeepsNewTextsForgetsRevokedOnesAndReloadsTheList)
{
    int listed = 0;
    // Replies by call name. The first listing is empty and later ones hold g1, so a list with one
    // link proves that a reload took place. Create and rotate share the last return and differ in
    // the token, tok-1 against tok-2.
    remote.onRpc = [&](const QString& name, const QJsonObject& parameters) -> QJsonValue {
        if (name == QLatin1String("list_project_guest_links"))
            return ++listed == 1 ? QJsonArray() : QJsonArray{json(R"({"id":"g1"})")};
        if (name == QLatin1String("revoke_project_guest_link"))
            return QJsonValue();
        return QJsonObject{{"id", "g1"}, {"token", name.startsWith(QLatin1String("rotate")) ? "tok-2" : "tok-1"},
                           {"project_id", parameters.value("p_project_id")}};
    };
    ProjectGuestLinks list(QStringLiteral("p"), [this](QString id) { return repository->list(id); });
    // Must be connected before create, or the signal would be missed and the list would stay
    // empty.
    QObject::connect(&controller, &GuestLinkController::linksChanged, &list, &ProjectGuestLinks::reload);
    EXPECT_EQ(list.state(), ProjectGuestLinks::State::Loaded);
    EXPECT_TRUE(list.links().isEmpty());

    const GuestLinkSecret created = test::await(controller.create(GuestLinkDraft{}, QStringLiteral("p")));
    EXPECT_TRUE(created.stored);
    EXPECT_EQ(stored(QStringLiteral("g1")), QStringLiteral("https://app.korvane.app/guest#share=tok-1"));
    ASSERT_EQ(list.links().size(), 1);

    test::await(controller.rotate(QStringLiteral("g1"), QStringLiteral("p")));
    // Rotation keeps the id g1, so the new address replaces the old one in the same entry.
    EXPECT_EQ(stored(QStringLiteral("g1")), QStringLiteral("https://app.korvane.app/guest#share=tok-2"));

    test::await(controller.revoke(QStringLiteral("g1"), QStringLiteral("p")));
    EXPECT_EQ(stored(QStringLiteral("g1")), std::nullopt);
}

// The server has made the link by the time the credential store fails: the new
// text must still reach the screen, or the link could never be shared.
TEST_F(GuestLinkAdminTest, ALinkWhoseTextCannotBeKeptIsStillHandedBack)
{
    answer(json(R"({"id":"g1","token":"tok-1"})"));
    secrets.setAvailable(false);
    QSignalSpy changed(&controller, &GuestLinkController::linksChanged);
    const GuestLinkSecret secret = test::await(controller.create(GuestLinkDraft{}, QStringLiteral("p")));
    // The failed write shows up as a false flag, not as an exception, so the caller still gets the
    // token.
    EXPECT_FALSE(secret.stored);
    EXPECT_EQ(controller.urlOf(secret), QStringLiteral("https://app.korvane.app/guest#share=tok-1"));
    EXPECT_EQ(changed.count(), 1);

    // A refused create stops before anything is kept or reloaded.
    secrets.setAvailable(true);
    fail(BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("42501")));
    EXPECT_THROW(test::await(controller.create(GuestLinkDraft{}, QStringLiteral("p"))), GuestAdminForbiddenError);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GuestLinkAdminTest, TheListTellsOfflineFromForbidden)
{
    // Set before the list is built, because construction triggers the first load. noAnswer(false)
    // counts as offline, just as noAnswer(true) does in the mapping test.
    fail(BackendError::noAnswer(false));
    ProjectGuestLinks list(QStringLiteral("p"), [this](QString id) { return repository->list(id); });
    EXPECT_EQ(list.state(), ProjectGuestLinks::State::Failed);
    EXPECT_EQ(list.failure(), ProjectGuestLinks::Failure::Offline);
    fail(BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("42501")));
    list.reload();
    EXPECT_EQ(list.failure(), ProjectGuestLinks::Failure::Forbidden);
    fail(BackendError::answered(500, QStringLiteral("boom"), QString()));
    list.reload();
    EXPECT_EQ(list.failure(), ProjectGuestLinks::Failure::Other);
    answer(QJsonArray{json(R"({"id":"g1"})")});
    // A list that has failed can recover: the same object returns to Loaded and holds the new
    // rows.
    list.reload();
    EXPECT_EQ(list.state(), ProjectGuestLinks::State::Loaded);
    EXPECT_EQ(list.links().size(), 1);
}

} // namespace korvane
