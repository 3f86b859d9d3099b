/*
 * Runs GuestLinksScreen against its controller, repository and link list, with the remote calls
 * faked and the credential store held in memory. The fake answers by procedure name from two
 * fields, the rows to list and an optional failure, which tests change between steps to play the
 * server's side. A user action goes from the screen through the controller to the fake; the
 * controller's change signal then makes the list load again. Because that happens asynchronously,
 * tests drain the event loop before they look at tiles, snack texts or call counts. The screen
 * exists only after open(), so the lookup helpers must not be used earlier.
 */
#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/guest_access/application/guest_link_controller.h"
#include "features/guest_access/application/project_guest_links.h"
#include "features/link_sharing/presentation/link_copy_button.h"
#include "features/guest_access/presentation/guest_link_tile.h"
#include "features/guest_access/presentation/guest_links_screen.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/error_state.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/fake_remote_calls.h"
#include "features/settings/application/settings_repository.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"
#include "support/test_values.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {

namespace {

using test::json;

// The screen's clock. A link that expired on 1 March 2026 is nine days past its end here, so it
// must show as expired.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// Owns the whole stack below the screen. Tests set the rows or the failure before open(), since
// the first load happens there, and may change them later for the next load.
class GuestLinksScreenTest : public test::DatabaseFixture
{
protected:
    GuestLinksScreenTest()
    {
        // The handler reads the fields at call time, so a new value takes effect with the next
        // call without installing another handler.
        remote.onRpc = [this](const QString& name, const QJsonObject&) -> QJsonValue {
            // Checked before the name, so a set failure hits every procedure, listing included,
            // and stays until it is reset.
            if (failure)
                throw *failure;
            if (name == QLatin1String("list_project_guest_links"))
                return rows;
            // Creating and reissuing both answer with the same id and token, which is why the
            // copied text is the same in both flows.
            if (name.startsWith(QLatin1String("rotate")) || name.startsWith(QLatin1String("create")))
                return json(R"({"id":"g1","token":"fresh-token","is_active":true})");
            return json(R"({"id":"g1"})");
        };
    }

    // May be called again within a test: each call builds a fresh list source and replaces the
    // previous screen, as the load failure cases do. Events are drained before returning, so the
    // first answer has normally reached the screen.
    GuestLinksScreen& open()
    {
        GuestLinksScreen::Services services;
        services.links = std::make_shared<ProjectGuestLinks>(QStringLiteral("p1"),
                                                            [this](QString id) { return repository->list(id); });
        // Joins a change to a new fetch. The list source is the receiver, so the connection ends
        // when that object is destroyed.
        QObject::connect(controller.get(), &GuestLinkController::linksChanged, services.links.get(),
                         &ProjectGuestLinks::reload);
        services.project = project;
        services.controller = controller;
        // Stands in for the dialog and answers at once, without an event loop. An empty formResult
        // plays a dismissed form.
        services.openForm = [this](QWidget*, std::function<void(std::optional<GuestLinkDraft>)> done) { done(formResult); };
        services.secrets = secretStore;
        // Records navigation instead of performing it, so a test can compare the exact list of
        // locations.
        services.replaceLocation = [this](const QString& location) { locations << location; };
        services.clock = [] { return kNow; };
        screen = std::make_unique<GuestLinksScreen>(QStringLiteral("p1"), services);
        screen->resize(1000, 700);
        screen->show();
        test::drainEvents();
        return *screen;
    }

    // Searches the tiles present now and returns null when the id is not listed. A reload may
    // replace a tile, so tests look it up again instead of keeping the pointer.
    GuestLinkTile* tile(const QString& id)
    {
        for (GuestLinkTile* tile : screen->tiles()) {
            if (tile->link().id == id)
                return tile;
        }
        return nullptr;
    }

