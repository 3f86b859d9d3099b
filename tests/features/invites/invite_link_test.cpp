/*
 * Table-driven checks of the invite link's value types: reading server rows, deciding whether a
 * link is usable, wording its use count, validating a draft and mapping join statuses. Rows with
 * missing or odd fields still have to produce a link with defaults. The current time is an
 * argument where expiry matters, so the tables can probe the exact boundary without depending on
 * the clock.
 */
#include "features/invites/domain/invite_link_draft.h"
#include "features/invites/domain/join_result.h"
#include "features/invites/domain/project_invite_link.h"
#include "shared/util/russian_plural.h"
#include "support/test_values.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvane {

namespace {

using test::json;

// Built in UTC and then converted to local time, so it names the same instant in whatever time
// zone the tests run.
QDateTime nowForTests()
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC).toLocalTime();
}

} // namespace

TEST(InviteLinkTest, ReadsServerRows)
{
    // Roles ignore case, and an unknown one such as "guest" becomes Member. A count of 3.9 is cut
    // to 3, the text "7" is read as 7, and "x" gives 0 for the count but no limit for the maximum.
    // The text "true" does not make a link active; only a JSON boolean does.
    const struct {
        const char* row;
        MemberRole role;
        qint64 useCount;
        std::optional<qint64> maxUses;
        bool isActive;
        // The trimmed label comes first, and a blank one counts as missing. Next comes the
        // old-format name, which wins even when a token suffix is present, then the suffix, and
        // last the general name.
        const char* displayName;
    } cases[] = {
        {R"({"id":"l1"})", MemberRole::Member, 0, std::nullopt, false, "Ссылка-приглашение"},
        {R"({"id":"l2","role":"Admin","is_active":true,"use_count":3.9})", MemberRole::Admin, 3, std::nullopt, true,
         "Ссылка-приглашение"},
        {R"({"role":"guest","use_count":"7","max_uses":"x","is_active":"true"})", MemberRole::Member, 7, std::nullopt,
         false, "Ссылка-приглашение"},
        {R"({"use_count":"x","max_uses":5,"label":"  ","token_suffix":" ab12 "})", MemberRole::Member, 0, 5, false,
         "Ссылка …ab12"},
        {R"({"legacy":true,"token_suffix":"zz"})", MemberRole::Member, 0, std::nullopt, false, "Прежняя ссылка"},
        {R"({"legacy":true,"label":" Для команды "})", MemberRole::Member, 0, std::nullopt, false, "Для команды"},
        {R"({"role":"viewer","max_uses":2.0})", MemberRole::Viewer, 0, 2, false, "Ссылка-приглашение"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const ProjectInviteLink link = ProjectInviteLink::fromJson(json(c.row));
        EXPECT_EQ(link.role, c.role);
        EXPECT_EQ(link.useCount, c.useCount);
        EXPECT_EQ(link.maxUses, c.maxUses);
        EXPECT_EQ(link.isActive, c.isActive);
        EXPECT_EQ(link.displayName(), QString::fromUtf8(c.displayName));
    }
    const ProjectInviteLink link = ProjectInviteLink::fromJson(
        json(R"({"id":"l","has_password":true,"expires_at":"2026-03-01T09:30:00.000Z","label":null})"));
    EXPECT_TRUE(link.hasPassword);
    // QDateTime compares instants, so the UTC text equals the local value.
    EXPECT_EQ(link.expiresAt, nowForTests());
    EXPECT_EQ(link.label, std::nullopt);
    // A date that cannot be read is treated as no expiry, not as an error.
    EXPECT_EQ(ProjectInviteLink::fromJson(json(R"({"expires_at":"вчера"})")).expiresAt, std::nullopt);
    // 12:30 at an offset of three hours is 09:30 UTC, the same instant as above.
    EXPECT_EQ(ProjectInviteLink::fromJson(json(R"({"expires_at":"2026-03-01T12:30:00+03:00"})")).expiresAt, nowForTests());
}

// Expiry is a separate question from use: a link with five uses of five, or a paused one, is
// unusable without being expired.
TEST(InviteLinkTest, UsableOnlyWhileActiveUnexpiredAndNotExhausted)
{
    // The edges are exact. Expiry at now has passed, while one second later has not; four uses of
    // five still admit someone, five do not; without a limit even 100 uses are fine.
    const struct {
        bool active;
        std::optional<QDateTime> expiresAt;
        qint64 used;
        std::optional<qint64> max;
        bool expired;
        bool usable;
    } cases[] = {
        {true, std::nullopt, 100, std::nullopt, false, true},
        {true, std::nullopt, 5, 5, false, false},
        {true, std::nullopt, 4, 5, false, true},
        {true, nowForTests().addSecs(-1), 0, std::nullopt, true, false},
        {true, nowForTests(), 0, std::nullopt, true, false},
        {true, nowForTests().addSecs(1), 0, std::nullopt, false, true},
        {false, std::nullopt, 0, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        ProjectInviteLink link;
        link.isActive = c.active;
        link.expiresAt = c.expiresAt;
        link.useCount = c.used;
        link.maxUses = c.max;
        EXPECT_EQ(link.isExpired(nowForTests()), c.expired);
        EXPECT_EQ(link.isUsable(nowForTests()), c.usable);
    }
}

TEST(InviteLinkTest, RussianCountsTakeTheRightForm)
{
    // The form follows the last digit, except that endings 11 and 12 take the same form as 5. So
    // 21 goes with 1 and 22 with 2, while 111 and 112 do not, and 104 goes with 4.
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {
        {0, "Не использовалась"},    {1, "Использована 1 раз"},   {2, "Использована 2 раза"},
        {4, "Использована 4 раза"},  {5, "Использована 5 раз"},   {11, "Использована 11 раз"},
        {12, "Использована 12 раз"}, {21, "Использована 21 раз"}, {22, "Использована 22 раза"},
        {111, "Использована 111 раз"}, {112, "Использована 112 раз"}, {104, "Использована 104 раза"},
    };
    for (const auto& c : cases) {
        ProjectInviteLink link;
        link.useCount = c.count;
        EXPECT_EQ(link.usageText(), QString::fromUtf8(c.text));
    }
    // Checked on the function itself, because the usage text has a separate phrase for zero and
    // never shows this form.
    EXPECT_EQ(russianPlural(0, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней")),
              QStringLiteral("дней"));
}

// Problems are reported one at a time, starting with the role: the second case also has a short
// password, a passed expiry and a zero limit, yet only the role message comes back.
TEST(InviteLinkTest, DraftValidationGivesTheFirstProblem)
{
    const QString roleOnly = QStringLiteral("По ссылке можно выдать только роль «Участник» или «Наблюдатель».");
    const QString limit = QStringLiteral("Лимит использований должен быть больше нуля.");
    const QString future = QStringLiteral("Срок действия должен быть в будущем.");
    const QString password = QStringLiteral("Пароль - минимум 4 символа.");
    const struct {
        // In order: label, role, password, expiry, limit. Fields left off the end keep their
        // defaults.
        InviteLinkDraft draft;
        std::optional<QString> message;
    } cases[] = {
        {{}, std::nullopt},
        {{std::nullopt, MemberRole::Admin, QStringLiteral("1"), nowForTests(), 0}, roleOnly},
        {{std::nullopt, MemberRole::Owner}, roleOnly},
        {{std::nullopt, MemberRole::Viewer, std::nullopt, std::nullopt, 0}, limit},
        {{std::nullopt, MemberRole::Viewer, std::nullopt, std::nullopt, 1}, std::nullopt},
        {{std::nullopt, MemberRole::Member, std::nullopt, nowForTests()}, future},
        {{std::nullopt, MemberRole::Member, std::nullopt, nowForTests().addSecs(60)}, std::nullopt},
        {{std::nullopt, MemberRole::Member, QString()}, std::nullopt},
        {{std::nullopt, MemberRole::Member, QStringLiteral("      ")}, password},
        {{std::nullopt, MemberRole::Member, QStringLiteral(" abc ")}, password},
        {{std::nullopt, MemberRole::Member, QStringLiteral("abcd")}, std::nullopt},
    };
    // An empty password means none and passes, but six spaces are refused: here the text is
    // trimmed and then found too short. The form code differs, turning a blank field into no
    // password beforehand.
    for (const auto& c : cases)
        EXPECT_EQ(c.draft.validate(nowForTests()), c.message);
}

TEST(InviteLinkTest, JoinStatusTextsAreExact)
{
    // Status texts must match exactly, including case, so "OK" is Invalid. An unknown or absent
    // status is Invalid as well, so an unexpected answer is never taken for success.
    const struct {
        std::optional<QString> text;
        JoinStatus status;
    } cases[] = {
        {QStringLiteral("ok"), JoinStatus::Ok},
        {QStringLiteral("already_member"), JoinStatus::AlreadyMember},
        {QStringLiteral("password_required"), JoinStatus::PasswordRequired},
        {QStringLiteral("password_invalid"), JoinStatus::PasswordInvalid},
        {QStringLiteral("expired"), JoinStatus::Expired},
        {QStringLiteral("exhausted"), JoinStatus::Exhausted},
        {QStringLiteral("rate_limited"), JoinStatus::RateLimited},
        {QStringLiteral("not_authenticated"), JoinStatus::NotAuthenticated},
        {QStringLiteral("OK"), JoinStatus::Invalid},
        {QStringLiteral("revoked"), JoinStatus::Invalid},
        {std::nullopt, JoinStatus::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinStatusFromText(c.text), c.status);
}

} // namespace korvane
