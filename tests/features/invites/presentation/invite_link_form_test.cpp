/*
 * Drives the invite form on its own, with no server or section behind it. Submitted drafts are
 * collected from the form's signal, and child widgets are found by object name, so renaming one
 * breaks the lookup.
 */
#include "features/invites/presentation/invite_link_form.h"
#include "features/tasks/presentation/place_tile.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {

// The untouched form hands over a plain member link; the role's description, the
// expiry button and its cross follow the choices; an error stays until typing.
TEST(InviteLinkFormTest, ChoicesShowAndTheErrorLastsUntilTyping)
{
    InviteLinkForm form;
    form.show();
    QList<InviteLinkDraft> submitted;
    QObject::connect(&form, &InviteLinkForm::submitted, &form, [&](const InviteLinkDraft& draft) { submitted << draft; });
    // Nothing was typed or chosen, so this draft shows the defaults: member role, empty label and
    // password, no expiry and no limit.
    form.submit();
    ASSERT_EQ(submitted.size(), 1);
    const InviteLinkDraft draft = submitted.first();
    EXPECT_EQ(draft.label, QString());
    EXPECT_EQ(draft.role, MemberRole::Member);
    EXPECT_EQ(draft.password, QString());
    EXPECT_FALSE(draft.expiresAt || draft.maxUses);

    auto* description = form.findChild<QLabel*>(QStringLiteral("inviteRoleDescription"));
    auto* role = form.findChild<SegmentControl*>(QStringLiteral("inviteRoleChoice"));
    auto* expiry = form.findChild<QAbstractButton*>(QStringLiteral("inviteExpiryButton"));
    auto* clear = form.findChild<QAbstractButton*>(QStringLiteral("inviteClearExpiry"));
    EXPECT_EQ(description->text(), QStringLiteral("Создаёт и редактирует задачи"));
    // The test raises picked itself after moving the selection, so the description can be checked
    // without mouse events.
    role->setCurrent(1);
    Q_EMIT role->picked(1);
    EXPECT_EQ(description->text(), QStringLiteral("Только просмотр, без изменений"));

    // The button shows the date alone; the time, here the last second of the day, is not
    // displayed.
    form.setExpiry(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(expiry->text(), QStringLiteral("До 5 марта 2026"));
    EXPECT_TRUE(clear->isVisible());
    // Zero is just below the smallest limit accepted, so submit sets the message and emits no
    // draft.
    form.findChild<QLineEdit*>(QStringLiteral("inviteLimitField"))->setText(QStringLiteral("0"));
    form.submit();
    EXPECT_EQ(form.errorText(), QStringLiteral("Лимит использований должен быть больше нуля."));
    clear->click();
    EXPECT_EQ(expiry->text(), QStringLiteral("Без срока"));
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(form.errorText().isEmpty()) << "choosing an expiry leaves the message";
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("inviteNameField")), Qt::Key_A);
    EXPECT_TRUE(form.errorText().isEmpty());
    // Still the one draft from the start: the refused submit added none.
    EXPECT_EQ(submitted.size(), 1);
}

} // namespace korvane