    // Presses a visible button by object name and reports whether there was one. Callers assert
    // the result where the click matters, because a missing dialog would otherwise go unnoticed.
    bool click(const QString& name)
    {
        // Lets a dialog that is still being opened appear before the search; the second drain lets
        // the click's effects finish.
        test::drainEvents();
        const QList<QAbstractButton*> buttons = screen->findChildren<QAbstractButton*>(name);
        // Several buttons can share a name, for instance in dialogs opened one after another.
        // Going backwards takes the last visible one, which favours the dialog added most
        // recently.
        for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
            if ((*it)->isVisible()) {
                (*it)->click();
                test::drainEvents();
                return true;
            }
        }
        return false;
    }

    // Gives an empty string when no bar is showing, so a comparison with an expected text fails
    // cleanly instead of dereferencing null.
    QString snack()
    {
        SnackBar* bar = AppSnack::current(screen.get());
        return bar ? bar->text() : QString();
    }

    // Counts from the start of the test, not since the last step, so expected numbers add up over
    // a whole test.
    int callsOf(const QString& procedure)
    {
        int count = 0;
        for (const auto& call : remote.rpcs)
            count += call.first == procedure ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The fake must precede the
    // repository, and the secrets and settings must precede the secret store that takes them; the
    // screen comes last so that it goes before the services it uses.
    test::FakeRemoteCalls remote;
    QJsonArray rows;
    std::optional<BackendError> failure;
    std::optional<GuestLinkDraft> formResult;
    QStringList locations;
    std::shared_ptr<GuestLinkAdminRepository> repository = std::make_shared<GuestLinkAdminRepository>(remote);
    InMemorySecretStore secrets;
    SettingsRepository settings{db()};
    std::shared_ptr<LinkSecretStore> secretStore =
        std::make_shared<LinkSecretStore>(secrets, settings, [] { return std::optional<QString>(QStringLiteral("u1")); });
    // The repository and the store are handed over as functions, so the controller can ask for
    // them when needed. The last value is the start of every link text it builds.
    std::shared_ptr<GuestLinkController> controller = std::make_shared<GuestLinkController>(GuestLinkController::Services{
        [this] { return repository; }, [this] { return secretStore; }, QStringLiteral("https://app.korvane.app")});
    std::shared_ptr<LiveValue<std::optional<ProjectEntry>>> project = std::make_shared<LiveValue<std::optional<ProjectEntry>>>();
    std::unique_ptr<GuestLinksScreen> screen;
};

} // namespace

TEST_F(GuestLinksScreenTest, EachLinkShowsWhatItShowsAndWhyItDoesNotOpen)
{
    // The rows leave fields out on purpose for the checks: without a scope a link covers all
    // active tasks, and without "show_project_info" the information counts as shown, as "g3"
    // proves. Only "g2" turns it off, and its line of visible parts disappears.
    rows = QJsonArray{
        json(R"({"id":"g1","scope":"selected_tasks","is_active":true,"last_access_at":"2026-03-05T14:07:00",
                 "show_project_info":true,"has_password":true,"label":"Для заказчика"})"),
        json(R"({"id":"g2","is_active":false,"show_project_info":false})"),
        json(R"({"id":"g3","is_active":true,"expires_at":"2026-03-01T00:00:00","show_completed":true})"),
    };
    ProjectEntry entry{};
    entry.id = QStringLiteral("p1");
    entry.name = QStringLiteral("Ремонт квартиры");
    project->setValue(AsyncValue<std::optional<ProjectEntry>>::data(entry));
    open();
    EXPECT_EQ(screen->stateName(), QStringLiteral("list"));
    EXPECT_EQ(screen->projectName(), QStringLiteral("Ремонт квартиры"));
    EXPECT_FALSE(screen->emptyState()->isVisible());

    // Copying is possible only for "g1", as "g2" is paused and "g3" has expired. The menu text
    // follows is_active alone, so the expired "g3" still offers to pause.
    const struct {
        const char* id;
        QStringList lines;
        bool copyEnabled;
        QString toggle;
        bool lock;
    } cases[] = {
        {"g1", {QStringLiteral("Выбранные задачи · Без срока · Открывали 5 мар., 14:07"), QStringLiteral("Видно: информация")},
         true, QStringLiteral("Приостановить"), true},
        {"g2", {QStringLiteral("Все активные задачи · Без срока"), QStringLiteral("Приостановлена")}, false,
         QStringLiteral("Возобновить"), false},
        {"g3", {QStringLiteral("Все активные задачи · До 1 марта 2026"), QStringLiteral("Видно: выполненные, информация"),
                QStringLiteral("Срок действия истёк")},
         false, QStringLiteral("Приостановить"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        GuestLinkTile* row = tile(QString::fromLatin1(c.id));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->detailLines(), c.lines);
        EXPECT_EQ(row->copyButton()->isEnabled(), c.copyEnabled);
        EXPECT_EQ(row->menuTexts().at(1), c.toggle);
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("passwordLock")) != nullptr, c.lock);
    }

    click(QStringLiteral("backButton"));
    EXPECT_EQ(locations, QStringList{QStringLiteral("/projects/p1")});
}

