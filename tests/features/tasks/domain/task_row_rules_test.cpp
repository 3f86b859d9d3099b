/*
 * Checks the rules that turn task data into what rows, chips, calendars, boards and event cards
 * show: Russian wording, order, colours and layout numbers. The current time or day is passed in
 * wherever a result is relative, so the cases are fixed. Midnight as a due date or deadline means
 * that no time was chosen, and this convention runs through the wording, chip, calendar and date
 * preset tests. Dates near the end of March are used because Europe/Berlin changes its clocks
 * then.
 */
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/domain/event_fee.h"
#include "features/tasks/domain/member_avatar_style.h"
#include "features/tasks/domain/month_grid.h"
#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/domain/task_date_wording.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::at;

TEST(TaskDateWording, PluralsFollowTheRussianRule)
{
    struct Case
    {
        qint64 n;
        const char* day;
        const char* task;
    };
    // The last two digits are looked at before the last one: 11 to 14 take the many form although
    // they end in 1 to 4, and 111 follows 11. Outside that range the last digit decides, so 21
    // reads like 1 and 102 like 2.
    for (const Case& c : {Case{0, "дней", "задач"}, Case{1, "день", "задача"}, Case{2, "дня", "задачи"},
                          Case{4, "дня", "задачи"}, Case{5, "дней", "задач"}, Case{11, "дней", "задач"},
                          Case{12, "дней", "задач"}, Case{14, "дней", "задач"}, Case{21, "день", "задача"},
                          Case{22, "дня", "задачи"}, Case{111, "дней", "задач"}, Case{102, "дня", "задачи"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(russianDayWord(c.n), QString::fromUtf8(c.day));
        EXPECT_EQ(russianTaskNoun(c.n), QString::fromUtf8(c.task));
    }
}

TEST(TaskDateWording, DeadlineReadsRelativeToNow)
{
    const QDateTime now = at(2026, 3, 10, 19, 0);
    struct Case
    {
        QDateTime deadline;
        const char* text;
        bool urgent;
    };
    // A deadline with a time expires at that moment, so 18:00 is overdue at 19:00. One at midnight
    // lasts the whole day and still reads as today. Today, tomorrow and overdue are urgent.
    // Counting in days runs up to six: 16 March is six days from the 10th, while the 17th is seven
    // and switches to the date.
    for (const Case& c : {Case{at(2026, 3, 10, 18, 0), "Просрочен", true},
                          Case{at(2026, 3, 10, 20, 30), "Сегодня, 20:30", true},
                          Case{at(2026, 3, 10), "Сегодня", true},
                          Case{at(2026, 3, 9), "Просрочен", true},
                          Case{at(2026, 3, 11), "Завтра", true},
                          Case{at(2026, 3, 11, 9, 15), "Завтра, 09:15", true},
                          Case{at(2026, 3, 12), "Через 2 дня", false},
                          Case{at(2026, 3, 15), "Через 5 дней", false},
                          Case{at(2026, 3, 16), "Через 6 дней", false},
                          Case{at(2026, 3, 17), "17 мар.", false},
                          Case{at(2026, 3, 17, 8, 0), "17 мар. 08:00", false}}) {
        SCOPED_TRACE(c.deadline.toString(Qt::ISODate).toStdString());
        const DeadlineWording wording = deadlineWording(c.deadline, now);
        EXPECT_EQ(wording.text, QString::fromUtf8(c.text));
        EXPECT_EQ(wording.urgent, c.urgent);
    }
    // Read an hour earlier, the same 18:00 deadline is still today's.
    EXPECT_EQ(deadlineWording(at(2026, 3, 10, 18, 0), at(2026, 3, 10, 17, 0)).text, QStringLiteral("Сегодня, 18:00"));
}

TEST(TaskDateWording, RelativeLabelAndDueToneCompareCalendarDays)
{
    const QDate today(2026, 3, 10);
    struct Case
    {
        QDateTime date;
        bool completed;
        bool weekday;
        const char* label;
        DueTone tone;
    };
    // Only the calendar day counts, so 23:59 today is still Today. Completing a task removes the
    // overdue tone but leaves the label as it was. The weekday flag adds the short day name to a
    // plain date.
    for (const Case& c : {Case{at(2026, 3, 10, 23, 59), false, false, "Сегодня", DueTone::Today},
                          Case{at(2026, 3, 11), false, false, "Завтра", DueTone::Neutral},
                          Case{at(2026, 3, 9, 18, 30), false, false, "Вчера", DueTone::Overdue},
                          Case{at(2026, 3, 9, 18, 30), true, false, "Вчера", DueTone::Neutral},
                          Case{at(2026, 4, 2), false, true, "чт, 2 апр.", DueTone::Neutral},
                          Case{at(2026, 4, 2), false, false, "2 апр.", DueTone::Neutral}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(taskRelativeDateLabel(c.date, today, c.weekday), QString::fromUtf8(c.label));
        EXPECT_EQ(taskDueTone(c.date, c.completed, today), c.tone);
    }
}

TEST(TaskCardChips, ChipsComeInTheirFixedOrderWithTheirTexts)
{
    const QDateTime now = at(2026, 3, 10, 12, 0);
    TaskRowFacts facts;
    facts.task.id = QStringLiteral("t1");
    facts.task.title = QStringLiteral("Концерт");
    facts.task.priority = 2;
    // Start and end on the same day give two chips: the day, and the range 19:00 - 21:30.
    facts.task.dueDate = at(2026, 3, 10, 19, 0);
    facts.task.endsAt = at(2026, 3, 10, 21, 30);
    // The rule gets no chip of its own; it sets the recurring flag on the day chip, checked below.
    facts.task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
    facts.task.location = QStringLiteral("  Дом музыки ");
    facts.task.feeAmount = 150000;
    facts.task.deadline = at(2026, 3, 12);
    facts.task.reminderAt = at(2026, 3, 10, 18, 0);
    facts.checkDone = 2;
    facts.checkTotal = 2;
    const QList<TaskChip> chips = taskCardChips(facts, now);
    QStringList texts;
    for (const TaskChip& chip : chips)
        texts << chip.text;
    // The fee text is taken from formatFee, so this test pins the place of the chip and not the
    // money format. Location is trimmed on the way.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("P2"), QStringLiteral("Сегодня"), QStringLiteral("19:00 - 21:30"),
                                  QStringLiteral("Дом музыки"), *formatFee(150000, std::nullopt), QStringLiteral("Через 2 дня"),
                                  QStringLiteral("18:00"), QStringLiteral("2/2")}));
    // Index 1 is the day chip only because priority 2 puts a chip before it; with priority 4 the
    // positions would shift.
    EXPECT_TRUE(chips.at(1).recurring);
    EXPECT_EQ(chips.at(1).timeText, QStringLiteral("19:00"));
    EXPECT_EQ(chips.at(1).tone, TaskChipTone::Today);
    // The checklist chip comes last and gets the Success tone here because 2 of 2 items are done.
    EXPECT_EQ(chips.last().tone, TaskChipTone::Success);
}

