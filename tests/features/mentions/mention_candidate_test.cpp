/*
 * Covers the life of a mention in a comment: finding the query being typed, offering candidates,
 * inserting the chosen one and working out at the end who was meant. It also checks how a user's
 * own role is read from a member list. These are calls on plain values, with no database or
 * provider scope, so each expectation follows from its arguments alone.
 */
#include "features/members/application/project_member_providers.h"
#include "features/mentions/application/mention_candidate_providers.h"
#include "features/mentions/domain/mention_text.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

const MentionCandidate kAnna{QStringLiteral("u-anna"), QStringLiteral("Анна Петрова"), QStringLiteral("anna@mail.ru")};
// Has no display name and goes by the part of the address before the @, which is "ivan". That
// collides with the display name of kIvan2 on purpose.
const MentionCandidate kIvan{QStringLiteral("u-ivan"), std::nullopt, QStringLiteral("ivan@mail.ru")};
const MentionCandidate kIvan2{QStringLiteral("u-ivan2"), QStringLiteral("ivan"), std::nullopt};
const MentionCandidate kMe{QStringLiteral("u-me"), QStringLiteral("Я"), std::nullopt};

} // namespace

TEST(MentionCandidateTest, QueryFollowsTheAtBeforeTheCursor)
{
    struct Case
    {
        const char* text;
        int cursor;
        std::optional<QString> query;
    };
    // An empty query and no query differ: a lone "@" has just opened a mention, while std::nullopt
    // means none is being typed. The cursor counts QString characters, not UTF-8 bytes, so 10 is
    // the end of "привет @ан".
    const QList<Case> cases = {
        {"@", 1, QString()},
        {"привет @ан", 10, QStringLiteral("ан")},
        {"mail@host", 9, std::nullopt}, // inside a word
        {"@анна петрова", 13, std::nullopt}, // a blank closes it
        {"@ан", -1, std::nullopt},
        {"без собаки", 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(activeMentionQuery(QString::fromUtf8(c.text), c.cursor), c.query);
    }
}

TEST(MentionCandidateTest, InsertReplacesTheTypedQuery)
{
    // The text before the "@" has 9 characters and the inserted "@", name and blank have 14, which
    // puts the cursor at 23. The blank that was already there stays, hence two in a row.
    const auto inserted = insertMentionInto({QStringLiteral("Спросить @ан про отчёт"), 12}, kAnna);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->text, QStringLiteral("Спросить @Анна Петрова  про отчёт"));
    EXPECT_EQ(inserted->cursor, 23);
    EXPECT_FALSE(insertMentionInto({QStringLiteral("нет"), 3}, kAnna));
}

TEST(MentionCandidateTest, ResolvesPicksAndUniqueNamesButNeverMe)
{
    const QList<MentionCandidate> candidates = {kAnna, kIvan, kIvan2, kMe};
    const auto me = std::optional<QString>(QStringLiteral("u-me"));
    // A pick counts while its label stays in the body.
    EXPECT_EQ(resolveMentions(QStringLiteral("@Анна Петрова глянь"), candidates,
                              {{QStringLiteral("u-anna"), QStringLiteral("Анна Петрова")}}, me),
              (QList<std::pair<QString, QString>>{{QStringLiteral("u-anna"), QStringLiteral("Анна Петрова")}}));
    EXPECT_TRUE(resolveMentions(QStringLiteral("глянь"), candidates,
                                {{QStringLiteral("u-anna"), QStringLiteral("Анна Петрова")}}, me)
                    .isEmpty());
    // "ivan" belongs to two candidates: neither is meant.
    EXPECT_TRUE(resolveMentions(QStringLiteral("@ivan привет"), candidates, {}, me).isEmpty());
    // Her display name is Cyrillic, so this match comes from the start of the address.
    EXPECT_EQ(resolveMentions(QStringLiteral("@anna привет"), candidates, {}, me).size(), 1);
    // Even an explicit pick of oneself is dropped.
    EXPECT_TRUE(resolveMentions(QStringLiteral("@Я тут"), candidates, {{QStringLiteral("u-me"), QStringLiteral("Я")}}, me).isEmpty());
}

TEST(MentionCandidateTest, SuggestionsAndCandidatesFromMembers)
{
    QList<MentionCandidate> many;
    for (int i = 0; i < 8; ++i)
        many << MentionCandidate{QString::number(i), QStringLiteral("Имя %1").arg(i), std::nullopt};
    // An empty query offers the first candidates, capped at 6 of the 8; no query offers none.
    EXPECT_EQ(filterMentionSuggestions(many, QString()).size(), 6);
    EXPECT_TRUE(filterMentionSuggestions(many, std::nullopt).isEmpty());
    // Matching ignores case and reaches a candidate who has only an address.
    EXPECT_EQ(filterMentionSuggestions({kAnna, kIvan}, QStringLiteral("IVAN")), QList<MentionCandidate>{kIvan});

    // One user appears twice, and the first row wins. The row with an empty user id must not be
    // taken for a signed-out viewer, who has no role.
    const QList<ProjectMember> members = {
        {QStringLiteral("u-me"), MemberRole::Viewer},
        {QStringLiteral("u-anna"), MemberRole::Owner, QStringLiteral("anna@mail.ru")},
        {QStringLiteral("u-anna"), MemberRole::Member},
        {QString(), MemberRole::Member},
    };
    const auto me = std::optional<QString>(QStringLiteral("u-me"));
    EXPECT_EQ(myProjectRole(members, me), MemberRole::Viewer);
    EXPECT_EQ(myProjectRole(members, QStringLiteral("u-anna")), MemberRole::Owner);
    EXPECT_EQ(myProjectRole(members, std::nullopt), std::nullopt);
    EXPECT_EQ(myProjectRole(members, QStringLiteral("u-stranger")), std::nullopt);
}

} // namespace korvane
