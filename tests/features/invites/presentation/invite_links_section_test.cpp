/*
 * Exercises the links section with scripted remote calls: the states of the list, the tiles, and
 * the create, copy, rotate and revoke flows with their dialogs. A test sets links or failure,
 * opens the section, acts on its widgets, and then reads the recorded procedures, the snack, the
 * clipboard or the store. The handler looks at links and failure at each call, so changing them
 * affects the next request, not the tiles already shown. Work runs through the event loop, hence
 * settleAll between an action and its check.
 */
#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/presentation/invite_link_form.h"
#include "features/invites/presentation/invite_link_tile.h"
#include "features/invites/presentation/invite_links_section.h"
#include "features/link_sharing/presentation/link_copy_button.h"
#include "features/members/presentation/members_ui_fixture.h"
#include "shared/widgets/clamped_text_label.h"
#include "shared/backend/backend_error.h"
#include "support/await_task.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Builds a link as the server would list it: active, unused, a member link without a label. Keys
// in extra replace the defaults or add to them, so passing is_active as false gives a paused link.
QJsonObject row(const QString& id, const QJsonObject& extra = {})
{
    QJsonObject link{{QStringLiteral("id"), id},       {QStringLiteral("role"), QStringLiteral("member")},
                     {QStringLiteral("is_active"), true}, {QStringLiteral("use_count"), 0},
                     {QStringLiteral("token_suffix"), QStringLiteral("x9Qa")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        link.insert(it.key(), it.value());
    return link;
}

class InviteLinksSectionTest : public test::MembersUiFixture
{
protected:
    InviteLinksSectionTest()
    {
        remote->onRpc = [this](const QString& name, const QJsonObject& parameters) -> QJsonValue {
            // Checked ahead of the name, so while failure is set every procedure fails, not just
            // the list.
            if (failure)
                throw *failure;
            if (name == QLatin1String("list_project_invite_links"))
                return links;
            // Rotating answers with the id it was sent. Creating sends no link id, so its reply
            // carries "new", the id under which the kept text is looked up later.
            if (name == QLatin1String("create_project_invite_link") || name == QLatin1String("rotate_project_invite_link"))
                return row(parameters.value(QStringLiteral("p_link_id")).toString(QStringLiteral("new")),
                           {{QStringLiteral("token"), QStringLiteral("fresh-token")}});
            return QJsonValue();
        };
    }

    InviteLinksSection* open()
    {
        // The new section is built before the assignment deletes an old one. Tests that open a
        // second section therefore reset m_section first, so that two do not share the host.
        m_section = std::make_unique<InviteLinksSection>(scope(), QStringLiteral("p"), &host);
        m_section->resize(420, 500);
        m_section->show();
        settleAll();
        return m_section.get();
    }

    QStringList called() const
    {
        QStringList names;
        for (const auto& call : remote->rpcs)
            names << call.first;
        return names;
    }

    QString snack()
    {
        // No snack on screen gives an empty string, so a comparison fails cleanly instead of
        // following a null pointer.
        SnackBar* shown = AppSnack::current(&host);
        return shown ? shown->text() : QString();
    }

    QJsonArray links;
    std::optional<BackendError> failure;
    // Deleted by this pointer although host is its parent; a QObject leaves its parent when
    // destroyed, so it is not deleted twice. Being a member here, it goes before the host in the
    // base fixture.
    std::unique_ptr<InviteLinksSection> m_section;

    // The tiles shown now, top first once laid out; let-go ones are hidden until freed.
    QList<InviteLinkTile*> shownTiles() const
    {
        QList<InviteLinkTile*> shown;
        for (InviteLinkTile* tile : m_section->findChildren<InviteLinkTile*>())
            if (tile->isVisibleTo(m_section.get()))
                shown << tile;
        // Sorted by position because findChildren follows the order of the children, which need
        // not be the order on screen once tiles are replaced.
        std::sort(shown.begin(), shown.end(), [](InviteLinkTile* a, InviteLinkTile* b) { return a->y() < b->y(); });
        return shown;
    }

    // The section's error block and its retry, when it shows them.
    ErrorState* shownError() const { return m_section->findChild<ErrorState*>(QStringLiteral("inviteLinksError")); }
    QAbstractButton* shownRetry() const
    {
        // Visibility is asked relative to the error block, so a retry button that exists but is
        // hidden counts as no retry.
        ErrorState* error = shownError();
        return error && error->retryButton()->isVisibleTo(error) ? error->retryButton() : nullptr;
    }
};

TEST_F(InviteLinksSectionTest, ListStatesAndTheRetry)
{
    // A network error and a server fault can pass, so they offer a retry; a missing right does
    // not. The empty list is no error and shows its own label.
    const struct Case {
        const char* name;
        std::optional<BackendError> failure;
        QString state;
        QString text;
        bool retry;
    } cases[] = {
        {"empty", std::nullopt, QStringLiteral("empty"), QStringLiteral("Ссылок пока нет."), false},
        {"offline", BackendError::network(QStringLiteral("refused")), QStringLiteral("error"),
         QStringLiteral("Для управления ссылками требуется интернет."), true},
        {"forbidden", BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("P0001")),
         QStringLiteral("error"), QStringLiteral("Управлять ссылками может владелец или администратор проекта."), false},
        {"other", BackendError::answered(500, QStringLiteral("boom"), QStringLiteral("XX000")), QStringLiteral("error"),
         QStringLiteral("Не удалось загрузить ссылки."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before open, which starts the fetch.
        failure = c.failure;
        open();
        EXPECT_EQ(m_section->stateName(), c.state);
        if (c.failure) {
            ASSERT_TRUE(shownError());
            EXPECT_EQ(shownError()->message(), c.text);
        } else {
            auto* text = m_section->findChild<QLabel*>(QStringLiteral("inviteLinksEmpty"));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), c.text);
        }
        QAbstractButton* retry = shownRetry();
        EXPECT_EQ(retry != nullptr, c.retry);
        // The same section fetches again with the failure gone. As links is still empty, it has to
        // end in "empty".
        if (retry) {
            failure.reset();
            retry->click();
            settleAll();
            EXPECT_EQ(m_section->stateName(), QStringLiteral("empty"));
        }
        m_section.reset();
    }
}

// The owner of a project made a moment ago is refused by a server that has not got
// it yet: that is said as it is, with a retry, not as a missing right.
TEST_F(InviteLinksSectionTest, AnOwnerRefusedBeforeTheProjectIsSyncedIsToldToWait)
{
    // The server's reply is the same as in the "forbidden" case above. What changes the message is
    // this local row, which names the user as owner.
    addMember(QStringLiteral("me"), QStringLiteral("owner"));
    failure = BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("P0001"));
    open();
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->message(),
              QStringLiteral("Проект ещё не отправлен на сервер. Ссылки можно будет создать после синхронизации."));
    // Stands for the project having reached the server: the next fetch succeeds.
    failure.reset();
    QAbstractButton* retry = shownRetry();
    ASSERT_TRUE(retry);
    retry->click();
    settleAll();
    EXPECT_EQ(m_section->stateName(), QStringLiteral("empty"));
}