TEST(TaskCardChips, PlainAndPastValuesShowNoChip)
{
    const QDateTime now = at(2026, 3, 10, 12, 0);
    TaskRowFacts facts;
    facts.task.title = QStringLiteral("Купить молоко");
    // Priority 4 is the plain level and earns no chip, just as the blank location and the reminder
    // three hours in the past do not.
    facts.task.priority = 4;
    facts.task.reminderAt = at(2026, 3, 10, 9, 0); // already past
    facts.task.location = QStringLiteral("   ");
    EXPECT_TRUE(taskCardChips(facts, now).isEmpty());
    // A missing project is spoken as the inbox, although no chip shows it.
    EXPECT_EQ(taskSpokenLabel(facts, now), QStringLiteral("Купить молоко, проект Входящие"));
}

TEST(TaskCardChips, SpokenLabelNamesEveryPartInOrder)
{
    const QDateTime now = at(2026, 3, 10, 12, 0);
    TaskRowFacts facts;
    facts.task.title = QStringLiteral("Отчёт");
    facts.task.priority = 1;
    facts.task.dueDate = at(2026, 3, 9, 18, 30);
    facts.task.deadline = at(2026, 3, 12);
    facts.checkDone = 1;
    facts.checkTotal = 3;
    facts.labelNames = {QStringLiteral("работа"), QStringLiteral("срочно")};
    facts.assigneeName = QStringLiteral("Анна");
    facts.projectName = QStringLiteral("Квартальный план");
    // Spoken dates use the full month name, and the overdue state is said before the date. An
    // unfinished checklist is read as 1 of 3, and the word for a label is repeated before each
    // name.
    EXPECT_EQ(taskSpokenLabel(facts, now),
              QStringLiteral("Отчёт, просрочено, 9 марта, 18:30, дедлайн 12 марта, приоритет 1, подзадачи 1 из 3, "
                             "метка работа, метка срочно, ответственный Анна, проект Квартальный план"));
}

