/*
 * Checks which tasks a filter query selects, from query text through the parser to the evaluator,
 * and also with queries filled in by hand. The text tests run each line over one fixed set of
 * tasks and compare the ids that match as a short word. Labels, project name, user id and the
 * current day are passed to the evaluator beside the task, so results do not depend on a database
 * or on the day of the run. The remaining tests take single conditions to their edges: midnight,
 * time zones, exact user ids and letter case.
 */
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"

#include "support/qt_printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Daylight-saving time starts in Berlin on this day.
const QDate kFilterToday(2024, 3, 31);
const QString kMe = QStringLiteral("me");

// The offset is applied to the calendar date and not as 24-hour steps, so local(1, 0) is midnight
// of 1 April although 31 March has only 23 hours where the clocks change.
QDateTime local(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(kFilterToday.addDays(dayOffset), QTime(hour, minute));
}

// Labels and project name stand outside the task because the evaluator takes them as separate
// arguments. No value for the project name means a task without a project.
struct FixtureTask
{
    TaskEntry task;
    QStringList labels;
    std::optional<QString> projectName;
};

FixtureTask makeTask(const char* id, qint64 priority, bool completed, std::optional<QDateTime> due)
{
    FixtureTask fixture;
    fixture.task.id = QString::fromUtf8(id);
    fixture.task.title = fixture.task.id;
    fixture.task.priority = priority;
    fixture.task.isCompleted = completed;
    fixture.task.dueDate = due;
    return fixture;
}

// Ids are single letters so that an expected set reads as a short word.
std::vector<FixtureTask> fixtureTasks()
{
    std::vector<FixtureTask> tasks;

    FixtureTask a = makeTask("a", 1, false, local(0, 8));
    a.projectName = QStringLiteral("Работа");
    a.labels = { QStringLiteral("Срочно") };
    a.task.assigneeUserId = kMe;
    tasks.push_back(a);

    // Due yesterday and still open, so overdue; its assignee is someone else, which keeps it out
    // of "+я".
    FixtureTask b = makeTask("b", 3, false, local(-1, 23));
    b.task.assigneeUserId = QStringLiteral("other");
    tasks.push_back(b);

    // Stored in UTC: yesterday there, but 00:30 today on the local clock.
    FixtureTask c = makeTask("c", 4, false, QDateTime(kFilterToday.addDays(-1), QTime(23, 30), QTimeZone::utc()));
    // This task tells local days from UTC days: it counts as due today only if the stored moment
    // is converted to local time before its date is taken.
    c.projectName = QStringLiteral("Дом");
    c.labels = { QStringLiteral("Ёлка") };
    tasks.push_back(c);

    // Completed and undated, so it appears only where completed tasks are let in. Its label "Ёлка"
    // and the "елка" of the next task must never match the same query.
    FixtureTask d = makeTask("d", 2, true, std::nullopt);
    d.projectName = QStringLiteral("Дом");
    d.labels = { QStringLiteral("Ёлка"), QStringLiteral("Покупки") };
    d.task.assigneeUserId = kMe;
    tasks.push_back(d);

    // No due date but a deadline today, so a deadline condition that looked at the due date, or
    // the reverse, would give a wrong set.
    FixtureTask e = makeTask("e", 4, false, std::nullopt);
    e.projectName = QStringLiteral("Личные дела");
    e.labels = { QStringLiteral("елка") };
    e.task.deadline = local(0, 20);
    tasks.push_back(e);

    // Due tomorrow with a deadline yesterday: a search finds it by overdue deadline but not by
    // overdue date.
    FixtureTask f = makeTask("f", 1, true, local(1, 9));
    f.projectName = QStringLiteral("Работа");
    f.labels = { QStringLiteral("срочно"), QStringLiteral("Дом") };
    f.task.deadline = local(-1, 10);
    tasks.push_back(f);

    // A stray stored priority reads back as P4.
    FixtureTask g = makeTask("g", 0, false, local(-2, 12));
    g.task.deadline = local(-2, 0);
    g.task.assigneeUserId = kMe;
    tasks.push_back(g);

    // The project name differs only in case from that of a and f, so "#работа" has to find all
    // three once completion allows it.
    FixtureTask h = makeTask("h", 2, true, local(0, 18));
    h.projectName = QStringLiteral("работа");
    h.labels = { QStringLiteral("Дом") };
    tasks.push_back(h);

    return tasks;
}