TEST_F(GuestLinksScreenTest, AFetchAfterAChangeElsewhereKeepsTheUnchangedTilesAndTheirFocus)
{
    rows = QJsonArray{json(R"({"id":"g1","is_active":true,"label":"Для заказчика"})"),
                      json(R"({"id":"g2","is_active":true,"label":"Для бригады"})")};
    open();
    screen->activateWindow();
    // A widget reports focus only while its window is active, so the focus checks cannot hold
    // before this wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // QPointer turns null when the tile is deleted, which lets the test tell a tile that was kept
    // from one rebuilt with the same contents.
    const QPointer<GuestLinkTile> kept = tile(QStringLiteral("g1"));
    const QPointer<GuestLinkTile> renamed = tile(QStringLiteral("g2"));
    ASSERT_TRUE(kept && renamed);
    kept->menuButton()->setFocus();
    ASSERT_TRUE(kept->menuButton()->hasFocus());

    // Another admin renames "g2" and adds "g3"; the list fetches again.
    rows = QJsonArray{json(R"({"id":"g1","is_active":true,"label":"Для заказчика"})"),
                      json(R"({"id":"g2","is_active":true,"label":"Для прораба"})"),
                      json(R"({"id":"g3","is_active":true})")};
    // Emitting the signal by hand triggers the fetch without any change made through this
    // controller.
    Q_EMIT controller->linksChanged(QStringLiteral("p1"));
    QTRY_COMPARE(screen->tiles().size(), 3);
    test::drainEvents();
    ASSERT_TRUE(kept) << "a tile whose link did not change stays";
    EXPECT_EQ(tile(QStringLiteral("g1")), kept.data());
    EXPECT_TRUE(kept->menuButton()->hasFocus());
    // The old tile of a changed link may still await deletion, so either gone or hidden is
    // accepted.
    EXPECT_TRUE(!renamed || renamed->isHidden());
    EXPECT_EQ(tile(QStringLiteral("g2"))->titleLabel()->text(), QStringLiteral("Для прораба"));
    EXPECT_EQ(screen->tiles().last(), tile(QStringLiteral("g3")));
    EXPECT_FALSE(screen->emptyState()->isVisible());
}

