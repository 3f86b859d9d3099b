/*
 * Pins down the pure text rules behind mentions, from finding the query being typed, through
 * suggesting people and inserting a label, to resolving a finished body into users and splitting
 * it for highlighting. These steps share one notion of a label, which comes from the candidate's
 * name, e-mail or id, and one notion of an @ that counts only at the start of a word. Most tests
 * are tables of small cases, with cursor positions counted in QString characters. Resolution is
 * the subtlest part, as labels can overlap or be shared by several people.
 */
#include "features/mentions/domain/mention_text.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// An absent name or e-mail leaves the field unset, which is not the same as a blank string; the
// label cases below use both.
MentionCandidate person(const char* id, std::optional<const char*> name, std::optional<const char*> email = {})
{
    MentionCandidate candidate;
    candidate.userId = s(id);
    if (name)
        candidate.displayName = s(*name);
    if (email)
        candidate.email = s(*email);
    return candidate;
}

TEST(MentionQueryTest, FindsTheWordTypedAfterAnAtThatStartsAWord)
{
    struct Case { const char* text; int cursor; std::optional<const char*> query; };
    // In the first case "Привет " takes positions 0 to 6 and "@ан" 7 to 9, so cursor 10 stands
    // right after the query. A lone @ gives an empty query, not none. A space after the word ends
    // the query, a newline before the @ counts as a word start, and a cursor below zero or past
    // the end gives none.
    const Case cases[] = {
        {"Привет @ан", 10, "ан"},
        {"a@b", 3, std::nullopt},
        {"@", 1, ""},
        {"@ан на", 6, std::nullopt},
        {"@ан", -1, std::nullopt},
        {"@ан", 4, std::nullopt},
        {"без собаки", 10, std::nullopt},
        {"@анна и @бо", 6, std::nullopt},
        {"@анна и\n@бо", 11, "бо"},
        {"почта a@b.ru @ив", 16, "ив"},
    };
    for (const Case& c : cases) {
        const auto query = activeMentionQuery(s(c.text), c.cursor);
        SCOPED_TRACE(c.text);
        // Presence is asserted first because an empty query and no query mean different things,
        // and because both optionals are dereferenced next.
        ASSERT_EQ(query.has_value(), c.query.has_value());
        if (query)
            EXPECT_EQ(*query, s(*c.query));
    }
}

TEST(MentionQueryTest, SuggestsByNameOrEmailInTheirOrderAtMostSix)
{
    QList<MentionCandidate> people;
    // Eight people with the same name fill indexes 0 to 7, which leaves Анна at 8 and the person
    // known only by e-mail at 9.
    for (int i = 0; i < 8; ++i)
        people.append(person(QByteArray::number(i).constData(), "Участник"));
    people.append(person("a", "Анна Петрова", "anna@example.ru"));
    people.append(person("b", std::nullopt, "boris.ANTONOV@example.ru"));

    // Without a query there is nothing to suggest, whereas an empty query matches everybody and is
    // cut at the limit.
    EXPECT_TRUE(filterMentionSuggestions(people, std::nullopt).isEmpty());
    EXPECT_EQ(filterMentionSuggestions(people, QString()).size(), kMaxMentionSuggestions);
    // The match starts at the second word of the name and ignores case.
    EXPECT_EQ(filterMentionSuggestions(people, s("петр")), QList<MentionCandidate>{people[8]});
    EXPECT_EQ(filterMentionSuggestions(people, s("antonov")), QList<MentionCandidate>{people[9]});
    EXPECT_EQ(filterMentionSuggestions(people, s("an")), (QList<MentionCandidate>{people[8], people[9]}));
}