TEST_F(InviteLinksSectionTest, RowsShowTheirStateAndTheLegacyRowHasNoCopy)
{
    // One row with a limit, uses and a password, one paused, one legacy; the checks below rely on
    // this order.
    links = QJsonArray{
        row(QStringLiteral("a"), {{QStringLiteral("max_uses"), 10}, {QStringLiteral("use_count"), 3},
                                  {QStringLiteral("has_password"), true}}),
        row(QStringLiteral("b"), {{QStringLiteral("is_active"), false}}),
        row(QStringLiteral("old"), {{QStringLiteral("legacy"), true}}),
    };
    open();
    const QList<InviteLinkTile*> tiles = m_section->findChildren<InviteLinkTile*>();
    ASSERT_EQ(tiles.size(), 3);
    // Role, expiry and use are joined in this order. With max_uses 10 and use_count 3 the last
    // part reads 3 of 10.
    EXPECT_EQ(tiles[0]->findChild<QLabel*>(QStringLiteral("inviteLinkSubtitle"))->text(),
              QStringLiteral("Участник · Без срока · Использовано 3 из 10"));
    // The row has no label, so the name is made from the token's suffix.
    EXPECT_EQ(tiles[0]->findChild<ClampedTextLabel*>(QStringLiteral("inviteLinkName"))->fullText(), QStringLiteral("Ссылка …x9Qa"));
    // An active link has no such label at all, not just a hidden one.
    EXPECT_FALSE(tiles[0]->findChild<QLabel*>(QStringLiteral("inviteLinkInactive")));
    EXPECT_EQ(tiles[1]->findChild<QLabel*>(QStringLiteral("inviteLinkInactive"))->text(), QStringLiteral("Приостановлена"));
    // A paused link keeps its copy button but disabled, while the legacy one has no button, so the
    // pointer itself is checked below.
    EXPECT_FALSE(tiles[1]->copyButton()->isEnabled());
    EXPECT_FALSE(tiles[2]->copyButton());
    EXPECT_EQ(tiles[2]->findChild<ClampedTextLabel*>(QStringLiteral("inviteLinkName"))->fullText(), QStringLiteral("Прежняя ссылка"));
}

