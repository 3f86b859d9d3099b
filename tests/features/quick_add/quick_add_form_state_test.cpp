/*
 * Checks how the form state merges three sources for a value: what the opener supplied, what the
 * parser read from the typed line, and what was chosen by hand. The usual path is to parse a line
 * against a fixed moment, hand the result to takeParse, then compare the effective value with the
 * draft. The draft receives the parse as an argument too, so both calls need the parse of the same
 * line. The tests further down cover the preset days of the due menu, the recurrence wording, and
 * a day that has no midnight.
 */
#include "features/quick_add/domain/quick_add_form_state.h"
#include "features/quick_add/domain/quick_add_parser.h"
#include "support/scoped_local_time_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {

namespace {

// Thursday noon.
const QDateTime kNow(QDate(2026, 3, 12), QTime(12, 0));
// Must stay below kNow: both are built at run time in declaration order, so reading kNow any
// earlier would give an unset date.
const QDate kToday = kNow.date();

// Turns a refusal by the parser into an empty optional, which is how takeParse is told that there
// is no parse. Many callers dereference the result at once, so their line must hold a title:
// "Отчёт p3" does, while "p1" alone comes back empty.
std::optional<ParseResult> parseOrNothing(const QString& line)
{
    try {
        return QuickAddParser().parse(line, kNow);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Gives "-" for an empty value, so one string comparison checks both presence and value. Seconds
// and the time zone are not part of the text.
QString shown(const std::optional<QDateTime>& value)
{
    return value ? value->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("-");
}

} // namespace

// A hand choice comes first, then the typed date, then the opener's date. A time typed alone names
// no day, so it fills in the day already known: the opener's 12 March with "15:00" gives 12 March
// 15:00, and the hand-picked 13 March gives 13 March 15:00.
TEST(QuickAddFormStateTest, EffectiveDueDateTypedAgainstOpenerAgainstHandChoice)
{
    struct Case
    {
        const char* name;
        std::optional<QDateTime> openerDate;
        // Left empty when nothing is chosen by hand; the loop tests it first because calling an
        // empty std::function throws.
        std::function<void(QuickAddFormState&)> hand;
        const char* line;
        // Written in the format of shown(), with "-" for no due date.
        const char* due;
    };
    // Midnight is how these cases write a day without a time.
    const QDateTime today(kToday, QTime(0, 0));
    const QList<Case> cases = {
        {"opener's date, time typed alone", today, {}, "Созвон 15:00", "2026-03-12 15:00"},
        {"opener's date is no hand choice: a typed date wins", today, {}, "Созвон завтра", "2026-03-13 00:00"},
        {"menu 'Завтра' then a time alone", std::nullopt,
         [](QuickAddFormState& s) { s.chooseDueDate(QDateTime(kToday.addDays(1), QTime(0, 0))); }, "Созвон 15:00",
         "2026-03-13 15:00"},
        {"menu 'Завтра' beats a typed weekday", std::nullopt,
         [](QuickAddFormState& s) { s.chooseDueDate(QDateTime(kToday.addDays(1), QTime(0, 0))); }, "Созвон пятница",
         "2026-03-13 00:00"},
        {"'Без срока' by hand beats a typed date", today, [](QuickAddFormState& s) { s.chooseDueDate(std::nullopt); },
         "Созвон завтра", "-"},
        {"nothing anywhere", std::nullopt, {}, "Созвон", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each row, so a choice made by hand in one row cannot reach the next.
        QuickAddFormState state({c.openerDate});
        if (c.hand)
            c.hand(state);
        // The parse arrives after the hand choice, as it does when typing goes on after using the
        // menu, so it must not overwrite that choice.
        state.takeParse(parseOrNothing(QString::fromUtf8(c.line)));
        EXPECT_EQ(shown(state.effectiveDueDate()), QLatin1String(c.due));
        // The line is parsed again for the draft; with kNow fixed, both parses see the same "now".
        // The draft has to agree with the effective date checked above.
        EXPECT_EQ(shown(state.draft(*parseOrNothing(QString::fromUtf8(c.line)), {}).dueDate), QLatin1String(c.due));
    }
}

// Clearing works differently for the two values. Choosing P4, the default in this state, drops the
// hand choice and lets the typed p3 return, while choosing an empty deadline is a hand choice in
// itself and keeps the typed deadline out of the draft.
TEST(QuickAddFormStateTest, DeadlineAndPriorityFollowTheHandChoiceFirst)
{
    QuickAddFormState state;
    const ParseResult typed = *parseOrNothing(QStringLiteral("Отчёт p3"));
    state.takeParse(typed);
    EXPECT_EQ(state.effectivePriority(), TaskPriority::P3);
    state.choosePriority(TaskPriority::P1);
    EXPECT_EQ(state.draft(typed, {}).priority, TaskPriority::P1);
    state.choosePriority(TaskPriority::P4); // back to no hand choice
    EXPECT_EQ(state.draft(typed, {}).priority, TaskPriority::P3);

    // Copies the earlier parse and sets the deadline directly, so the two parses differ in that
    // field alone.
    ParseResult withDeadline = typed;
    withDeadline.deadline = QDateTime(kToday.addDays(3), QTime(0, 0));
    state.takeParse(withDeadline);
    EXPECT_EQ(state.effectiveDeadline(), withDeadline.deadline);
    state.chooseDeadline(std::nullopt); // the chip's clear button
    EXPECT_EQ(state.draft(withDeadline, {}).deadline, std::nullopt);
}

// takeParse returns whether the chips must be redrawn, judged against the parse it took before.
// The steps form one typing session, so their order matters: "p1" gives true because a parse
// disappears, and the empty line after it gives false because there was already none.
TEST(QuickAddFormStateTest, ChipsRebuildOnlyWhenOneOfFiveValuesChanges)
{
    struct Step
    {
        const char* line;
        // The expected return value of takeParse, given the state left by the row before.
        bool rebuild;
    };
    const QList<Step> steps = {
        {"", false},           // no parse, as at the start
        {"К", true},           // a parse appears
        {"Ку", false},         // only the title grew
        {"Купить", false},
        {"Купить завтра", true},   // due date
        {"Купить завтра p2", true}, // priority
        {"Купить завтра p2 #Дом", true}, // project
        {"Купить завтра p2 #Дом каждый день", true}, // recurrence
        {"Купить хлеб завтра p2 #Дом каждый день", false},
        {"p1", true},          // refused by the parser: no parse
        {"", false},
    };
    // Declared outside the loop on purpose: a state made anew for each row would have no earlier
    // parse to compare with.
    QuickAddFormState state;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        // An empty line skips the parser and goes in as no parse, the same value a refused line
        // produces.
        const QString line = QString::fromUtf8(step.line).trimmed();
        EXPECT_EQ(state.takeParse(line.isEmpty() ? std::nullopt : parseOrNothing(line)), step.rebuild);
    }
}

// The section belongs to the opener's project. Choosing p-home leaves it out of the draft, and
// choosing p-work again brings s-1 back, so the state has to remember the section rather than
// erase it when the project changes.
TEST(QuickAddFormStateTest, ProjectTravelsByIdAndTheSectionStaysWithItsProject)
{
    QuickAddFormState fromProject({std::nullopt, QStringLiteral("p-work"), QStringLiteral("Работа"), QStringLiteral("s-1")});
    const ParseResult otherProject = *parseOrNothing(QStringLiteral("Отчёт #Дом"));
    TaskDraft draft = fromProject.draft(otherProject, {});
    EXPECT_EQ(draft.projectId, QStringLiteral("p-work")); // the opener's project wins over "#Дом"
    // Once the id is known the name stays empty, so the draft never carries the opener's id beside
    // the typed "Дом".
    EXPECT_EQ(draft.projectName, std::nullopt);
    EXPECT_EQ(draft.sectionId, QStringLiteral("s-1"));

    fromProject.chooseProject(QStringLiteral("p-home"), QStringLiteral("Дом"));
    EXPECT_EQ(fromProject.draft(otherProject, {}).sectionId, std::nullopt);
    fromProject.chooseProject(QStringLiteral("p-work"), QStringLiteral("Работа"));
    EXPECT_EQ(fromProject.draft(otherProject, {}).sectionId, QStringLiteral("s-1"));
    // An empty choice also removes the opener's project: the draft does not fall back to p-work
    // but to the name typed in the line.
    fromProject.chooseProject(std::nullopt, std::nullopt);
    draft = fromProject.draft(otherProject, {});
    EXPECT_EQ(draft.projectId, std::nullopt);
    EXPECT_EQ(draft.projectName, QStringLiteral("Дом")); // nothing chosen: the typed name
    EXPECT_EQ(draft.sectionId, std::nullopt);

    QuickAddFormState inbox;
    // A note made of blanks alone counts as no note.
    EXPECT_EQ(inbox.draft(*parseOrNothing(QStringLiteral("Отчёт")), QStringLiteral("  ")).note, std::nullopt);
}

// The weekend means the nearest Saturday, counting today, and next week means seven days on rather
// than the coming Monday. For Thursday 12 March that gives 14 March and 19 March.
TEST(QuickAddFormStateTest, DueMenuDaysAndRecurrenceChipWording)
{
    struct DayCase
    {
        QDate today;
        QDate weekend;
    };
    for (const DayCase& c : {DayCase{QDate(2026, 3, 15), QDate(2026, 3, 21)}, // Sunday: six days ahead
                             DayCase{QDate(2026, 3, 14), QDate(2026, 3, 14)}, // Saturday: today
                             DayCase{QDate(2026, 3, 12), QDate(2026, 3, 14)}}) {
        SCOPED_TRACE(c.today.toString().toStdString());
        const QuickAddDueMenuDays days = quickAddDueMenuDays(c.today);
        EXPECT_EQ(days.weekend, c.weekend);
        EXPECT_EQ(days.nextWeek, c.today.addDays(7));
        EXPECT_EQ(days.tomorrow, c.today.addDays(1));
    }
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("daily")), QStringLiteral("Каждый день"));
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("daily:3")), QStringLiteral("Каждые 3 дн."));
    // A count that is not a number reads as one, hence the wording without a number.
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("monthly:x")), QStringLiteral("Каждый месяц"));
    // The weekday rule has no step, so the count after the colon does not show in the label.
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("weekdays:2")), QStringLiteral("По будням"));
    // Read as the schedule reads it: blanks around a part do not count, an unknown unit steps daily.
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("weekly : 2")), QStringLiteral("Каждые 2 нед."));
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("hourly")), QStringLiteral("Каждый день"));
    // A blank rule has no unit to name and gets the general word instead of the daily wording used
    // for an unknown unit.
    EXPECT_EQ(quickAddRecurrenceLabel(QStringLiteral("  ")), QStringLiteral("Повтор"));
}

