/*
 * Reads a repeat phrase at a given token and gives back rule text with the number of tokens the
 * phrase covers. tryParse tries a counted interval, then a run of weekdays, then a table of fixed
 * phrases, and the first match wins. Tokens are not marked as taken here; that is left to the
 * caller. In the other direction, firstOccurrence parses rule text and finds the earliest day that
 * fits it, asking firstWeeklyOccurrence first.
 */
#include "features/quick_add/domain/quick_add_recurrence_phrases.h"

#include "features/quick_add/domain/quick_add_date_words.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/domain/recurrence_weekdays.h"

namespace korvane {

namespace {

// A taken or missing token reads as an empty word, which equals none of the literals below, so a
// phrase cannot run across a token that another recogniser holds.
QString freeWord(const QuickAddTokens& tokens, int index)
{
    return tokens.isFree(index) ? tokens.word(index) : QString();
}

std::optional<QuickAddRecurrence> countedInterval(const QString& word, const QString& countWord,
                                                  const QString& unitWord)
{
    if (word != u"every" && word != u"каждые" && word != u"каждый")
        return std::nullopt;
    const auto interval = QuickAddDateWords::count(countWord);
    const auto unit = QuickAddDateWords::unit(unitWord);
    if (!interval || !unit)
        return std::nullopt;
    const QString name = QuickAddDateWords::recurrenceUnitName(*unit);
    // An interval of one is left out of the text: "каждые 2 недели" gives the unit name and ":2",
    // a count of 1 gives the bare name.
    const QString rule = *interval == 1 ? name : name + u':' + QString::number(*interval);
    return QuickAddRecurrence{rule, 3};
}

std::optional<QuickAddRecurrence> weekdayList(const QuickAddTokens& tokens, int index)
{
    const QString& word = tokens.word(index);
    if (word != u"по" && word != u"every" && word != u"каждый" && word != u"каждую")
        return std::nullopt;
    QList<int> weekdays;
    // Stops at the first token that is taken or is no weekday: "по пн ср отчёт" uses three tokens.
    // A repeated day still counts as a used token.
    for (int next = index + 1; tokens.isFree(next); ++next) {
        const auto day = QuickAddDateWords::weekday(tokens.word(next));
        if (!day)
            break;
        weekdays.append(*day);
    }
    if (weekdays.isEmpty())
        return std::nullopt;
    return QuickAddRecurrence{QuickAddRecurrencePhrases::weeklyRule(weekdays), 1 + int(weekdays.size())};
}

std::optional<QuickAddRecurrence> fixedPhrase(const QString& word, const QString& next, const QString& third)
{
    const auto rule = [](const char* text, int tokenCount) {
        return std::optional<QuickAddRecurrence>(QuickAddRecurrence{QString::fromLatin1(text), tokenCount});
    };
    if (word == u"every") {
        if (next == u"day")
            return rule("daily", 2);
        if (next == u"week")
            return rule("weekly", 2);
        if (next == u"month")
            return rule("monthly", 2);
        if (next == u"year")
            return rule("yearly", 2);
        if (next == u"weekday" || next == u"weekdays")
            return rule("weekdays", 2);
        return std::nullopt;
    }
    if (word == u"каждый") {
        // Needs all three words; "каждый будний" alone matches nothing in this table.
        if (next == u"будний" && third == u"день")
            return rule("weekdays", 3);
        if (next == u"день")
            return rule("daily", 2);
        if (next == u"месяц")
            return rule("monthly", 2);
        if (next == u"год")
            return rule("yearly", 2);
        return std::nullopt;
    }
    if (word == u"каждую" && next == u"неделю")
        return rule("weekly", 2);
    return std::nullopt;
}

} // namespace

std::optional<QuickAddRecurrence> QuickAddRecurrencePhrases::tryParse(const QuickAddTokens& tokens, int index)
{
    const QString& word = tokens.word(index);
    const QString next = freeWord(tokens, index + 1);
    const QString third = freeWord(tokens, index + 2);
    if (auto counted = countedInterval(word, next, third))
        return counted;
    if (auto list = weekdayList(tokens, index))
        return list;
    return fixedPhrase(word, next, third);
}

QString QuickAddRecurrencePhrases::weeklyRule(const QList<int>& weekdays)
{
    return QStringLiteral("weekly:1:") + formatRecurrenceWeekdays(weekdays);
}

std::optional<QDate> QuickAddRecurrencePhrases::firstWeeklyOccurrence(const QString& rule, QDate today)
{
    const RecurrenceRule read = RecurrenceRule::parse(rule);
    const QList<int>& weekdays = read.weekdays();
    if (read.unit() != RecurrenceUnit::Weekly || weekdays.isEmpty())
        return std::nullopt;
    // Seven offsets, today included, meet each day of the week once. From a Wednesday, a rule for
    // Monday and Friday stops at offset 2.
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = today.addDays(offset);
        if (weekdays.contains(day.dayOfWeek()))
            return day;
    }
    return today;
}

QDate QuickAddRecurrencePhrases::firstOccurrence(const QString& rule, QDate from)
{
    // A weekly rule without days gets no answer here and falls through to `from`.
    if (const auto weekly = firstWeeklyOccurrence(rule, from))
        return *weekly;
    QDate day = from;
    if (RecurrenceRule::parse(rule).unit() == RecurrenceUnit::Weekdays) {
        // Saturday moves on two days and Sunday one, both to Monday.
        while (day.dayOfWeek() > Qt::Friday)
            day = day.addDays(1);
    }
    return day;
}

} // namespace korvane
