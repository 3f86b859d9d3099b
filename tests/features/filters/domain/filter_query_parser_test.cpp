/*
 * Checks how FilterQueryParser turns filter text into conditions plus a remainder of words it did
 * not recognise. Most tests go through parseForSearch, which leaves the completion state unset
 * unless the text names it, while parse fills in open tasks and gives no remainder. The tables
 * pair a text with the expected fields, covering keywords in Russian and English, repeated words,
 * names of projects and labels, Unicode spaces and near misses of keywords.
 */
#include "features/filters/domain/filter_query_parser.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// The tests share this one const instance, so parsing must stay possible through const methods and
// must not carry anything over from one text to the next.
const FilterQueryParser parser;

FilterQueryParseResult parseForSearch(const QString& text)
{
    // With nullopt as the default, completed stays empty for a text such as "купить", so a caller
    // can tell "not mentioned" from an explicit "completed:false".
    return parser.parseWithRemainder(text, std::nullopt);
}

// Leaves out completed, because its value for a blank text depends on the default the caller
// passed. A condition added to FilterQuery has to be added here too, or the blank text test will
// not notice it being set.
bool hasNoCondition(const FilterQuery& query)
{
    return !query.today && !query.overdue && !query.noDate && !query.deadlineToday && !query.deadlineOverdue
        && !query.assignedToMe && !query.priority && !query.project && !query.label;
}

TEST(FilterQueryParserTest, BlankTextGivesNoConditionAndNoRemainder)
{
    // U+FEFF is a format character in Unicode, not a space, so QChar::isSpace alone would leave it
    // standing as a word. The parser has to count it as white space for the last text to be blank.
    for (const QString& blank : { QString(), QStringLiteral("   "), QStringLiteral("\t\n \r"),
                                  QStringLiteral("\u00A0\u2003\u3000\uFEFF") }) {
        SCOPED_TRACE(blank.toStdString());
        const FilterQueryParseResult forSearch = parseForSearch(blank);
        EXPECT_TRUE(hasNoCondition(forSearch.query));
        EXPECT_EQ(forSearch.query.completed, std::nullopt);
        EXPECT_EQ(forSearch.remainder, QString());

        const FilterQuery forFilter = parser.parse(blank);
        EXPECT_TRUE(hasNoCondition(forFilter));
        EXPECT_EQ(forFilter.completed, false);
    }
}

TEST(FilterQueryParserTest, RecognisesEveryKeywordInAnyCase)
{
    struct Case
    {
        const char* text;
        // A pointer to member lets one loop read and set whichever flag a row names.
        bool FilterQuery::*flag;
    };
    const std::vector<Case> cases {
        { "today", &FilterQuery::today },
        { "Сегодня", &FilterQuery::today },
        { "TODAY", &FilterQuery::today },
        { "overdue", &FilterQuery::overdue },
        { "ПРОСРОЧЕНО", &FilterQuery::overdue },
        { "no-date", &FilterQuery::noDate },
        { "Без-Даты", &FilterQuery::noDate },
        { "без_даты", &FilterQuery::noDate },
        { "Deadline:Today", &FilterQuery::deadlineToday },
        { "ДЕДЛАЙН:СЕГОДНЯ", &FilterQuery::deadlineToday },
        { "deadline:overdue", &FilterQuery::deadlineOverdue },
        { "дедлайн:Просрочено", &FilterQuery::deadlineOverdue },
        { "assignee:me", &FilterQuery::assignedToMe },
        { "Исполнитель:Я", &FilterQuery::assignedToMe },
        { "исполнитель:МНЕ", &FilterQuery::assignedToMe },
        { "+ME", &FilterQuery::assignedToMe },
        { "+Я", &FilterQuery::assignedToMe },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FilterQueryParseResult result = parseForSearch(QString::fromUtf8(c.text));
        EXPECT_TRUE(result.query.*c.flag);
        EXPECT_EQ(result.remainder, QString());
        // The expected query has just the one flag set, and all six are compared with it. This
        // catches a keyword that sets too much: "deadline:today" must turn on deadlineToday and
        // leave today off.
        FilterQuery onlyThatFlag;
        onlyThatFlag.*c.flag = true;
        EXPECT_EQ(result.query.today, onlyThatFlag.today);
        EXPECT_EQ(result.query.overdue, onlyThatFlag.overdue);
        EXPECT_EQ(result.query.noDate, onlyThatFlag.noDate);
        EXPECT_EQ(result.query.deadlineToday, onlyThatFlag.deadlineToday);
        EXPECT_EQ(result.query.deadlineOverdue, onlyThatFlag.deadlineOverdue);
        EXPECT_EQ(result.query.assignedToMe, onlyThatFlag.assignedToMe);
    }
}

