/*
 * Runs memberDisplayName through its fallbacks: a display name, then an e-mail, then a word for
 * oneself or for a participant, so that the raw user id does not appear in any result.
 */
#include "features/members/domain/member_display_name.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

ProfileEntry profileWith(std::optional<QString> name, std::optional<QString> email)
{
    ProfileEntry entry;
    entry.id = QStringLiteral("u-7f3a");
    entry.displayName = std::move(name);
    entry.email = std::move(email);
    return entry;
}

} // namespace

TEST(MemberDisplayNameTest, NamesAMemberWithoutEverShowingTheUserId)
{
    const std::optional<ProfileEntry> none;
    const struct Case {
        const char* name;
        std::optional<ProfileEntry> profile;
        // The signed-in user; empty when signed out, and then nobody is taken for oneself.
        std::optional<QString> me;
        QString expected;
    } cases[] = {
        {"display name first", profileWith(QStringLiteral("Анна Смирнова"), QStringLiteral("anna@example.ru")), {},
         QStringLiteral("Анна Смирнова")},
        {"email when no name", profileWith(std::nullopt, QStringLiteral("anna@example.ru")), {},
         QStringLiteral("anna@example.ru")},
        {"blank name falls through", profileWith(QStringLiteral("  "), QStringLiteral("anna@example.ru")), {},
         QStringLiteral("anna@example.ru")},
        {"no profile yet, me", none, QStringLiteral("u-7f3a"), QStringLiteral("Вы")},
        {"no profile yet, someone else", none, QStringLiteral("u-other"), QStringLiteral("Участник")},
        {"empty profile, signed out", profileWith(std::nullopt, QStringLiteral("")), {}, QStringLiteral("Участник")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The member is u-7f3a throughout, so only a me with that same text makes it oneself:
        // u-7f3a gives "Вы", u-other gives "Участник".
        EXPECT_EQ(memberDisplayName(c.profile, QStringLiteral("u-7f3a"), c.me), c.expected);
    }
}

} // namespace korvane