TEST(QuickAddFormStateTest, APresetDayStartsWhereTheClockDoesWhenItsMidnightIsSkipped)
{
    // Santiago moves its clocks from 00:00 straight to 01:00 on 6 September 2026.
    const QDate skipped(2026, 9, 6);
    const QTimeZone santiago("America/Santiago");
    ASSERT_TRUE(santiago.isValid());
    // Compares the offsets at noon UTC on the days either side; one hour forward is 3600 seconds.
    // If the machine's zone data lacks this change, the test stops here instead of failing later
    // for a less clear reason.
    ASSERT_EQ(santiago.offsetFromUtc(QDateTime(skipped.addDays(1), QTime(12, 0), Qt::UTC))
                  - santiago.offsetFromUtc(QDateTime(skipped.addDays(-1), QTime(12, 0), Qt::UTC)),
              3600);
    // A QDateTime built from a date and a time alone uses local time, so the zone has to be
    // switched before the lines below build any.
    test::ScopedLocalTimeZone zone("America/Santiago");
    // Confirms that this midnight cannot be used as it is, which is the case quickAddDayStart has
    // to handle.
    ASSERT_FALSE(QDateTime(skipped, QTime(0, 0)).isValid());

    // The days before and after show that ordinary days still start at 00:00.
    for (const QDate& day : {skipped, skipped.addDays(-1), skipped.addDays(1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QDateTime start = quickAddDayStart(day);
        ASSERT_TRUE(start.isValid());
        EXPECT_EQ(start.date(), day);
        EXPECT_EQ(start.time(), day == skipped ? QTime(1, 0) : QTime(0, 0));
        // The form keeps it as the day the opener asked for.
        const QuickAddFormState state(QuickAddInitialValues{start});
        ASSERT_TRUE(state.effectiveDueDate().has_value());
        EXPECT_EQ(state.effectiveDueDate()->toLocalTime().date(), day);
    }
}

// The user's default priority for new tasks: a priority typed in the line or chosen
// by hand wins over it, and choosing the default itself is no hand choice.
TEST(QuickAddFormStateTest, TheDefaultPriorityAppliesWhenNothingNamesOne)
{
    struct Case
    {
        const char* name;
        TaskPriority defaultPriority;
        std::function<void(QuickAddFormState&)> hand;
        const char* line;
        TaskPriority given;
    };
    // Whether a choice counts is judged against the default in force, not against P4. With a
    // default of P2, choosing P4 is a real choice and holds, while choosing P2 withdraws the
    // choice, so "Созвон p1" gives P1.
    const QList<Case> cases = {
        {"nothing named: the default", TaskPriority::P2, {}, "Созвон", TaskPriority::P2},
        {"no default set: p4", TaskPriority::P4, {}, "Созвон", TaskPriority::P4},
        {"typed p1 wins", TaskPriority::P2, {}, "Созвон p1", TaskPriority::P1},
        {"chosen by hand wins over the line", TaskPriority::P2,
         [](QuickAddFormState& s) { s.choosePriority(TaskPriority::P3); }, "Созвон p1", TaskPriority::P3},
        {"p4 chosen by hand over a default", TaskPriority::P2,
         [](QuickAddFormState& s) { s.choosePriority(TaskPriority::P4); }, "Созвон", TaskPriority::P4},
        {"the default chosen by hand lets a typed one apply", TaskPriority::P2,
         [](QuickAddFormState& s) { s.choosePriority(TaskPriority::P2); }, "Созвон p1", TaskPriority::P1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickAddInitialValues initial;
        initial.defaultPriority = c.defaultPriority;
        QuickAddFormState state(initial);
        if (c.hand)
            c.hand(state);
        const std::optional<ParseResult> parse = parseOrNothing(QString::fromUtf8(c.line));
        // Has to stop the test here, because the parse is dereferenced for the draft below.
        ASSERT_TRUE(parse.has_value());
        state.takeParse(parse);
        EXPECT_EQ(state.effectivePriority(), c.given);
        EXPECT_EQ(state.draft(*parse, QString()).priority, c.given);
    }
}

} // namespace korvane

namespace korvane {

namespace {

// 9 March 2026 is a Monday; `weekday` 1 … 7 picks the day of that week, at noon.
QDateTime noonOfWeekday(int weekday)
{
    // Weekday 1 adds no days and stays on 9 March; weekday 4 gives Thursday 12 March.
    return QDateTime(QDate(2026, 3, 9).addDays(weekday - 1), QTime(12, 0));
}

} // namespace

// What a typed line gives the new task when the user's default priority is P2: the
// first occurrence of a repeating task at the typed time, a typed reminder, and a
// priority the line names (p4 too) over the default.
TEST(QuickAddFormStateTest, TypedPhrasesGiveTheDueDateRuleReminderAndPriorityTheySay)
{
    struct Case
    {
        const char* line;
        int weekday; // of "today", 1 = Monday
        const char* due;
        const char* rule;
        const char* reminder;
        TaskPriority priority;
    };
    // The clock stands at noon, which decides the first occurrence. On Monday 9 March "10:00" has
    // passed, so the task starts on 16 March, while "15:00" is still ahead and stays on the 9th.
    // The weekday rule seen from Saturday or Sunday moves to Monday 16 March. A reminder given as
    // a distance needs a due date to count from: 15 minutes before 10:00 is 09:45, and "напомни за
    // час" with no due date gives no reminder.
    const QList<Case> cases = {
        {"Планёрка каждый понедельник в 10:00", 3, "2026-03-16 10:00", "weekly:1:mon", "-", TaskPriority::P2},
        {"Планёрка каждый понедельник в 10:00", 1, "2026-03-16 10:00", "weekly:1:mon", "-", TaskPriority::P2},
        {"Планёрка каждый понедельник в 15:00", 1, "2026-03-09 15:00", "weekly:1:mon", "-", TaskPriority::P2},
        {"Спорт каждый понедельник", 3, "2026-03-16 00:00", "weekly:1:mon", "-", TaskPriority::P2},
        {"Спорт по пн ср 18:00", 2, "2026-03-11 18:00", "weekly:1:mon,wed", "-", TaskPriority::P2},
        {"Зарядка каждый будний день в 7:00", 6, "2026-03-16 07:00", "weekdays", "-", TaskPriority::P2},
        {"Зарядка каждый будний день", 7, "2026-03-16 00:00", "weekdays", "-", TaskPriority::P2},
        {"Полив каждый день в 10:00", 4, "2026-03-13 10:00", "daily", "-", TaskPriority::P2},
        {"Полив каждый день в 19:00", 4, "2026-03-12 19:00", "daily", "-", TaskPriority::P2},
        {"Планёрка каждый понедельник в 10:00 напомни за 15 минут", 3, "2026-03-16 10:00", "weekly:1:mon",
         "2026-03-16 09:45", TaskPriority::P2},
        {"Отчёт в пятницу напомни завтра в 9:00", 3, "2026-03-13 00:00", "-", "2026-03-12 09:00", TaskPriority::P2},
        {"Позвонить завтра 10:00 напомни за час", 5, "2026-03-14 10:00", "-", "2026-03-14 09:00", TaskPriority::P2},
        {"Позвонить маме напомни за час", 5, "-", "-", "-", TaskPriority::P2},
        {"Купить хлеб p4", 3, "-", "-", "-", TaskPriority::P4},
        {"Купить хлеб P1", 3, "-", "-", "-", TaskPriority::P1},
        {"Купить хлеб", 3, "-", "-", "-", TaskPriority::P2},
    };
    for (const Case& c : cases) {
        // The weekday is part of the trace because the same line appears under more than one.
        SCOPED_TRACE(std::string(c.line) + " on weekday " + std::to_string(c.weekday));
        const QDateTime now = noonOfWeekday(c.weekday);
        // Calls the parser directly since "now" changes from row to row; a refused line throws and
        // fails the test.
        const ParseResult parse = QuickAddParser().parse(QString::fromUtf8(c.line), now);
        QuickAddInitialValues initial;
        initial.defaultPriority = TaskPriority::P2;
        QuickAddFormState state(initial);
        state.takeParse(parse);
        const TaskDraft draft = state.draft(parse, QString());
        EXPECT_EQ(shown(draft.dueDate), QLatin1String(c.due));
        EXPECT_EQ(draft.recurrenceRule.value_or(QStringLiteral("-")), QLatin1String(c.rule));
        EXPECT_EQ(shown(draft.reminderAt), QLatin1String(c.reminder));
        EXPECT_EQ(draft.priority, c.priority);
        // The chips show what the task gets.
        EXPECT_EQ(state.effectiveDueDate(), draft.dueDate);
        EXPECT_EQ(state.effectiveReminder(), draft.reminderAt);
        EXPECT_EQ(state.effectivePriority(), draft.priority);
    }
}

// The reminder follows the rule of the deadline: a picked value replaces the typed one, and
// clearing is a choice too, so the typed reminder does not come back.
TEST(QuickAddFormStateTest, AReminderPickedOrClearedByHandReplacesTheTypedOne)
{
    const ParseResult parse = *parseOrNothing(QStringLiteral("Отчёт напомни завтра в 9:00"));
    ASSERT_EQ(shown(parse.reminderAt), QStringLiteral("2026-03-13 09:00"));
    QuickAddFormState state;
    EXPECT_TRUE(state.takeParse(parse)) << "a typed reminder redraws the chips";
    // 14 March 08:30 differs from the typed 13 March 09:00 in both day and time, so the checks
    // below cannot pass on the typed value.
    const QDateTime picked(kToday.addDays(2), QTime(8, 30));
    state.chooseReminder(picked);
    EXPECT_EQ(state.effectiveReminder(), picked);
    EXPECT_EQ(state.draft(parse, {}).reminderAt, picked);
    state.chooseReminder(std::nullopt); // the chip's clear button
    EXPECT_EQ(state.draft(parse, {}).reminderAt, std::nullopt);
}

} // namespace korvane