// The same text can select different tasks for the two callers: an empty line gives the open tasks
// "abceg" as a saved filter and all eight in a search.
enum class Caller
{
    SavedFilter, // parse: open tasks unless the line says otherwise
    Search,      // parseWithRemainder without a completion default
};

// Ids are appended in the order of the fixture, which is alphabetical, so expected words must be
// written in that order too.
QString matchingIds(const QString& text, Caller caller, const std::optional<QString>& userId)
{
    const FilterQueryParser parser;
    // A search also gets back the words that were not understood as conditions. They are left
    // aside here, since only the query decides what the evaluator matches.
    const FilterQuery query =
        caller == Caller::SavedFilter ? parser.parse(text) : parser.parseWithRemainder(text, std::nullopt).query;
    const FilterEvaluator evaluator;
    QString ids;
    for (const FixtureTask& fixture : fixtureTasks()) {
        if (evaluator.matches(query, fixture.task, userId, fixture.labels, fixture.projectName, kFilterToday))
            ids += fixture.task.id;
    }
    return ids;
}

TEST(FilterLanguageTest, SelectsTheTasksThatMeetEveryCondition)
{
    // Most rows are saved filters of a signed-in user, so these are the defaults; a row without a
    // user id stands for being signed out.
    struct Case
    {
        const char* text;
        const char* expected;
        Caller caller = Caller::SavedFilter;
        std::optional<QString> userId = kMe;
    };
    // Different conditions must all hold: "просрочено +я p4" narrows the overdue b and g to g. A
    // repeated condition takes its last value, so "p1 п3" selects b, and an empty last value
    // removes it, so "#работа project:" selects the same as an empty line. A value ends at a
    // space, which is why "#Личные дела" finds nothing although a project has that full name.
    const std::vector<Case> cases {
        { "", "abceg" },
        { "", "abcdefgh", Caller::Search },
        { "купить молоко", "abceg" },
        { "2024-03-31", "abceg" },

        // Due date by local calendar day: c is due at 00:30 local time, yesterday in UTC.
        { "сегодня", "ac" },
        { "TODAY", "ac" },
        { "Сегодня", "ach", Caller::Search },
        { "today выполнено:да", "h" },
        { "просрочено", "bg" },
        { "overdue", "bg", Caller::Search }, // f, completed, is due tomorrow
        { "сегодня просрочено", "" },
        { "сегодня без-даты", "" },
        { "без-даты", "e" },
        { "NO-DATE", "de", Caller::Search },
        { "дедлайн:сегодня", "e" },
        { "deadline:overdue", "fg", Caller::Search },
        { "дедлайн:просрочено", "g" },

        // Completion.
        { "выполнено:да", "dfh" },
        { "completed:TRUE", "dfh" },
        { "выполнено:да выполнено:нет", "abceg" },
        { "completed:false", "abceg", Caller::Search },

        // Priority compares the stored value, read back as every stored priority is.
        { "p1", "a" },
        { "п1 выполнено:true", "f" },
        { "p1 п3", "b" },
        { "p4", "ceg" },
        { "П2", "dh", Caller::Search },

        // Assignee.
        { "+я", "ag" },
        { "исполнитель:Я", "adg", Caller::Search },
        { "ASSIGNEE:ME", "ag" },
        { "+я", "", Caller::SavedFilter, std::nullopt },
        { "+me", "", Caller::Search, std::nullopt },

        // Labels: whole names, any case, "ё" is not "е".
        { "@срочно", "a" },
        { "метка:СРОЧНО", "af", Caller::Search },
        { "@ёлка", "cd", Caller::Search },
        { "@ЁЛКА", "cd", Caller::Search },
        { "@Елка", "e", Caller::Search },
        { "@дом", "fh", Caller::Search },
        { "@сроч", "", Caller::Search },

        // Projects: whole names, any case; a task without a project never matches.
        { "#дом", "c" },
        { "проект:ДОМ", "cd", Caller::Search },
        { "project:Работа", "a" },
        { "#работа выполнено:да", "fh" },
        { "#Личные дела", "", Caller::Search },
        { "#раб", "", Caller::Search },
        { "#работа project:", "abceg" },

        // Conditions together.
        { "#дом @ёлка", "cd", Caller::Search },
        { "#дом @покупки", "d", Caller::Search },
        { "#работа @дом p2", "h", Caller::Search },
        { "просрочено +я p4", "g" },
    };
    for (const Case& c : cases) {
        // Many rows share their text and differ in caller or user, so a failure message has to
        // name all three.
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" " << (c.caller == Caller::Search ? "search" : "filter")
                                          << (c.userId ? "" : " signed out"));
        EXPECT_EQ(matchingIds(QString::fromUtf8(c.text), c.caller, c.userId), QString::fromUtf8(c.expected));
    }
}