// On its project's own page a row leaves the project out: the page names it.
TEST(TaskCardChips, ARowThatShowsNoProjectDoesNotSayOne)
{
    const QDateTime now = at(2026, 3, 10, 12, 0);
    TaskRowFacts facts;
    facts.task.title = QStringLiteral("Отчёт");
    facts.task.priority = 4;
    facts.projectName = QStringLiteral("Квартальный план");
    // The flag silences the project entirely. It matters most once the name is reset below, since
    // a missing project would otherwise be spoken as the inbox.
    facts.showsProject = false;
    EXPECT_EQ(taskSpokenLabel(facts, now), QStringLiteral("Отчёт"));
    facts.projectName.reset();
    EXPECT_EQ(taskSpokenLabel(facts, now), QStringLiteral("Отчёт")) << "nor «Входящие» in its place";
}

TEST(MemberAvatarStyle, HashColourAndInitialsAreStable)
{
    // The hash is the published one-at-a-time value kept to 30 bits.
    EXPECT_EQ(memberTextHash(QStringLiteral("a")), 0xCA2E9442u & 0x3FFFFFFFu);
    // With an id given, the colour comes from the id, so renaming a member does not change it.
    EXPECT_EQ(memberAvatarArgb(QStringLiteral("Анна"), QStringLiteral("user-7")),
              memberAvatarArgb(QStringLiteral("Анна Петрова"), QStringLiteral("user-7")));
    // Without an id the first text is hashed in its place, so the same text gives the same colour
    // in either position.
    EXPECT_EQ(memberAvatarArgb(QStringLiteral("user-7")), memberAvatarArgb(QStringLiteral("другое"), QStringLiteral("user-7")));
    struct Case
    {
        const char* name;
        const char* initials;
    };
    // Two or more words give the first letters of the first two, so a third name is ignored; a
    // single word gives its first two letters. Brackets and quotes are skipped when looking for a
    // letter. Text with no letters falls back to its first character, and blank text to a question
    // mark.
    for (const Case& c : {Case{"", "?"}, Case{"   ", "?"}, Case{"  мария  ", "МА"}, Case{"Иван Петров", "ИП"},
                          Case{"Я", "Я"}, Case{"анна  мария сидорова", "АМ"},
                          Case{"Сергей (прораб)", "СП"}, Case{"«Ольга»", "ОЛ"}, Case{"-- !", "-"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memberInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials));
    }
}

// The weekend preset is the coming Saturday and includes today, while next week is the Monday
// strictly after today. On Sunday 29 March the weekend is therefore six days off, 4 April, but
// next week is tomorrow. On Monday 30 March next week is 6 April, not the same day.
TEST(DatePresets, WeekendAndNextWeekAroundTheWeekEnd)
{
    struct Case
    {
        QDate today;
        QDate weekend;
        QDate nextWeek;
    };
    // 2026-03-28 is a Saturday; Europe/Berlin moves its clocks on 2026-03-29.
    for (const Case& c : {Case{QDate(2026, 3, 28), QDate(2026, 3, 28), QDate(2026, 3, 30)},
                          Case{QDate(2026, 3, 29), QDate(2026, 4, 4), QDate(2026, 3, 30)},
                          Case{QDate(2026, 3, 30), QDate(2026, 4, 4), QDate(2026, 4, 6)},
                          Case{QDate(2026, 10, 24), QDate(2026, 10, 24), QDate(2026, 10, 26)},
                          Case{QDate(2026, 3, 27), QDate(2026, 3, 28), QDate(2026, 3, 30)}}) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(presetWeekend(c.today), c.weekend);
        EXPECT_EQ(presetNextWeek(c.today), c.nextWeek);
        EXPECT_EQ(presetTomorrow(c.today), c.today.addDays(1));
        EXPECT_EQ(mondayOf(c.today).dayOfWeek(), 1);
        // Together with the check above, this keeps the result from being a Monday of some earlier
        // week.
        EXPECT_LE(mondayOf(c.today).daysTo(c.today), 6);
    }
}