TEST_F(InviteLinksSectionTest, AFetchAfterAChangeElsewhereKeepsTheUnchangedTilesAndTheirFocus)
{
    links = QJsonArray{row(QStringLiteral("a")), row(QStringLiteral("b"))};
    open();
    // A widget has keyboard focus only inside the active window, so the focus checks would fail
    // without this wait.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QList<InviteLinkTile*> tiles = m_section->findChildren<InviteLinkTile*>();
    ASSERT_EQ(tiles.size(), 2);
    // QPointer turns null when its object is deleted, so the test can ask later whether a tile
    // survived without touching freed memory.
    const QPointer<InviteLinkTile> kept = tiles[0];
    const QPointer<InviteLinkTile> paused = tiles[1];
    const QPointer<QAbstractButton> create = m_section->findChild<QAbstractButton*>(QStringLiteral("createInviteLink"));
    kept->menuButton()->setFocus();
    ASSERT_TRUE(kept->menuButton()->hasFocus());

    // Another admin pauses "b" and adds "c"; the list fetches again.
    links = QJsonArray{row(QStringLiteral("a")), row(QStringLiteral("b"), {{QStringLiteral("is_active"), false}}),
                       row(QStringLiteral("c"))};
    // The signal is raised by hand in place of a change made through the controller, and names the
    // project so that its section reacts.
    Q_EMIT scope().read(inviteControllerProvider)->linksChanged(QStringLiteral("p"));
    // Polls while events run, because the new tiles appear after the fetch has answered. Counting
    // visible tiles leaves out replaced ones not yet freed.
    QTRY_COMPARE(shownTiles().size(), 3);
    settleAll();
    ASSERT_TRUE(kept && create) << "a tile whose link did not change stays, as does the create button";
    // Compares the object itself: a rebuilt tile with the same link would lose the focus and fail
    // here.
    EXPECT_EQ(shownTiles().value(0), kept.data());
    EXPECT_TRUE(kept->menuButton()->hasFocus());
    // The old tile may be freed already or be hidden and waiting for it; both are fine as long as
    // it is not shown.
    EXPECT_TRUE(!paused || paused->isHidden()) << "the paused link shows in a new tile";
    // QList's value gives null for an index out of range, so a missing tile ends in the assertion
    // below and not in a crash.
    InviteLinkTile* pausedNow = shownTiles().value(1);
    ASSERT_TRUE(pausedNow);
    EXPECT_EQ(pausedNow->link().id, QStringLiteral("b"));
    EXPECT_EQ(pausedNow->findChild<QLabel*>(QStringLiteral("inviteLinkInactive"))->text(), QStringLiteral("Приостановлена"));
    EXPECT_EQ(m_section->stateName(), QStringLiteral("links"));
}

