/*
 * Feeds typed lines to the parser together with a fixed "now" and checks the fields it reads.
 * Expected results name the fields a line should set, and those left out keep their default
 * values. Words the parser recognises leave the title, and the rest stay in it. A line with no
 * title left is refused with an exception rather than an empty result.
 */
#include "features/quick_add/quick_add_test_support.h"

#include "shared/util/user_facing_error.h"

namespace korvane {
namespace {

using namespace Qt::StringLiterals;
using namespace quick_add_test;

// Repeated markers are settled differently by kind: the last project wins, but the first section
// and the first assignee stay, so "#Работа/Идеи #Дом" gives project "Дом" with section "Идеи".
// Dashes and underscores turn into spaces in projects and labels, which makes "@read-later" and
// "@read_later" one label, while the assignee keeps its underscore. Labels that differ in case are
// kept apart.
TEST(QuickAddParserMarkers, ReadProjectSectionLabelsAndAssignee)
{
    expectParses(wednesdayAfternoon(), {
        {"Отчёт #Работа/Идеи #Дом", {.title = u"Отчёт"_s, .projectName = u"Дом"_s, .sectionName = u"Идеи"_s}},
        {"Отчёт /Идеи /Планы", {.title = u"Отчёт"_s, .sectionName = u"Идеи"_s}},
        {"Отчёт /Планы #Работа/Идеи", {.title = u"Отчёт"_s, .projectName = u"Работа"_s, .sectionName = u"Планы"_s}},
        {"Обзор #Работа/", {.title = u"Обзор"_s, .projectName = u"Работа"_s}},
        {"Дела #my_project--x.", {.title = u"Дела"_s, .projectName = u"my project x"_s}},
        {"ДЕЛА #РАБОТА", {.title = u"ДЕЛА"_s, .projectName = u"РАБОТА"_s}},
        {"Купить @дом @дом @Дом", {.title = u"Купить"_s, .labels = {u"дом"_s, u"Дом"_s}}},
        {"Читать @read-later @read_later", {.title = u"Читать"_s, .labels = {u"read later"_s}}},
        {"Позвонить +Анна, +Борис", {.title = u"Позвонить"_s, .assigneeQuery = u"Анна"_s}},
        {"Позвонить +иван_петров", {.title = u"Позвонить"_s, .assigneeQuery = u"иван_петров"_s}},
    });
}

TEST(QuickAddParserMarkers, LeaveLoneMarkersAndMarkersBeforeDigitsInTheTitle)
{
    expectParses(wednesdayAfternoon(), {
        {"Поделить /5 +7 # @ @, #!", {.title = u"Поделить /5 +7 # @ @, #!"_s}},
    });
}

// A typed p4 sets priorityNamed as well, which tells it apart from a line that names no priority.
// The last row starts "п1" with a Cyrillic letter, and p5 and p0 are outside 1 to 4, so all three
// stay in the title.
TEST(QuickAddParserPriority, LastPriorityWinsAndOnlyLatinPCounts)
{
    expectParses(wednesdayAfternoon(), {
        {"Отчёт p2 p1", {.title = u"Отчёт"_s, .priority = TaskPriority::P1, .priorityNamed = true}},
        {"Отчёт P3", {.title = u"Отчёт"_s, .priority = TaskPriority::P3, .priorityNamed = true}},
        {"Отчёт p2.", {.title = u"Отчёт"_s, .priority = TaskPriority::P2, .priorityNamed = true}},
        {"Отчёт p4", {.title = u"Отчёт"_s, .priority = TaskPriority::P4, .priorityNamed = true}},
        {"Отчёт п1 p5 p0", {.title = u"Отчёт п1 p5 p0"_s}},
    });
}

// "Завтра" is counted from 12 March 2025, and the reminder from the due time: one hour before
// 10:00 is 09:00. The time is expected both inside dueDate and on its own in dueTime.
TEST(QuickAddParser, ReadsAFullLine)
{
    expectParses(wednesdayAfternoon(), {
        {"Позвонить врачу завтра 10:00 #Здоровье p1 напомни за час",
         {.title = u"Позвонить врачу"_s,
          .dueDate = at(2025, 3, 13, 10, 0),
          .dueTime = QTime(10, 0),
          .reminderAt = at(2025, 3, 13, 9, 0),
          .projectName = u"Здоровье"_s,
          .priority = TaskPriority::P1,
          .priorityNamed = true}},
        {"Купить молоко завтра 18:30 #Дом/Кухня @магазин p2 +Анна",
         {.title = u"Купить молоко"_s,
          .dueDate = at(2025, 3, 13, 18, 30),
          .dueTime = QTime(18, 30),
          .projectName = u"Дом"_s,
          .sectionName = u"Кухня"_s,
          .assigneeQuery = u"Анна"_s,
          .priority = TaskPriority::P2,
          .priorityNamed = true,
          .labels = {u"магазин"_s}}},
    });
}

// Runs of blanks shrink to one and the ends are trimmed, but case and punctuation survive. Digits
// alone do not make a date or a time.
TEST(QuickAddParser, TitleKeepsTheUnreadWordsAsTyped)
{
    expectParses(wednesdayAfternoon(), {
        {"  Купить   Молоко,  и ХЛЕБ!  ", {.title = u"Купить Молоко, и ХЛЕБ!"_s}},
        {"Отчёт 12345 0x1F", {.title = u"Отчёт 12345 0x1F"_s}},
    });
}

TEST(QuickAddParser, SplitsAtAnyUnicodeWhiteSpace)
{
    // No-break, thin, narrow no-break and ideographic spaces, and a tab, between words.
    const QString line = u"\u00a0Отчёт\u00a0завтра\u2009#Работа\u202f@срочно\u3000p1\t18:00\u00a0"_s;
    const ParseResult result = QuickAddParser().parse(line, wednesdayAfternoon());
    EXPECT_EQ(result, (ParseResult{.title = u"Отчёт"_s,
                                   .dueDate = at(2025, 3, 13, 18, 0),
                                   .dueTime = QTime(18, 0),
                                   .projectName = u"Работа"_s,
                                   .priority = TaskPriority::P1,
                                   .priorityNamed = true,
                                   .labels = {u"срочно"_s}}));
}

// Lines made up of dates, markers or recurrence words are refused just like blank ones, since
// nothing is left over for a title.
TEST(QuickAddParser, RefusesALineWithNoTitle)
{
    for (const char* line : {"", "   ", "\xc2\xa0\xc2\xa0", "завтра", "#Работа p1", "каждый день в 18:00 @дом"}) {
        SCOPED_TRACE(line);
        try {
            parseLine(line, wednesdayAfternoon());
            // Reached when parseLine returns normally; an exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "parse did not fail";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), u"Название задачи пустое"_s);
        }
    }
}

TEST(QuickAddParser, ReadsNowAsLocalTime)
{
    // The same instant handed over in UTC gives the same local "today".
    const QDateTime utcNow = wednesdayAfternoon().toUTC();
    // The typed 18:00 has to be read on the local clock even though "now" was given in UTC.
    EXPECT_EQ(parseLine("Отчёт 18:00", utcNow).dueDate, at(2025, 3, 12, 18, 0));
}

} // namespace
} // namespace korvane
