/*
 * Checks the functions that turn form text into a link draft and that word a link's row, its
 * inactive reason and its menu. They work on plain values, and the current time is passed in where
 * it matters, so the expected results do not depend on the clock. The form cases also fix the
 * order in which problems are reported, since only one message comes back.
 */
#include "features/invites/domain/invite_form_values.h"
#include "features/invites/domain/invite_link_menu.h"
#include "features/invites/domain/invite_link_wording.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

// The fixed "now" for expiry cases. It lies at midday, so the same date still has time left before
// its end.
const QDateTime kInviteNow(QDate(2026, 3, 1), QTime(12, 0));

} // namespace

// The limit text is parsed before the role is checked, and the role is checked before the limit's
// range. With the admin role, "x" as the limit therefore gives the whole-number message, while "0"
// gives the role message.
TEST(InviteFormValuesTest, FormValuesBecomeADraftOrTheFirstMessage)
{
    const QString limitWord = QStringLiteral("Лимит использований - целое число.");
    const QString limitZero = QStringLiteral("Лимит использований должен быть больше нуля.");
    const QString past = QStringLiteral("Срок действия должен быть в будущем.");
    const QString shortPassword = QStringLiteral("Пароль - минимум 4 символа.");
    const struct Case {
        const char* name;
        // In order: name, role, expiry, limit text, password. The limit is raw text: " 5 " is read
        // as 5, "10 шт" is not a number, and "-3" is a number but fails the range rule.
        InviteFormValues values;
        QString message; // empty: a draft
        // Compared only when a draft is expected; nullopt means unlimited use.
        std::optional<qint64> maxUses = std::nullopt;
    } cases[] = {
        {"untouched", {}, {}},
        {"limit with a word", {{}, MemberRole::Member, {}, QStringLiteral("10 шт"), {}}, limitWord},
        {"limit zero", {{}, MemberRole::Member, {}, QStringLiteral("0"), {}}, limitZero},
        {"negative limit", {{}, MemberRole::Member, {}, QStringLiteral("-3"), {}}, limitZero},
        {"limit with spaces around", {{}, MemberRole::Member, {}, QStringLiteral(" 5 "), {}}, {}, 5},
        {"limit one", {{}, MemberRole::Viewer, {}, QStringLiteral("1"), {}}, {}, 1},
        {"three-letter password", {{}, MemberRole::Member, {}, {}, QStringLiteral("abc")}, shortPassword},
        {"spaces around a short password", {{}, MemberRole::Member, {}, {}, QStringLiteral("  abc  ")}, shortPassword},
        {"blank password", {{}, MemberRole::Member, {}, {}, QStringLiteral("   ")}, {}},
        {"expiry in the past", {{}, MemberRole::Member, kInviteNow.addSecs(-1), {}, {}}, past},
        {"expiry now", {{}, MemberRole::Member, kInviteNow, {}, {}}, past},
        {"end of today", {{}, MemberRole::Member, inviteExpiryForDay(kInviteNow.date()), {}, {}}, {}},
        {"admin role first, whatever else is wrong",
         {{}, MemberRole::Admin, kInviteNow.addDays(-1), QStringLiteral("0"), QStringLiteral("a")},
         QStringLiteral("По ссылке можно выдать только роль «Участник» или «Наблюдатель».")},
        {"a word in the limit before the role", {{}, MemberRole::Admin, {}, QStringLiteral("x"), {}}, limitWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result holds either a draft or a message, never both, so each case first checks
        // which one it got.
        const auto outcome = inviteDraftFromForm(c.values, kInviteNow);
        if (!c.message.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QString>(outcome));
            EXPECT_EQ(std::get<QString>(outcome), c.message);
            continue;
        }
        // Reading the message here would throw if the result held a draft, but the streamed part
        // is evaluated only when the assertion fails.
        ASSERT_TRUE(std::holds_alternative<InviteLinkDraft>(outcome)) << std::get<QString>(outcome).toStdString();
        const InviteLinkDraft& draft = std::get<InviteLinkDraft>(outcome);
        EXPECT_EQ(draft.maxUses, c.maxUses);
        EXPECT_EQ(draft.role, c.values.role);
        // The expiry passes through unchanged. A moment equal to now is refused already, as it
        // must lie strictly in the future.
        EXPECT_EQ(draft.expiresAt, c.values.expiresAt);
    }

    // Outer spaces are cut from both the name and the password. The password's length is measured
    // after that, so "  abc  " counts as three characters and is refused, while one made only of
    // spaces means no password.
    InviteFormValues named;
    named.name = QStringLiteral("  Для подрядчиков ");
    named.password = QStringLiteral(" дверь-42 ");
    const InviteLinkDraft draft = std::get<InviteLinkDraft>(inviteDraftFromForm(named, kInviteNow));
    EXPECT_EQ(draft.label, QStringLiteral("Для подрядчиков"));
    EXPECT_EQ(draft.password, QStringLiteral("дверь-42"));
    // A chosen day lasts until its final second, which is why picking today at noon is still
    // accepted above.
    EXPECT_EQ(inviteExpiryForDay(QDate(2026, 3, 5)), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
}

TEST(InviteLinkWordingTest, RowLinesReasonsAndMenus)
{
    // Builds an active link without limit, expiry or uses, so each case below sets only what it is
    // about.
    const auto link = [](MemberRole role) {
        ProjectInviteLink entry;
        entry.id = QStringLiteral("l");
        entry.role = role;
        entry.isActive = true;
        return entry;
    };
    ProjectInviteLink limited = link(MemberRole::Member);
    limited.maxUses = 10;
    limited.useCount = 3;
    ProjectInviteLink usedTwice = link(MemberRole::Viewer);
    usedTwice.useCount = 2;
    usedTwice.expiresAt = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59));
    ProjectInviteLink usedFive = link(MemberRole::Member);
    usedFive.useCount = 5;
    ProjectInviteLink unused = link(MemberRole::Member);
    ProjectInviteLink legacy = link(MemberRole::Member);
    legacy.legacy = true;
    legacy.useCount = 4;
    // The last part of the line depends on the link: a limit gives "3 из 10", a plain count takes
    // the matching plural (2 раза, 5 раз), and zero has its own words.
    EXPECT_EQ(inviteLinkSubtitle(limited), QStringLiteral("Участник · Без срока · Использовано 3 из 10"));
    EXPECT_EQ(inviteLinkSubtitle(usedTwice), QStringLiteral("Наблюдатель · До 5 марта 2026 · Использована 2 раза"));
    EXPECT_EQ(inviteLinkSubtitle(usedFive), QStringLiteral("Участник · Без срока · Использована 5 раз"));
    EXPECT_EQ(inviteLinkSubtitle(unused), QStringLiteral("Участник · Без срока · Ещё не использована"));
    // The old-format wording wins over the count, so the four uses are not shown.
    EXPECT_EQ(inviteLinkSubtitle(legacy), QStringLiteral("Участник · Без срока · Прежний формат"));

    // This link is both paused and expired, and being paused is the reason that is reported.
    ProjectInviteLink pausedAndExpired = link(MemberRole::Member);
    pausedAndExpired.isActive = false;
    pausedAndExpired.expiresAt = kInviteNow.addSecs(-1);
    ProjectInviteLink expired = link(MemberRole::Member);
    // Expiry exactly at now already counts as expired, just as five uses of five count as
    // exhausted.
    expired.expiresAt = kInviteNow;
    ProjectInviteLink exhausted = link(MemberRole::Member);
    exhausted.maxUses = 5;
    exhausted.useCount = 5;
    EXPECT_EQ(inviteLinkInactiveReason(pausedAndExpired, kInviteNow), QStringLiteral("Приостановлена"));
    EXPECT_EQ(inviteLinkInactiveReason(expired, kInviteNow), QStringLiteral("Срок действия истёк"));
    EXPECT_EQ(inviteLinkInactiveReason(exhausted, kInviteNow), QStringLiteral("Лимит переходов исчерпан"));
    // An empty reason means the link can still be used: three uses of ten and no expiry.
    EXPECT_TRUE(inviteLinkInactiveReason(limited, kInviteNow).isEmpty());

    // Reduces a menu to its labels, so one comparison covers the items, their number and their
    // order.
    const auto labels = [](const ProjectInviteLink& entry) {
        QStringList names;
        for (const InviteLinkMenuItem& item : inviteLinkMenuItems(entry))
            names << item.label;
        return names;
    };
    EXPECT_EQ(labels(limited), (QStringList{QStringLiteral("Обновить ссылку"), QStringLiteral("Приостановить"),
                                            QStringLiteral("Отозвать")}));
    // Only the paused state decides between pausing and resuming; resuming is offered although the
    // link has also expired.
    EXPECT_EQ(labels(pausedAndExpired), (QStringList{QStringLiteral("Обновить ссылку"), QStringLiteral("Возобновить"),
                                                     QStringLiteral("Отозвать")}));
    // An old-format link can be neither paused nor resumed, even while it is active.
    EXPECT_EQ(labels(legacy), (QStringList{QStringLiteral("Обновить ссылку"), QStringLiteral("Отозвать")}));
}

} // namespace korvane