TEST(MentionCandidateTest, LabelsAndDisambiguators)
{
    struct Case { MentionCandidate candidate; const char* label; const char* disambiguator; };
    // Names and e-mails are trimmed, and a blank name falls back to the e-mail part before the @,
    // even if that part is empty. The disambiguator is the e-mail, or else the id: eight
    // characters are shown whole, the long one is cut to an ellipsis and its last six.
    const Case cases[] = {
        {person("u1", " Анна ", "anna@x.ru"), "Анна", "anna@x.ru"},
        {person("u1", "  ", " ivan.petrov@x.ru "), "ivan.petrov", "ivan.petrov@x.ru"},
        {person("u1", std::nullopt, "@x.ru"), "", "@x.ru"},
        {person("12345678", std::nullopt), "12345678", "12345678"},
        {person("0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt), "0f8fad5b-d9cb-469f-a165-70867728950e",
         "…28950e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.candidate.insertLabel(), s(c.label));
        EXPECT_EQ(c.candidate.disambiguator(), s(c.disambiguator));
    }
}

TEST(MentionInsertTest, ReplacesTheQueryBeforeTheCursor)
{
    struct Case { const char* text; int cursor; MentionCandidate candidate; std::optional<const char*> result; int newCursor; };
    // First case: "@ан" starts at 7 and becomes "@Анна " with six characters, so the cursor moves
    // to 13. The space already in front of "мир" stays, which is why two spaces follow the name.
    // Where no result is expected, the new cursor value is not looked at.
    const Case cases[] = {
        {"Привет @ан мир", 10, person("a", "Анна"), "Привет @Анна  мир", 13},
        {"@iv", 3, person("i", std::nullopt, "ivan@x.ru"), "@ivan ", 6},
        {"@", 1, person("u-42", std::nullopt), "@u-42 ", 6},
        {"@ан", -1, person("a", "Анна"), std::nullopt, 0},
        {"@ан", 9, person("a", "Анна"), std::nullopt, 0},
        {"нет собаки", 3, person("a", "Анна"), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = insertMentionInto({s(c.text), c.cursor}, c.candidate);
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result)
            EXPECT_EQ(*result, (MentionEditValue{s(*c.result), c.newCursor}));
    }
}

TEST(MentionCandidateTest, DedupeDropsSelfBlankAndRepeatsFirstWins)
{
    const QList<MentionCandidate> people{person("a", "Анна"), person("", "Пусто"), person("me", "Я"),
                                         person("a", "Анна (владелец)"), person("b", "Борис")};
    // Entry 1 has a blank id, entry 2 is the signed-in user and entry 3 repeats id "a". Since the
    // first entry wins, a caller has to put the preferred one earlier.
    EXPECT_EQ(dedupeCandidates(people, s("me")), (QList<MentionCandidate>{people[0], people[4]}));
}

TEST(MentionCandidateTest, AmbiguityIgnoresCase)
{
    const QList<MentionCandidate> people{person("a", "Анна"), person("b", "анна"), person("c", "Борис")};
    EXPECT_TRUE(isAmbiguousLabel(people[0], people));
    EXPECT_FALSE(isAmbiguousLabel(people[2], people));
    // A candidate does not clash with its own entry in the list.
    EXPECT_FALSE(isAmbiguousLabel(people[0], {people[0]}));
}

class ResolveMentionsTest : public ::testing::Test
{
protected:
    // The labels are chosen to collide: "Анна" begins "Аннабель", "ivan" begins "ivan.petrov", and
    // two people are both called "Ольга".
    const QList<MentionCandidate> m_people{
        person("anna", "Анна"),
        person("annabel", "Аннабель"),
        person("ivan", std::nullopt, "ivan@x.ru"),
        person("ivanp", std::nullopt, "ivan.petrov@x.ru"),
        person("twin1", "Ольга"),
        person("twin2", "Ольга"),
        person("same", "petr", "petr@x.ru"),
        person("me", "Мария"),
    };
};

TEST_F(ResolveMentionsTest, TypedLabelsResolveAsWholeMentionsOnly)
{
    struct Case { const char* body; MentionMap expected; };
    // A label has to match up to a word end, so "@аннабель" never yields anna, and the map holds
    // the candidate's spelling, not the typed one. In "@ivan. Готово" the dot is punctuation,
    // while in "@ivan.petrov" it belongs to the label. Typed "@Ольга" and "@petr" mention nobody;
    // the next test resolves both through picks.
    const Case cases[] = {
        {"без упоминаний", {}},
        {"@аннабель, посмотри", {{s("annabel"), s("Аннабель")}}},
        {"@Анна, посмотри", {{s("anna"), s("Анна")}}},
        {"@анна и @Аннабель", {{s("anna"), s("Анна")}, {s("annabel"), s("Аннабель")}}},
        {"пишите на anna@анна.рф", {}},
        {"@ivan.petrov готово", {{s("ivanp"), s("ivan.petrov")}}},
        {"@ivan. Готово", {{s("ivan"), s("ivan")}}},
        {"@Ольга", {}},
        {"@petr", {}},
        {"@Мария", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(resolveMentions(s(c.body), m_people, {}, s("me")), c.expected);
    }
}

TEST_F(ResolveMentionsTest, PicksResolveSharedLabelsWhileStillInTheBody)
{
    // A pick carries its own id and label. That settles which Ольга is meant, and it lets "gone"
    // resolve although no such candidate is listed. The signed-in user is left out even when
    // picked.
    const QList<MentionSelection> picked{{s("twin2"), s("Ольга")}, {s("same"), s("petr")}, {s("me"), s("Мария")},
                                         {s("gone"), s("Старый")}};
    EXPECT_EQ(resolveMentions(s("@Ольга и @petr, @Мария @Старый"), m_people, picked, s("me")),
              (MentionMap{{s("twin2"), s("Ольга")}, {s("same"), s("petr")}, {s("gone"), s("Старый")}}));
    // A pick whose mention was deleted before sending mentions nobody.
    EXPECT_EQ(resolveMentions(s("@Оль"), m_people, picked, s("me")), MentionMap{});
}

// Names that start with another person's name: the longest name written at an "@"
// wins and is taken whole, typed or picked.
TEST(ResolveOverlappingNamesTest, TheLongestNameAtAnAtWins)
{
    // "Анна" is the beginning of both "Анна Петрова" and the e-mail label "анна.п", and the
    // signed-in "Мария" is the beginning of somebody else's name.
    const QList<MentionCandidate> people{person("anna", "Анна"), person("annap", "Анна Петрова"), person("me", "Мария"),
                                         person("mariap", "Мария Петрова"), person("petr", std::nullopt, "анна.п@x.ru")};
    const MentionSelection pickedPetrova{s("annap"), s("Анна Петрова")};
    const MentionSelection pickedAnna{s("anna"), s("Анна")};
    struct Case
    {
        const char* name;
        const char* body;
        QList<MentionSelection> picks;
        MentionMap expected;
    };
    // Each @ is decided separately. In "@Анна Петровавна" the longer label matches the letters but
    // does not end at a word end, so the shorter one is taken. "@Мария Петрова" goes to mariap and
    // is not swallowed by the signed-in user's shorter name. An old pick of "Анна" does not beat
    // the longer name now written there.
    const QList<Case> cases{
        {"typed longer name", "@Анна Петрова, привет", {}, {{s("annap"), s("Анна Петрова")}}},
        {"typed in other case", "@анна петрова!", {}, {{s("annap"), s("Анна Петрова")}}},
        {"picked longer name", "@Анна Петрова привет", {pickedPetrova}, {{s("annap"), s("Анна Петрова")}}},
        {"picked shorter name, then the longer typed", "@Анна и @Анна Петрова", {pickedAnna},
         {{s("anna"), s("Анна")}, {s("annap"), s("Анна Петрова")}}},
        {"shorter name alone", "@Анна, привет", {}, {{s("anna"), s("Анна")}}},
        {"shorter name before a different word", "@Анна Петровна", {}, {{s("anna"), s("Анна")}}},
        {"longer name inside a longer word", "@Анна Петровавна", {}, {{s("anna"), s("Анна")}}},
        {"the signed-in user's longer name", "@Мария Петрова", {}, {{s("mariap"), s("Мария Петрова")}}},
        {"e-mail name with a dot", "@анна.п готово", {}, {{s("petr"), s("анна.п")}}},
        {"stale pick of the shorter name", "@Анна Петрова", {pickedAnna}, {{s("annap"), s("Анна Петрова")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveMentions(s(c.body), people, c.picks, s("me")), c.expected);
    }
}

TEST(MentionSpansTest, HighlightsKnownLabelsAfterAWordStart)
{
    struct Case { const char* text; QStringList labels; QList<MentionSpan> spans; };
    // Padding, a blank entry and a duplicate are included on purpose: labels are trimmed, and
    // neither the blank nor the repeat may produce extra spans.
    const QStringList anna{s("Анна"), s(" Анна Петрова "), s(""), s("Анна")};
    // The spans joined together give back the original text, with the typed spelling kept, as
    // "@анна" shows. Text without a known label comes back as a single plain span.
    const Case cases[] = {
        {"Спасибо, @Анна Петрова!", anna,
         {{s("Спасибо, "), false}, {s("@Анна Петрова"), true}, {s("!"), false}}},
        {"a@Анна", anna, {{s("a@Анна"), false}}},
        {"@анна", anna, {{s("@анна"), true}}},
        {"@Анна", {}, {{s("@Анна"), false}}},
        {"нет собаки", anna, {{s("нет собаки"), false}}},
        {"@Ан", anna, {{s("@Ан"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitMentionSpans(s(c.text), c.labels), c.spans);
    }
}

} // namespace
} // namespace korvane