TEST_F(GuestLinksScreenTest, LoadFailuresSayWhyAndOfferRetryUnlessRefused)
{
    // Only the refusal for missing rights hides the retry button; a lost connection and a server
    // error keep it.
    const struct {
        BackendError error;
        QString message;
        bool retry;
    } cases[] = {
        {BackendError::noAnswer(true), QStringLiteral("Для управления гостевыми ссылками требуется интернет."), true},
        {BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("42501")),
         QStringLiteral("Гостевым доступом управляет владелец или администратор проекта."), false},
        {BackendError::answered(500, QStringLiteral("boom"), QString()), QStringLiteral("Не удалось загрузить гостевые ссылки."),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Must be set before open(), because opening starts the load that has to fail.
        failure = c.error;
        open();
        EXPECT_EQ(screen->stateName(), QStringLiteral("error"));
        ErrorState* error = screen->errorState();
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(error->retryButton()->isVisibleTo(error), c.retry);
    }
    // Continues on the screen left by the last case, the 500 answer. With the failure gone, the
    // retry lists the still empty rows, so the state becomes "list" with the empty note.
    failure.reset();
    screen->errorState()->retryButton()->click();
    test::drainEvents();
    EXPECT_EQ(screen->stateName(), QStringLiteral("list"));
    EXPECT_TRUE(screen->emptyState()->isVisible());
}

TEST_F(GuestLinksScreenTest, CreatingShowsTheNewLinkOnceAndKeepsIt)
{
    open();
    EXPECT_TRUE(screen->emptyState()->isVisible());
    // formResult is still empty here, so the screen must stop before any remote call.
    screen->create(); // the form was dismissed
    EXPECT_EQ(callsOf(QStringLiteral("create_project_guest_link")), 0);

    formResult = GuestLinkDraft{};
    // Set before creating, so that the fetch following the creation already finds the new link.
    rows = QJsonArray{json(R"({"id":"g1","is_active":true})")};
    screen->create();
    test::drainEvents();
    EXPECT_EQ(callsOf(QStringLiteral("create_project_guest_link")), 1);
    ASSERT_TRUE(click(QStringLiteral("copyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/guest#share=fresh-token"));
    EXPECT_EQ(snack(), QStringLiteral("Ссылка скопирована"));
    ASSERT_NE(tile(QStringLiteral("g1")), nullptr);
    // The list answer carries no token, so the tile can have the text only because it was kept
    // when the link was created.
    EXPECT_TRUE(tile(QStringLiteral("g1"))->copyButton()->hasText());

    // formResult still holds a draft, so these attempts get past the form and fail at the server.
    // No answer gives the internet message, a rejected request the general one.
    failure = BackendError::noAnswer(false);
    screen->create();
    test::drainEvents();
    EXPECT_EQ(snack(), QStringLiteral("Для управления ссылками требуется интернет"));
    failure = BackendError::answered(400, QStringLiteral("guest_link_invalid"), QStringLiteral("P0001"));
    screen->create();
    test::drainEvents();
    EXPECT_EQ(snack(), QStringLiteral("Не удалось создать ссылку. Попробуйте ещё раз."));
}

TEST_F(GuestLinksScreenTest, RevokingAndReissuingAskFirst)
{
    rows = QJsonArray{json(R"({"id":"g1","is_active":true})")};
    open();
    // Both actions cut off the existing link, so each must wait for the confirmation; after two
    // cancelled dialogs neither procedure has been called.
    for (GuestLinkAction action : {GuestLinkAction::Revoke, GuestLinkAction::Rotate}) {
        screen->handle(tile(QStringLiteral("g1"))->link(), action);
        ASSERT_TRUE(click(QStringLiteral("cancelButton")));
    }
    EXPECT_EQ(callsOf(QStringLiteral("revoke_project_guest_link")), 0);
    EXPECT_EQ(callsOf(QStringLiteral("rotate_project_guest_link")), 0);

    screen->handle(tile(QStringLiteral("g1"))->link(), GuestLinkAction::Rotate);
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_EQ(callsOf(QStringLiteral("rotate_project_guest_link")), 1);
    EXPECT_NE(screen->window()->findChild<QWidget*>(QStringLiteral("linkSecretDialog")), nullptr);

    // The tile is still there after the reissue because the fake goes on listing the same row.
    screen->handle(tile(QStringLiteral("g1"))->link(), GuestLinkAction::Revoke);
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_EQ(callsOf(QStringLiteral("revoke_project_guest_link")), 1);
    EXPECT_EQ(snack(), QStringLiteral("Гостевая ссылка отозвана"));
    // Revoking must also forget the text stored here; otherwise a dead link could still be copied.
    EXPECT_EQ(test::await(secretStore->read(QStringLiteral("g1"))), std::nullopt);

    // The fake's rows do not change on a revoke, so "g1" is still listed as active and toggling it
    // means pausing.
    screen->handle(tile(QStringLiteral("g1"))->link(), GuestLinkAction::ToggleActive);
    test::drainEvents();
    EXPECT_EQ(snack(), QStringLiteral("Ссылка приостановлена"));

    failure = BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("42501"));
    screen->handle(tile(QStringLiteral("g1"))->link(), GuestLinkAction::ToggleActive);
    test::drainEvents();
    // The same refusal that has its own message when loading gets the general one for an action.
    EXPECT_EQ(snack(), QStringLiteral("Не удалось выполнить действие."));
}