// One moment serves as both due date and deadline, so the four conditions are held to the same
// rule: equal to the given day is today, before it is overdue.
TEST(FilterEvaluatorTest, TodayAndOverdueFollowTheCalendarDateNotTheTime)
{
    const FilterEvaluator evaluator;
    FilterQuery today;
    today.today = true;
    FilterQuery overdue;
    overdue.overdue = true;

    struct Case
    {
        QDateTime due;
        bool isToday;
        bool isOverdue;
    };
    // The UTC rows need the offset valid at each moment. At 23:30 UTC on 30 March the clock is one
    // hour ahead, giving 00:30 on the 31st; at 22:30 UTC on the 31st it is two hours ahead, giving
    // 00:30 on 1 April. The last row is a date that is present but invalid, and it is neither
    // today nor overdue.
    const std::vector<Case> cases {
        { local(-1, 23), false, true },
        { local(-1, 23, 59), false, true },
        { local(0, 0), true, false },
        { local(0, 8), true, false }, // earlier today, at a time long past: still not overdue
        { local(0, 23, 59), true, false },
        { local(1, 0), false, false },
        { QDateTime(kFilterToday, QTime(0, 30)).toUTC(), true, false },
        { QDateTime(kFilterToday.addDays(-1), QTime(23, 30), QTimeZone::utc()), true, false },
        { QDateTime(kFilterToday, QTime(22, 30), QTimeZone::utc()), false, false }, // 00:30 tomorrow locally
        { QDateTime(), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due.toString(Qt::ISODate).toStdString());
        TaskEntry task;
        task.dueDate = c.due;
        task.deadline = c.due;
        EXPECT_EQ(evaluator.matches(today, task, kMe, {}, std::nullopt, kFilterToday), c.isToday);
        EXPECT_EQ(evaluator.matches(overdue, task, kMe, {}, std::nullopt, kFilterToday), c.isOverdue);

        FilterQuery deadlineToday;
        deadlineToday.deadlineToday = true;
        FilterQuery deadlineOverdue;
        deadlineOverdue.deadlineOverdue = true;
        EXPECT_EQ(evaluator.matches(deadlineToday, task, kMe, {}, std::nullopt, kFilterToday), c.isToday);
        EXPECT_EQ(evaluator.matches(deadlineOverdue, task, kMe, {}, std::nullopt, kFilterToday), c.isOverdue);
    }
}

// Upper and lower case are equal, but a space at either end of a stored name makes it a different
// name.
TEST(FilterEvaluatorTest, ComparesNamesWholeWithoutTrimmingThem)
{
    const FilterEvaluator evaluator;
    FilterQuery byProject;
    byProject.project = QStringLiteral("дом");
    FilterQuery byLabel;
    byLabel.label = QStringLiteral("дом");
    const TaskEntry task;

    EXPECT_TRUE(evaluator.matches(byProject, task, std::nullopt, {}, QStringLiteral("ДОМ"), kFilterToday));
    EXPECT_FALSE(evaluator.matches(byProject, task, std::nullopt, {}, QStringLiteral(" Дом"), kFilterToday));
    // An empty project name and an absent one are separate inputs, and neither may match a wanted
    // name.
    EXPECT_FALSE(evaluator.matches(byProject, task, std::nullopt, {}, QString(), kFilterToday));
    EXPECT_FALSE(evaluator.matches(byProject, task, std::nullopt, {}, std::nullopt, kFilterToday));

    // One matching label is enough, wherever it stands in the list.
    EXPECT_TRUE(evaluator.matches(byLabel, task, std::nullopt, { QStringLiteral("x"), QStringLiteral("Дом") },
                                  std::nullopt, kFilterToday));
    EXPECT_FALSE(evaluator.matches(byLabel, task, std::nullopt, { QStringLiteral("Дом ") }, std::nullopt, kFilterToday));
    // The wanted name is given as the project here: a label condition must look at labels alone.
    EXPECT_FALSE(evaluator.matches(byLabel, task, std::nullopt, {}, QStringLiteral("дом"), kFilterToday));
}