TEST_F(InviteLinksSectionTest, RevokeAndRotateAskFirst)
{
    links = QJsonArray{row(QStringLiteral("a")), row(QStringLiteral("old"), {{QStringLiteral("legacy"), true}})};
    open();
    const QList<InviteLinkTile*> tiles = m_section->findChildren<InviteLinkTile*>();
    ASSERT_EQ(tiles.size(), 2);
    // The links are copied because the list can be fetched again after an action and replace its
    // tiles, which would leave the pointers in tiles dangling.
    const ProjectInviteLink link = tiles[0]->link();
    const ProjectInviteLink legacy = tiles[1]->link();
    struct Case
    {
        const char* name;
        ProjectInviteLink link;
        InviteLinkAction action;
        const char* answer;
        QString procedure; // empty: nothing sent
    };
    // The legacy link goes to procedures of its own. The plain rotate stands last, since the
    // checks after the loop read the secret it leaves on screen.
    const Case cases[] = {
        {"revoke cancelled", link, InviteLinkAction::Revoke, "cancelButton", {}},
        {"revoke", link, InviteLinkAction::Revoke, "confirmButton", QStringLiteral("revoke_project_invite_link")},
        {"legacy revoke", legacy, InviteLinkAction::Revoke, "confirmButton", QStringLiteral("disable_project_invite")},
        {"rotate cancelled", link, InviteLinkAction::Rotate, "cancelButton", {}},
        {"legacy rotate", legacy, InviteLinkAction::Rotate, "confirmButton", QStringLiteral("regenerate_project_invite")},
        {"rotate", link, InviteLinkAction::Rotate, "confirmButton", QStringLiteral("rotate_project_invite_link")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that index 0 is the first call the action made; a fetch that
        // follows comes after it.
        remote->rpcs.clear();
        m_section->handle(c.link, c.action);
        ASSERT_TRUE(click(QString::fromLatin1(c.answer)));
        // With nothing sent, value(0) gives an empty string, which equals the empty procedure of
        // the cancelled cases.
        EXPECT_EQ(called().value(0), c.procedure);
        // Only these outcomes are checked by their snack. The plain rotate is checked by its
        // dialog after the loop, and a cancelled case by the absence of a call.
        if (c.link.legacy && c.action == InviteLinkAction::Rotate)
            EXPECT_EQ(snack(), QStringLiteral("Прежняя ссылка обновлена - старая больше не работает"));
        else if (c.action == InviteLinkAction::Revoke && !c.procedure.isEmpty())
            EXPECT_EQ(snack(), QStringLiteral("Ссылка отозвана"));
    }
    // A re-issued link is shown once, and copying it puts it on the clipboard.
    auto* text = host.findChildren<QLabel*>(QStringLiteral("linkSecretText")).value(0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("https://app.korvane.app/join#invite=fresh-token"));
    // The clipboard must get the full address that is shown, not the bare token.
    ASSERT_TRUE(click(QStringLiteral("copyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/join#invite=fresh-token"));
}

TEST_F(InviteLinksSectionTest, CreatingGoesThroughTheFormAndShowsTheLinkOnce)
{
    open();
    m_section->create();
    settleAll();
    auto* form = host.findChildren<InviteLinkForm*>().value(0);
    ASSERT_TRUE(form);
    // Three characters are one short of the minimum, so the form stops the draft and no create
    // call goes out.
    form->findChild<QLineEdit*>(QStringLiteral("invitePasswordField"))->setText(QStringLiteral("abc"));
    form->submit();
    settleAll();
    EXPECT_EQ(form->errorText(), QStringLiteral("Пароль - минимум 4 символа."));
    EXPECT_FALSE(called().contains(QStringLiteral("create_project_invite_link")));
    // Adds to the text in the field, giving "abcd": four characters, the shortest password
    // accepted.
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("invitePasswordField")), QStringLiteral("d"));
    EXPECT_TRUE(form->errorText().isEmpty()) << "typing clears the message";
    form->submit();
    settleAll();
    ASSERT_TRUE(called().contains(QStringLiteral("create_project_invite_link")));
    // The position is looked up because the list fetch is recorded in the same place and comes
    // before the create call.
    const QJsonObject sent = remote->rpcs[called().indexOf(QStringLiteral("create_project_invite_link"))].second;
    EXPECT_EQ(sent.value(QStringLiteral("p_password")).toString(), QStringLiteral("abcd"));
    // The role was not touched, so the form's default is what gets sent.
    EXPECT_EQ(sent.value(QStringLiteral("p_role")).toString(), QStringLiteral("member"));
    auto* note = host.findChildren<QLabel*>(QStringLiteral("linkSecretNote")).value(0);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Ссылка сохранена на этом устройстве")));
    // "new" is the id in the scripted reply, so this shows that the text was kept under the
    // server's id.
    EXPECT_EQ(test::await(store->read(QStringLiteral("new"))), QStringLiteral("https://app.korvane.app/join#invite=fresh-token"));
}

