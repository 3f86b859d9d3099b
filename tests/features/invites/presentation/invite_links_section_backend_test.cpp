/*
 * Runs the links section against a backend process on the loopback address instead of scripted
 * replies. The fixture signs up a user and puts the real remote calls into the scope. The test
 * then creates a project on the server, makes a link through the form, compares the tile, the
 * shown text and the text kept on the device, and revokes the link. Replies arrive in their own
 * time, so state changes are polled with waitFor.
 */
#include "features/invites/presentation/invite_link_form.h"
#include "features/invites/presentation/invite_link_tile.h"
#include "features/invites/presentation/invite_links_section.h"
#include "features/members/presentation/members_ui_fixture.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/backend_client.h"
#include "support/await_task.h"
#include "support/local_backend_process.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The section over the loopback backend: a link made through the form is listed by
// the server, and revoking it empties the list.
class InviteLinksSectionBackendTest : public test::MembersUiFixture
{
protected:
    InviteLinksSectionBackendTest()
    {
        BackendConfig config;
        config.baseUrl = QUrl(backend.baseUrl());
        config.publicKey = test::LocalBackendProcess::publicKey();
        config.requestTimeout = std::chrono::seconds(10);
        client = std::make_unique<BackendClient>(config, &clientSecrets);
        // The random part of the address keeps sign-ups apart. The call is awaited because the
        // test reads the user id from the session it leaves.
        test::await(client->auth().signUp(QStringLiteral("anna-") + QUuid::createUuid().toString(QUuid::Id128).left(8)
                                              + QStringLiteral("@example.ru"),
                                          QStringLiteral("secret-pass-1"), QStringLiteral("korvane://auth/confirm")));
        rest = std::make_shared<RestRemoteCalls>(client->rest());
        // Done in the constructor so that the override is in place before a test builds its
        // section from this scope.
        scope().overrideWithValue(remoteCallsProvider, std::shared_ptr<RemoteCalls>(rest));
    }

    bool waitFor(const std::function<bool()>& done)
    {
        // Up to 200 rounds of at least 10 ms, so roughly two seconds plus the settling. The
        // condition is asked once more at the end, so a change in the last round still counts.
        for (int i = 0; i < 200 && !done(); ++i) {
            settleAll();
            QTest::qWait(10);
        }
        return done();
    }

    // The order of these fields matters: the client is declared after the process and the secret
    // store it uses, and so is destroyed before them.
    test::LocalBackendProcess backend{{QStringLiteral("--autoconfirm")}};
    InMemorySecretStore clientSecrets;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<RestRemoteCalls> rest;
};

TEST_F(InviteLinksSectionBackendTest, ALinkMadeThroughTheFormIsListedAndRevoked)
{
    // Checked first so that a backend that did not start is reported with its own output.
    ASSERT_TRUE(backend.isRunning()) << backend.output().toStdString();
    const QString me = client->auth().currentSession()->user.id;
    // Written straight to the server under the signed-in user's id, so that the section has a
    // project of this user to ask about.
    test::await(client->rest().upsert(QStringLiteral("projects"),
                                      QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("p")},
                                                             {QStringLiteral("name"), QStringLiteral("Ремонт кухни")},
                                                             {QStringLiteral("user_id"), me}}}));
    InviteLinksSection section(scope(), QStringLiteral("p"), &host);
    section.show();
    // Waits for the first fetch to end, so that the later change to "links" comes from the new
    // link.
    ASSERT_TRUE(waitFor([&] { return section.stateName() == QLatin1String("empty"); })) << section.stateName().toStdString();

    section.create();
    settleAll();
    // The form is looked up under host, as it opens outside the section.
    auto* form = host.findChildren<InviteLinkForm*>().value(0);
    ASSERT_TRUE(form);
    form->findChild<QLineEdit*>(QStringLiteral("inviteNameField"))->setText(QStringLiteral("Для семьи"));
    form->findChild<QLineEdit*>(QStringLiteral("invitePasswordField"))->setText(QStringLiteral("дверь-42"));
    form->submit();
    ASSERT_TRUE(waitFor([&] { return section.stateName() == QLatin1String("links"); }));
    const QList<InviteLinkTile*> tiles = section.findChildren<InviteLinkTile*>();
    ASSERT_EQ(tiles.size(), 1);
    // The label and the password flag are read from the tile's link, which shows that both
    // survived the trip through the form and the server.
    EXPECT_EQ(tiles[0]->link().label, QStringLiteral("Для семьи"));
    EXPECT_TRUE(tiles[0]->link().hasPassword);
    // The list can reach its new state before the secret is shown, so the label needs a wait of
    // its own.
    ASSERT_TRUE(waitFor([&] { return !host.findChildren<QLabel*>(QStringLiteral("linkSecretText")).isEmpty(); }));
    const QString shown = host.findChildren<QLabel*>(QStringLiteral("linkSecretText")).value(0)->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("https://app.korvane.app/join#invite=")));
    // The text shown must also be the one kept on this device under the link's id.
    EXPECT_EQ(test::await(store->read(tiles[0]->link().id)), shown);
    // The secret's dialog is closed first, so the confirm button clicked next belongs to the
    // revoke question.
    ASSERT_TRUE(click(QStringLiteral("closeButton")));

    section.handle(tiles[0]->link(), InviteLinkAction::Revoke);
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    ASSERT_TRUE(waitFor([&] { return section.stateName() == QLatin1String("empty"); }));
}

} // namespace
} // namespace korvane