TEST(MonthGrid, RowsAndCellsOfMonths)
{
    struct Case
    {
        QDate month;
        int days;
        int rows;
    };
    // Feb 2027 starts on a Monday; Mar 2026 starts on a Sunday.
    for (const Case& c : {Case{QDate(2027, 2, 10), 28, 4}, Case{QDate(2026, 3, 1), 31, 6}, Case{QDate(1900, 2, 1), 28, 5},
                          Case{QDate(2000, 2, 1), 29, 5}}) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        // Rows are the leading blanks plus the days, divided by 7 and rounded up. March 2026 has 6
        // blanks and 31 days, 37 cells, so 6 rows; February 2027 has none and fits in 4. The years
        // 1900 and 2000 cover the century rule for leap years.
        const MonthGrid grid = monthGrid(c.month);
        EXPECT_EQ(grid.daysInMonth, c.days);
        EXPECT_EQ(grid.rows, c.rows);
        // The number of leading blanks is also the index of day 1, so the cell before it must give
        // an invalid date, even at index -1 when there are no blanks.
        EXPECT_EQ(grid.dayAt(grid.leading), QDate(c.month.year(), c.month.month(), 1));
        EXPECT_FALSE(grid.dayAt(grid.leading - 1).isValid());
    }
    // The result is the first of the month, so going back from 31 January cannot run into a
    // shorter month.
    EXPECT_EQ(shiftMonth(QDate(2026, 12, 15), 1), QDate(2027, 1, 1));
    EXPECT_EQ(shiftMonth(QDate(2026, 1, 31), -1), QDate(2025, 12, 1));
    EXPECT_EQ(monthTitle(QDate(2026, 3, 1)), QStringLiteral("Март 2026"));
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST(DatePresets, ChosenTimeComesFromTheInitialDateOnly)
{
    // Seconds are cut off before deciding whether a time was chosen, so 00:00:30 counts as none.
    // The reschedule merge differs here: it keeps seconds as a time.
    EXPECT_EQ(chosenTimeOf(QDateTime(QDate(2026, 3, 15), QTime(14, 30, 45))), QTime(14, 30));
    EXPECT_EQ(chosenTimeOf(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 30))), std::nullopt);
    EXPECT_EQ(chosenTimeOf(std::nullopt), std::nullopt);
    EXPECT_EQ(dayAtChosenTime(QDate(2026, 3, 16), QTime(14, 30)), QDateTime(QDate(2026, 3, 16), QTime(14, 30)));
    // No chosen time is written as midnight, the same value that chosenTimeOf reads back as none.
    EXPECT_EQ(dayAtChosenTime(QDate(2026, 3, 16), std::nullopt), QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    // The hour that Europe/Berlin skips on 29 March moves forward instead of vanishing.
    EXPECT_TRUE(dayAtChosenTime(QDate(2026, 3, 29), QTime(2, 30)).isValid());
}

} // namespace
} // namespace korvane

#include "features/tasks/domain/upcoming_feed_rules.h"

namespace korvane {
namespace {

TEST(UpcomingFeedRules, ItemsScrollsAndDropLabels)
{
    const QDate today(2026, 3, 27); // Berlin changes to summer time two days later
    struct Case
    {
        QDate day;
        int item;
    };
    // Item 0 takes days before today, today is item 1, and a day n days ahead is item n + 1. The
    // last item is 540, reached at 539 days, and later dates are held there.
    for (const Case& c : {Case{today.addDays(-1), 0}, Case{today, 1}, Case{today.addDays(3), 4},
                          Case{today.addDays(539), 540}, Case{today.addDays(700), 540}}) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(upcomingItemOfDate(c.day, today), c.item);
    }
    // Direction does not matter, only distance. Both values fit 220 + 18 * days: 238 for 1 and 472
    // for 14. Zero distance and the long jump of 20 days give 0.
    EXPECT_EQ(upcomingScrollDurationMs(1), 238);
    EXPECT_EQ(upcomingScrollDurationMs(-14), 472);
    EXPECT_EQ(upcomingScrollDurationMs(0), 0);
    EXPECT_EQ(upcomingScrollDurationMs(20), 0);
    EXPECT_EQ(upcomingDropDateLabel(today, today), QStringLiteral("Сегодня"));
    EXPECT_EQ(upcomingDropDateLabel(today.addDays(1), today), QStringLiteral("Завтра"));
    EXPECT_EQ(upcomingDropDateLabel(QDate(2026, 4, 3), today), QStringLiteral("3 апр."));
    // A task already due that day is refused, whatever its time; an undated one is taken.
    EXPECT_FALSE(dayAcceptsTask(today, QDateTime(today, QTime(23, 30))));
    // Moving to another day is accepted, and only the date part of the due time is compared.
    EXPECT_TRUE(dayAcceptsTask(today.addDays(1), QDateTime(today, QTime(23, 30))));
    EXPECT_TRUE(dayAcceptsTask(today, std::nullopt));
    // An invalid day refuses even an undated task, which a valid day would take.
    EXPECT_FALSE(dayAcceptsTask(QDate(), std::nullopt));
    // Auto-scroll: about 5 px a tick just inside the zone, 14 at half depth, 16 at the edge.
    struct Step
    {
        double y;
        double step;
    };
    // The visible area runs from 100 to 700 with a zone of 108 at both ends. Steps are negative
    // near 100 and positive near 700, and zero in between. A position beyond the edge, such as 90,
    // keeps the full 16 instead of growing further.
    for (const Step& c : {Step{100 + 108 - 5, -5.2}, Step{100 + 54, -14}, Step{100, -16}, Step{90, -16}, Step{400, 0},
                          Step{700 - 108 + 5, 5.2}, Step{700, 16}}) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(dragAutoScrollStep(c.y, 100, 700), c.step, 0.3);
    }
}

} // namespace
} // namespace korvane