// User ids are compared with case, unlike label and project names. A missing id on either side
// gives no match, and two missing ones are not equal either: signed out, "+me" in the table above
// selects none of the unassigned tasks.
TEST(FilterEvaluatorTest, AssigneeMustEqualTheSignedInUserExactly)
{
    const FilterEvaluator evaluator;
    FilterQuery mine;
    mine.assignedToMe = true;
    TaskEntry task;

    task.assigneeUserId = kMe;
    EXPECT_TRUE(evaluator.matches(mine, task, kMe, {}, std::nullopt, kFilterToday));
    EXPECT_FALSE(evaluator.matches(mine, task, QStringLiteral("ME"), {}, std::nullopt, kFilterToday));
    EXPECT_FALSE(evaluator.matches(mine, task, std::nullopt, {}, std::nullopt, kFilterToday));

    task.assigneeUserId = std::nullopt;
    EXPECT_FALSE(evaluator.matches(mine, task, kMe, {}, std::nullopt, kFilterToday));
}


// Name comparison follows the full lower-case mapping exactly, also where a code
// point lower-cases to two (U+0130) or lies outside the basic plane.
TEST(FilterEvaluatorNames, CaseIsIgnoredByTheFullLowerCaseMapping)
{
    struct Case
    {
        const char* name;
        QString wanted;
        QString stored;
        bool matches;
    };
    // "İ" lower-cases to "i" followed by a combining dot, so one stored unit has to match two
    // wanted ones, and comparing lengths before the mapping would reject the pair. The Deseret
    // letters take two units each and change case only when the pair is read as one code point. A
    // lone surrogate has no lower case and stays equal to itself.
    const QList<Case> cases{
        {"Cyrillic capitals", QStringLiteral("ёлка"), QStringLiteral("ЁЛКА"), true},
        {"ё is not е", QStringLiteral("елка"), QStringLiteral("Ёлка"), false},
        {"a prefix", QStringLiteral("дом"), QStringLiteral("домик"), false},
        {"longer wanted", QStringLiteral("домик"), QStringLiteral("дом"), false},
        {"dotted capital I", QStringLiteral("i̇stanbul"), QStringLiteral("İstanbul"), true},
        {"dotted capital I against plain i", QStringLiteral("istanbul"), QStringLiteral("İstanbul"), false},
        {"Deseret capitals", QString::fromUtf8("\xF0\x90\x90\xA8\xF0\x90\x90\xA9"), QString::fromUtf8("\xF0\x90\x90\x80\xF0\x90\x90\x81"), true},
        {"a lone surrogate", QString(QChar(0xD801)), QString(QChar(0xD801)), true},
    };
    const FilterEvaluator evaluator;
    const TaskEntry task;
    for (const Case& c : cases) {
        FilterQuery byProject;
        byProject.project = c.wanted;
        FilterQuery byLabel;
        byLabel.label = c.wanted;
        EXPECT_EQ(evaluator.matches(byProject, task, std::nullopt, {}, c.stored, kFilterToday), c.matches) << c.name;
        // The "x" in front makes the evaluator go past a label that does not match before it
        // reaches the one under test.
        EXPECT_EQ(evaluator.matches(byLabel, task, std::nullopt, {QStringLiteral("x"), c.stored}, std::nullopt, kFilterToday), c.matches)
            << c.name;
        // Holds the table itself to QString::toLower, so a wrong expectation in a row can be told
        // from a wrong answer of the evaluator.
        EXPECT_EQ(c.wanted.toLower() == c.stored.toLower(), c.matches) << c.name << " (the mapping itself)";
    }
}

} // namespace
} // namespace korvane