// Where no credential store answers, forgetting the text fails after the server
// revoked: the link is shown revoked, with a note about the text, not as a failure.
TEST_F(GuestLinksScreenTest, ARevokeWithoutACredentialStoreStillShowsTheLinkRevoked)
{
    rows = QJsonArray{json(R"({"id":"g1","is_active":true})")};
    open();
    secrets.setAvailable(false);
    // Replaces the fixture's handler, because this test needs the revoke to change what is listed:
    // the row goes with the revoke, and the next fetch comes back empty.
    remote.onRpc = [this](const QString& name, const QJsonObject&) -> QJsonValue {
        if (name == QLatin1String("revoke_project_guest_link"))
            rows = QJsonArray{};
        if (name == QLatin1String("list_project_guest_links"))
            return rows;
        return json(R"({"id":"g1"})");
    };
    screen->handle(tile(QStringLiteral("g1"))->link(), GuestLinkAction::Revoke);
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_EQ(callsOf(QStringLiteral("revoke_project_guest_link")), 1);
    // The text has to go on after the full stop and space, which is where the note about the
    // stored text follows.
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Гостевая ссылка отозвана. "))) << snack().toStdString();
    EXPECT_NE(snack(), QStringLiteral("Не удалось выполнить действие."));
    EXPECT_EQ(tile(QStringLiteral("g1")), nullptr) << "the list loaded again without the revoked link";

    // No credential store object at all: the same.
    GuestLinkController bare(GuestLinkController::Services{[this] { return repository; }, {}, QStringLiteral("https://x")});
    EXPECT_TRUE(test::await(bare.revoke(QStringLiteral("g1"), QStringLiteral("p1"))));
}

TEST_F(GuestLinksScreenTest, CopyingALinkWithoutItsTextHereOffersANewOne)
{
    rows = QJsonArray{json(R"({"id":"g1","is_active":true})")};
    open();
    // The clipboard is shared by the whole process; without clearing it, text copied by an earlier
    // test could satisfy the check below.
    QGuiApplication::clipboard()->clear();
    LinkCopyButton* copy = tile(QStringLiteral("g1"))->copyButton();
    // The link came only from the list, which holds no token, so there is nothing to copy and the
    // click leads to a question instead.
    EXPECT_FALSE(copy->hasText());
    copy->click();
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_EQ(callsOf(QStringLiteral("rotate_project_guest_link")), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/guest#share=fresh-token"));
    EXPECT_EQ(snack(), QStringLiteral("Новая ссылка скопирована - прежняя отключена"));

    // Looked up again because the reissue changes the link and the tile may have been rebuilt.
    copy = tile(QStringLiteral("g1"))->copyButton();
    test::drainEvents();
    EXPECT_TRUE(copy->hasText());
    // Cleared again so that the same text can come only from the second click, which copies at
    // once without a confirmation.
    QGuiApplication::clipboard()->clear();
    copy->click();
    test::drainEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/guest#share=fresh-token"));
    EXPECT_EQ(snack(), QStringLiteral("Ссылка скопирована"));
}

} // namespace korvane