TEST_F(InviteLinksSectionTest, ALinkTheDeviceCouldNotKeepIsShownWithAWarning)
{
    // Only the device's store fails here; the server still creates the link. The text must be
    // shown all the same, with a note saying that it was not kept.
    secrets.setAvailable(false);
    open();
    m_section->create();
    settleAll();
    host.findChildren<InviteLinkForm*>().value(0)->submit();
    settleAll();
    auto* note = host.findChildren<QLabel*>(QStringLiteral("linkSecretNote")).value(0);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Сохранить ссылку на этом устройстве не удалось")));
}

TEST_F(InviteLinksSectionTest, CopyingAMissingTextOffersANewLink)
{
    links = QJsonArray{row(QStringLiteral("a"))};
    // Kept before the section opens and under another id, so row "a" has no text here while the
    // row used at the end does.
    test::await(store->remember(QStringLiteral("kept"), QStringLiteral("https://app.korvane.app/join#invite=kept")));
    open();
    LinkCopyButton* copy = m_section->findChildren<InviteLinkTile*>().value(0)->copyButton();
    ASSERT_TRUE(copy);
    // The button learns through an asynchronous read whether a text is kept, so its state is
    // meaningful once that has settled.
    settleAll();
    EXPECT_FALSE(copy->hasText());
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Ссылки нет на этом устройстве"));

    // A known text on the clipboard makes it visible that cancelling copied nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    copy->click();
    ASSERT_TRUE(click(QStringLiteral("cancelButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(called().contains(QStringLiteral("rotate_project_invite_link")));

    // Agreeing to a new link rotates it and copies the fresh address in one go, with no second
    // click on the copy button.
    copy->click();
    ASSERT_TRUE(click(QStringLiteral("confirmButton")));
    EXPECT_TRUE(called().contains(QStringLiteral("rotate_project_invite_link")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/join#invite=fresh-token"));

    // A row whose text is kept copies it at once.
    links = QJsonArray{row(QStringLiteral("kept"))};
    // The old section goes first, so the lookups below meet a single section built from the new
    // links.
    m_section.reset();
    open();
    LinkCopyButton* kept = m_section->findChildren<InviteLinkTile*>().value(0)->copyButton();
    settleAll();
    EXPECT_TRUE(kept->hasText());
    // No dialog is answered here, in contrast to the row above: the kept text goes straight to the
    // clipboard.
    kept->click();
    settleAll();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://app.korvane.app/join#invite=kept"));
}

} // namespace
} // namespace korvane