TEST(FilterQueryParserTest, LastCompletionAndPriorityWordWins)
{
    struct Case
    {
        const char* text;
        // The first optional is the default handed to the parser, the second the result expected.
        // A completion word in the text beats the default, as in "выполнено:False" with true
        // giving false; without such a word the default comes back unchanged.
        std::optional<bool> defaultCompleted;
        std::optional<bool> completed;
        std::optional<TaskPriority> priority;
    };
    const std::vector<Case> cases {
        { "выполнено:да", std::nullopt, true, std::nullopt },
        { "COMPLETED:TRUE", false, true, std::nullopt },
        { "выполнено:true", std::nullopt, true, std::nullopt },
        { "completed:false", std::nullopt, false, std::nullopt },
        { "выполнено:False", true, false, std::nullopt },
        { "выполнено:да выполнено:нет", std::nullopt, false, std::nullopt },
        { "выполнено:нет выполнено:да", std::nullopt, true, std::nullopt },
        { "p1 п3", std::nullopt, std::nullopt, TaskPriority::P3 },
        { "П2", std::nullopt, std::nullopt, TaskPriority::P2 },
        { "P4", true, true, TaskPriority::P4 },
        { "п4 p1", false, false, TaskPriority::P1 },
        { "слово", true, true, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Latin and Cyrillic letters set the same field, so the last word wins across alphabets:
        // "p1 п3" gives P3 and "п4 p1" gives P1.
        const FilterQuery query = parser.parseWithRemainder(QString::fromUtf8(c.text), c.defaultCompleted).query;
        EXPECT_EQ(query.completed, c.completed);
        EXPECT_EQ(query.priority, c.priority);
    }
}

TEST(FilterQueryParserTest, ProjectAndLabelKeepTheirCaseAndTheLastWordWins)
{
    struct Case
    {
        const char* text;
        // An empty optional means no condition at all. A bare "project:" must give that and not an
        // empty name, which is why these are optionals and not plain strings.
        std::optional<QString> project;
        std::optional<QString> label;
        const char* remainder;
    };
    const std::vector<Case> cases {
        { "#Работа", QStringLiteral("Работа"), std::nullopt, "" },
        { "Проект:Дом", QStringLiteral("Дом"), std::nullopt, "" },
        { "PROJECT:Work", QStringLiteral("Work"), std::nullopt, "" },
        { "проект:Работа:Дом", QStringLiteral("Работа:Дом"), std::nullopt, "" },
        { "@Ёлка", std::nullopt, QStringLiteral("Ёлка"), "" },
        { "МЕТКА:Срочно", std::nullopt, QStringLiteral("Срочно"), "" },
        { "Label:urgent", std::nullopt, QStringLiteral("urgent"), "" },
        { "#дом @ёлка", QStringLiteral("дом"), QStringLiteral("ёлка"), "" },
        { "#дом #работа @a @b", QStringLiteral("работа"), QStringLiteral("b"), "" },
        // Exact keywords come first; a marker in front of one names a project or label.
        { "#p1 @сегодня", QStringLiteral("p1"), QStringLiteral("сегодня"), "" },
        { "#project:x", QStringLiteral("project:x"), std::nullopt, "" },
        { "@label:x", std::nullopt, QStringLiteral("label:x"), "" },
        // A value ends at white space: the rest of the name goes to the remainder.
        { "#Личные дела", QStringLiteral("Личные"), std::nullopt, "дела" },
        // A bare prefix is consumed and clears the condition, also one set earlier.
        { "#дом project:", std::nullopt, std::nullopt, "" },
        { "@ёлка метка:", std::nullopt, std::nullopt, "" },
        { "project: #дом", QStringLiteral("дом"), std::nullopt, "" },
        // A lone marker is no condition.
        { "# @", std::nullopt, std::nullopt, "# @" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FilterQueryParseResult result = parseForSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(result.query.project, c.project);
        EXPECT_EQ(result.query.label, c.label);
        // The remainder tells a consumed word from an ignored one: "project:" sets nothing and
        // leaves nothing, whereas "# @" sets nothing but comes back whole.
        EXPECT_EQ(result.remainder, QString::fromUtf8(c.remainder));
    }
}

TEST(FilterQueryParserTest, KeepsUnrecognisedWordsAsTypedInTheirOrder)
{
    struct Case
    {
        QString text;
        const char* remainder;
        std::optional<TaskPriority> priority;
    };
    // Recognised words are taken out and the rest is joined by single spaces, whatever stood
    // between them. In "  Купить \t\tмолоко\n\r\nп1  " the last word becomes the priority, and
    // "Купить молоко" is left.
    const std::vector<Case> cases {
        { QStringLiteral("купить молоко п1"), "купить молоко", TaskPriority::P1 },
        { QStringLiteral("  Купить \t\tмолоко\n\r\nп1  "), "Купить молоко", TaskPriority::P1 },
        // No-break, em, ideographic and other Unicode spaces split like a plain space.
        { QStringLiteral("Купить\u00A0молоко\u2003p2\u3000хлеб\u202Fсыр\u2028чай\uFEFFкофе"),
          "Купить молоко хлеб сыр чай кофе", TaskPriority::P2 },
        // No date literals, operators or grouping: such words are ordinary words.
        { QStringLiteral("2024-03-31 (сегодня OR завтра) AND NOT p1"), "2024-03-31 (сегодня OR завтра) AND NOT",
          TaskPriority::P1 },
        { QStringLiteral("( p3 )"), "( )", TaskPriority::P3 },
        { QStringLiteral("due:2024-03-31 2024-03-31T10:00"), "due:2024-03-31 2024-03-31T10:00", std::nullopt },
        // Near misses of keywords, and numbers of any size, are words too.
        { QStringLiteral("p5 п0 p01 p99999999999999999999999 без даты today! +мне"),
          "p5 п0 p01 p99999999999999999999999 без даты today! +мне", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FilterQueryParseResult result = parseForSearch(c.text);
        EXPECT_EQ(result.remainder, QString::fromUtf8(c.remainder));
        EXPECT_EQ(result.query.priority, c.priority);
        // Some texts contain words close to these keywords: "(сегодня" has a bracket stuck to it,
        // "today!" a mark, and "без даты" is two words where the keyword has a hyphen or an
        // underscore. None of them may set a flag.
        EXPECT_FALSE(result.query.today);
        EXPECT_FALSE(result.query.noDate);
    }
}

TEST(FilterQueryParserTest, ParseDefaultsToOpenTasksAndDropsTheRemainder)
{
    const FilterQuery open = parser.parse(QStringLiteral("купить сегодня"));
    EXPECT_EQ(open.completed, false);
    EXPECT_TRUE(open.today);

    EXPECT_EQ(parser.parse(QStringLiteral("выполнено:да")).completed, true);
    // The second argument is left out here, so this pins its default to false, the same open tasks
    // that parse assumes.
    EXPECT_EQ(parser.parseWithRemainder(QStringLiteral("купить")).query.completed, false);
}

} // namespace
} // namespace korvane
