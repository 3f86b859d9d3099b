/*
 * Checks what the holder of a guest link can really see, by running the app's repository against a
 * local backend process and then opening the link over plain HTTP without an account. SetUp signs
 * up an owner and a viewer, writes projects, sections, tasks and a membership through the owner's
 * device, and waits for the upload, because the guest page is served by the backend and not by the
 * device. The tests then create links as the owner, open them by token and compare the returned
 * status and task titles.
 */
#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/guest_access/application/guest_link_errors.h"
#include "shared/backend/remote_calls.h"
#include "shared/backend/backend_error.h"
#include "support/await_task.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// An owner's project with two sections and a viewer, against the loopback backend;
// guest links are made through the app's repository and opened without an account.
class GuestLinkScopeTest : public testing::Test
{
protected:
    // One backend process serves the whole suite and nothing here clears rows between tests; the
    // unique tag that SetUp puts into ids and addresses keeps them apart.
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        tag = uniqueTestTag();
        owner = std::make_unique<SyncDevice>(*s_backend);
        viewer = std::make_unique<SyncDevice>(*s_backend);
        owner->signUp(QStringLiteral("owner-%1@example.org").arg(tag));
        viewer->signUp(QStringLiteral("viewer-%1@example.org").arg(tag));
        const QString me = signedInUserId(*owner);
        project = id("p");
        const QString elsewhere = id("p2");
        for (const QString& p : {project, elsewhere})
            seedProject(*owner, p, me);
        for (const QString& section : {id("s1"), id("s2")}) {
            owner->exec(QStringLiteral("INSERT INTO sections (id, project_id, name, sort_order, created_at, updated_at)"
                                       " VALUES (?, ?, 'Раздел', 0, 1000, 1000)"),
                        {section, project});
        }
        // The rows differ in what can hide them: t1 and t2 by section, t3 by being completed, t9
        // by sitting in the other project. All four get the same note below, so a note that slips
        // through would show.
        const struct {
            const char* id;
            const char* title;
            const char* section;
            bool done;
            bool here;
        } tasks[] = {
            {"t1", "Замерить стены", "s1", false, true},
            {"t2", "Купить плитку", "s2", false, true},
            {"t3", "Вывезти мусор", "s1", true, true},
            {"t9", "Чужой проект", nullptr, false, false},
        };
        for (const auto& t : tasks) {
            owner->exec(QStringLiteral("INSERT INTO tasks (id, title, project_id, section_id, note, user_id, priority, is_completed,"
                                       " is_archived, sort_order, revision, created_at, updated_at)"
                                       " VALUES (?, ?, ?, ?, 'Код домофона 1234', ?, 4, ?, 0, 0, 0, 1000, 1000)"),
                        {id(t.id), QString::fromUtf8(t.title), t.here ? project : elsewhere,
                         t.section ? SqlValue(id(t.section)) : SqlValue(), me, qint64(t.done)});
        }
        seedMember(*owner, id("m"), project, signedInUserId(*viewer), QStringLiteral("viewer"));
        // The upload has to finish before a link is made or opened, because both requests go
        // straight to the backend.
        owner->connect();
        ASSERT_TRUE(owner->waitUntilUploaded());
        owner->disconnect();
    }

    QString id(const char* name) const { return tag + QLatin1Char('-') + QString::fromLatin1(name); }

    // Acts as the owner. Waiting here finishes the call before the local repository and remote go
    // out of scope.
    GuestLinkSecret create(GuestLinkDraft draft)
    {
        RestRemoteCalls remote(owner->backend().rest());
        GuestLinkAdminRepository repository(remote);
        return await(repository.create(draft, project));
    }

    // The guest's page: no account, only the link's token.
    static QJsonObject open(const QString& token, const QString& password = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(s_backend->baseUrl() + QStringLiteral("/rest/v1/rpc/get_guest_share")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The public key is the sole credential: no Authorization header is set, so the request
        // carries no signed-in user.
        request.setRawHeader("apikey", LocalBackendProcess::publicKey().toUtf8());
        QJsonObject body{{"p_token", token}};
        // The key is left out when there is no password, which lets the backend tell a missing
        // password from a wrong one.
        if (!password.isEmpty())
            body.insert("p_password", password);
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
        SyncDevice::waitFor([reply] { return reply->isFinished(); }, 20000);
        // The HTTP status is not looked at. Text that is not a JSON object gives an empty one, and
        // the callers' status comparisons then fail.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    QStringList titles(const QJsonObject& share) const
    {
        QStringList shown;
        for (const QJsonValue& task : share.value("tasks").toArray())
            shown << task.toObject().value("title").toString();
        return shown;
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    QString tag;
    QString project;
    std::unique_ptr<SyncDevice> owner;
    std::unique_ptr<SyncDevice> viewer;
};

TEST_F(GuestLinkScopeTest, AGuestSeesOnlyWhatTheLinkAllows)
{
    const auto draft = [](GuestScope scope, QStringList sections, QStringList tasks, bool completed, bool notes) {
        GuestLinkDraft d;
        d.scope = scope;
        d.sectionIds = sections;
        d.taskIds = tasks;
        d.showCompleted = completed;
        d.showTaskNotes = notes;
        d.showProjectInfo = false;
        return d;
    };
    // The last two cases also carry a selection of the other kind, which must have no effect. "One
    // section" passes s1 plus t2 and expects t1 alone: t2 is ignored, and t3 is in s1 but
    // completed. Titles are compared in order, with the completed one last.
    const struct {
        const char* name;
        GuestLinkDraft draft;
        QStringList titles;
    } cases[] = {
        {"open tasks", draft(GuestScope::AllOpenTasks, {}, {}, false, false), {"Замерить стены", "Купить плитку"}},
        {"with completed", draft(GuestScope::AllOpenTasks, {}, {}, true, true), {"Замерить стены", "Купить плитку", "Вывезти мусор"}},
        {"one section", draft(GuestScope::SelectedSections, {id("s1")}, {id("t2")}, false, false), {"Замерить стены"}},
        {"one task", draft(GuestScope::SelectedTasks, {id("s1")}, {id("t2")}, false, false), {"Купить плитку"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GuestLinkSecret secret = create(c.draft);
        const QJsonObject share = open(secret.token);
        ASSERT_EQ(share.value("status").toString(), QStringLiteral("ok")) << QJsonDocument(share).toJson().toStdString();
        EXPECT_EQ(titles(share), c.titles);
        // With notes off the key itself must be absent, not merely empty.
        for (const QJsonValue& task : share.value("tasks").toArray())
            EXPECT_EQ(task.toObject().contains("note"), c.draft.showTaskNotes);
        EXPECT_FALSE(share.value("project").toObject().contains("info"));
    }
}

TEST_F(GuestLinkScopeTest, ALinkOpensOnlyWhileUsableAndUnlocked)
{
    RestRemoteCalls remote(owner->backend().rest());
    GuestLinkAdminRepository repository(remote);
    GuestLinkDraft locked;
    locked.password = QStringLiteral("плитка");
    const GuestLinkSecret secret = create(locked);
    EXPECT_TRUE(secret.link.hasPassword);
    EXPECT_EQ(open(secret.token).value("status"), QStringLiteral("password_required"));
    EXPECT_EQ(open(secret.token, QStringLiteral("не та")).value("status"), QStringLiteral("password_invalid"));
    EXPECT_EQ(open(secret.token, QStringLiteral("плитка")).value("status"), QStringLiteral("ok"));
    // The project is new in each test and holds just this link, so first() is the one opened
    // above.
    EXPECT_TRUE(await(repository.list(project)).first().lastAccessAt.has_value());

    // Pausing beats a correct password. Neither setActive nor rotate removes the password, since
    // the later opens with it succeed.
    await(repository.setActive(false, secret.link.id));
    EXPECT_EQ(open(secret.token, QStringLiteral("плитка")).value("status"), QStringLiteral("invalid"));
    await(repository.setActive(true, secret.link.id));
    const GuestLinkSecret rotated = await(repository.rotate(secret.link.id));
    EXPECT_EQ(open(secret.token, QStringLiteral("плитка")).value("status"), QStringLiteral("invalid"));
    EXPECT_EQ(open(rotated.token, QStringLiteral("плитка")).value("status"), QStringLiteral("ok"));
    // Rotation kept the link id, so revoking by the original id also ends the rotated token.
    await(repository.revoke(secret.link.id));
    EXPECT_EQ(open(rotated.token, QStringLiteral("плитка")).value("status"), QStringLiteral("invalid"));
    // A token that never existed gets the same status as a paused, replaced or revoked one, so the
    // answer does not tell which it was.
    EXPECT_EQ(open(QStringLiteral("made-up")).value("status"), QStringLiteral("invalid"));
}

TEST_F(GuestLinkScopeTest, OnlyTheProjectsManagersMakeLinksAndOnlyOfItsOwnRows)
{
    // A task of another project cannot be slipped into a link.
    GuestLinkDraft foreign;
    foreign.scope = GuestScope::SelectedTasks;
    foreign.taskIds = {id("t9")};
    // The owner seeded both projects, so the refusal is about which project the task belongs to,
    // not about the owner's rights.
    EXPECT_THROW(create(foreign), BackendError);

    RestRemoteCalls remote(viewer->backend().rest());
    GuestLinkAdminRepository asViewer(remote);
    // The viewer is a member of this project, yet that role allows neither listing nor creating
    // links.
    EXPECT_THROW(await(asViewer.list(project)), GuestAdminForbiddenError);
    EXPECT_THROW(await(asViewer.create(GuestLinkDraft{}, project)), GuestAdminForbiddenError);
}

} // namespace
} // namespace korvane::test