#include "features/tasks/domain/calendar_layout_rules.h"

namespace korvane {
namespace {

TEST(CalendarLayoutRules, DaysChipsAndColumns)
{
    // The id is repeated in the title, so the chip texts below show which task they came from.
    auto task = [](const QString& id, const std::optional<QDateTime>& due) {
        TaskEntry entry;
        entry.id = id;
        entry.title = QStringLiteral("Задача ") + id;
        entry.dueDate = due;
        return entry;
    };
    const QDate day(2026, 3, 10);
    // The input is deliberately out of order. Within a day timed tasks come first by time and the
    // one at midnight goes last, even though its stored time is the earliest. The undated task is
    // left out, so only two day keys remain.
    const auto days = tasksByDueDay({task("plain", QDateTime(day, QTime(0, 0))), task("late", QDateTime(day, QTime(18, 0))),
                                     task("early", QDateTime(day, QTime(9, 0))), task("none", std::nullopt),
                                     task("next", QDateTime(day.addDays(1), QTime(0, 0)))});
    QStringList order;
    for (const TaskEntry& entry : days.value(day))
        order << entry.id;
    EXPECT_EQ(order, (QStringList{"early", "late", "plain"}));
    EXPECT_EQ(days.size(), 2);
    // The time is put before the title only when one was chosen, so the midnight task shows its
    // title alone.
    EXPECT_EQ(calendarChipText(days.value(day).first()), QStringLiteral("09:00 Задача early"));
    EXPECT_EQ(calendarChipText(days.value(day).last()), QStringLiteral("Задача plain"));
    struct Case
    {
        int width;
        int chips;
        const char* more;
        int column;
    };
    // The hidden count is 5 minus the chips that fit, hence +2 for three chips and +4 for one. The
    // column widths fit the screen width minus 88, limited to 340: 400 gives 312, while 430 would
    // give 342 and is held at 340.
    for (const Case& c : {Case{1280, 3, "+2", 340}, Case{899, 1, "+4", 340}, Case{400, 1, "+4", 312}, Case{430, 1, "+4", 340}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(calendarMaxChips(c.width), c.chips);
        EXPECT_EQ(calendarMoreText(5, c.chips), QString::fromUtf8(c.more));
        EXPECT_EQ(boardColumnWidth(c.width), c.column);
    }
    // When nothing is hidden the text is empty rather than +0.
    EXPECT_EQ(calendarMoreText(3, 3), QString());
}

} // namespace
} // namespace korvane

#include "features/tasks/domain/event_card_details.h"
#include "support/test_values.h"

namespace korvane {
namespace {

// Three outcomes are kept apart: no value hides the block, an empty list shows it with a prompt to
// fill in details, and a filled list shows the details. The second argument decides between the
// first two when a project is set but there are no details.
TEST(EventCardDetails, ShownForEventsOnlyAndInTheirOrder)
{
    TaskEntry task;
    task.title = QStringLiteral("Концерт");
    EXPECT_EQ(eventCardDetails(task, true), std::nullopt); // no project: hidden
    task.projectId = QStringLiteral("p1");
    EXPECT_EQ(eventCardDetails(task, false), std::nullopt);
    EXPECT_EQ(eventCardDetails(task, true), QList<EventCardDetail>{}); // "Заполнить детали мероприятия"
    // Start and end merge into one time detail, so the four values set here produce three entries.
    task.dueDate = QDateTime(QDate(2026, 3, 10), QTime(19, 0));
    task.endsAt = QDateTime(QDate(2026, 3, 10), QTime(21, 30));
    task.location = QStringLiteral("Дом музыки");
    task.feeAmount = 150000;
    const auto details = eventCardDetails(task, false);
    // This must stop the test when there is no value, because the lines below dereference it; the
    // size check does the same for the indexed reads.
    ASSERT_TRUE(details);
    ASSERT_EQ(details->size(), 3);
    EXPECT_EQ(details->at(0).text, QStringLiteral("19:00 - 21:30"));
    EXPECT_EQ(details->at(1).text, QStringLiteral("Дом музыки"));
    EXPECT_EQ(details->at(2).kind, EventCardDetail::Kind::Fee);
}

} // namespace
} // namespace korvane
