/*
 * Covers the user-facing side of recurrence rules and the length limits of task texts.
 * RecurrencePattern::parse reads a stored rule into unit, interval and further parts, toRule
 * writes it back in a tidy form, and recurrenceRuleLabel gives the Russian description. These must
 * agree with how the schedule reads the same text, or the label would promise other dates than the
 * task gets. Source strings are UTF-8 and are converted before comparison.
 */
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/task_input_limits.h"

#include <gtest/gtest.h>

namespace korvane {

namespace {

// One stored rule with its label and the text that toRule gives after parsing it.
struct RuleCase
{
    const char* stored;
    const char* label;
    const char* writtenBack; // "" for none
};

} // namespace

TEST(RecurrencePatternTest, RuleReadsLabelsAndWritesBackWithItsAnchor)
{
    // Writing back drops what adds nothing: an interval of 1 is left out unless a third part
    // follows it, as in "monthly:1:31". Weekdays are put in calendar order, so "sun,mon" becomes
    // "mon,sun", and unknown day codes disappear.
    const QList<RuleCase> cases = {
        {" WEEKLY:2 ", "Каждые 2 недели", "weekly:2"},
        {"daily:0", "Каждый день", "daily"},
        {"daily:-3", "Каждый день", "daily"},
        {"daily:x", "Каждый день", "daily"},
        {"daily:21", "Каждые 21 дней", "daily:21"},
        {"daily:3", "Каждые 3 дня", "daily:3"},
        {"daily:12", "Каждые 12 дней", "daily:12"},
        {"weekdays:3", "По будням", "weekdays"},
        {"weekly:1:xx,yy", "Каждую неделю", "weekly"},
        {"weekly:1:sun,mon", "По пн, вс", "weekly:1:mon,sun"},
        {"weekly:2:mon,thu", "По пн, чт, каждые 2 нед.", "weekly:2:mon,thu"},
        {"monthly:1:31", "Каждый месяц", "monthly:1:31"},
        {"monthly:3", "Каждые 3 месяца", "monthly:3"},
        {"yearly:2:15", "Каждые 2 года", "yearly:2:15"},
        {"yearly:5", "Каждые 5 лет", "yearly:5"},
        // Read as the schedule reads them: the interval capped, the anchor kept in the month.
        {"daily:5000", "Каждые 1000 дней", "daily:1000"},
        {"monthly:1:40", "Каждый месяц", "monthly:1:31"},
        // An unknown unit steps daily, so it reads as daily.
        {"hourly:2", "Каждые 2 дня", "daily:2"},
        {"   ", "Без повтора", ""},
        // Blanks around a part do not count, as in the schedule.
        {"daily :2", "Каждые 2 дня", "daily:2"},
        {"weekly :1: mon", "По пн", "weekly:1:mon"},
        {" Monthly : 3 ", "Каждые 3 месяца", "monthly:3"},
        {" daily:2 ", "Каждые 2 дня", "daily:2"},
        {"\tDaily:2\n", "Каждые 2 дня", "daily:2"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(recurrenceRuleLabel(stored), QString::fromUtf8(c.label));
        const auto pattern = RecurrencePattern::parse(stored);
        // Blank text parses to no pattern, so the written rule stays empty and matches the "" in
        // the table.
        const QString written = pattern ? pattern->toRule() : QString();
        EXPECT_EQ(written, QString::fromUtf8(c.writtenBack));
        // The weekday rule is left out because its text has no interval: "weekdays:3" is written
        // as "weekdays", which reads back with interval 1 and would not equal the first pattern.
        if (pattern && pattern->unit != RecurrenceUnit::Weekdays) {
            // Writing back and reading again keeps every part, the anchor included.
            EXPECT_EQ(RecurrencePattern::parse(written), pattern);
            EXPECT_EQ(recurrenceRuleLabel(written), QString::fromUtf8(c.label));
        }
    }
    EXPECT_EQ(recurrenceRuleLabel(std::nullopt), QStringLiteral("Без повтора"));
}

// The interval is read for every unit; only the weekday rule's text and label leave it out.
TEST(RecurrencePatternTest, WeekdaysKeepTheirIntervalForAChangeOfUnit)
{
    const struct {
        const char* stored;
        int interval;
        RecurrenceUnit switchedTo;
        const char* written;
    } cases[] = {
        {"weekdays:3", 3, RecurrenceUnit::Daily, "daily:3"},
        {"weekdays:3", 3, RecurrenceUnit::Weekdays, "weekdays"},
        {"weekdays", 1, RecurrenceUnit::Daily, "daily"},
        {"weekdays:0", 1, RecurrenceUnit::Monthly, "monthly"},
        {"WEEKDAYS:12", 12, RecurrenceUnit::Yearly, "yearly:12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto pattern = RecurrencePattern::parse(QString::fromLatin1(c.stored));
        ASSERT_TRUE(pattern.has_value());
        EXPECT_EQ(pattern->interval, c.interval);
        EXPECT_EQ(recurrenceRuleLabel(QString::fromLatin1(c.stored)), QStringLiteral("По будням"));
        // Changing the unit on the parsed pattern brings the hidden interval back: "weekdays:3"
        // switched to daily writes "daily:3". With interval 1 the bare unit is written.
        pattern->unit = c.switchedTo;
        EXPECT_EQ(pattern->toRule(), QString::fromLatin1(c.written));
    }
}

TEST(RecurrencePatternTest, NormalizeKeepsAnUnknownUnitAsSet)
{
    EXPECT_EQ(normalizeRecurrenceRule(std::nullopt), std::nullopt);
    EXPECT_EQ(normalizeRecurrenceRule(QStringLiteral("  ")), std::nullopt);
    // The interval is dropped and the unit survives in lower case, whereas
    // RecurrencePattern::parse would turn the same text into a daily rule.
    EXPECT_EQ(normalizeRecurrenceRule(QStringLiteral(" Hourly:2 ")), QStringLiteral("hourly"));
    EXPECT_EQ(normalizeRecurrenceRule(QStringLiteral("weekdays")), QStringLiteral("weekdays"));
}

TEST(RecurrencePatternTest, StepperWordKeepsItsOwnPlural)
{
    struct WordCase
    {
        RecurrenceUnit unit;
        int interval;
        const char* word;
    };
    // The word follows the number as in Russian counting: 21 takes "день", 2 takes "дня" and 11
    // takes "дней". The rule label differs on purpose of wording, with "Каждые 21 дней" for the
    // same interval. Weekdays have no countable unit, so their word is empty, as it is without a
    // unit.
    const QList<WordCase> cases = {
        {RecurrenceUnit::Daily, 1, "день"},     {RecurrenceUnit::Daily, 21, "день"},
        {RecurrenceUnit::Daily, 11, "дней"},    {RecurrenceUnit::Daily, 2, "дня"},
        {RecurrenceUnit::Weekly, 1, "неделя"},  {RecurrenceUnit::Weekly, 13, "недель"},
        {RecurrenceUnit::Monthly, 4, "месяца"}, {RecurrenceUnit::Yearly, 5, "лет"},
        {RecurrenceUnit::Weekdays, 2, ""},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(recurrenceIntervalUnitWord(c.unit, c.interval), QString::fromUtf8(c.word));
    }
    EXPECT_EQ(recurrenceIntervalUnitWord(std::nullopt, 3), QString());
}

TEST(TaskInputLimitsTest, MessagesOnlyPastTheLimit)
{
    // The limit itself is still accepted: 240 characters give no message, 241 do.
    EXPECT_EQ(taskTitleLimitMessage(QString(240, QLatin1Char('a'))), std::nullopt);
    EXPECT_EQ(taskTitleLimitMessage(QString(241, QLatin1Char('a'))),
              QStringLiteral("Название задачи должно быть не длиннее 240 символов"));
    // Measured as stored: surrounding blanks are trimmed first.
    EXPECT_EQ(labelNameLimitMessage(QStringLiteral("  ") + QString(50, QLatin1Char('a'))), std::nullopt);
    // Here the presence of a message is checked, not its wording.
    EXPECT_TRUE(commentBodyLimitMessage(QString(4001, QLatin1Char('a'))).has_value());
}

} // namespace korvane
