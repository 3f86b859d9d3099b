/*
 * Reads date, time and reminder phrases from a token position and returns each value with the
 * number of tokens it covers, leaving it to the caller to mark them as taken. Longer readings are
 * tried before shorter ones, since a short match would leave the rest of the phrase in the line.
 * dateTime accepts a date followed by a time or the reverse and fills in the half that is absent.
 * relativeReminder first copies a few free words into its own list and works with positions in
 * that list.
 */
#include "features/quick_add/domain/quick_add_time_phrases.h"

#include "features/quick_add/domain/quick_add_date_words.h"

#include <QStringList>

namespace korvane {

namespace {

// The longest form read below has five words: "за 2 часа до дедлайна".
constexpr int kMaxReminderWords = 5;

// Knows hours and minutes only, so "через 2 дня" gets no answer from relativeTime. Matching by
// prefix covers the case endings: "час", "часа", "часов".
std::optional<int> relativeTimeUnitMinutes(const QString& word)
{
    if (word.startsWith(u"час") || word.startsWith(u"hour") || word == u"hr" || word == u"hrs")
        return 60;
    if (word.startsWith(u"минут") || word.startsWith(u"minute") || word == u"min" || word == u"mins")
        return 1;
    return std::nullopt;
}

// Wider than relativeTimeUnitMinutes: it adds short forms, days (24 * 60 = 1440 minutes) and weeks
// (7 * 1440 = 10080). "день" is listed apart because the prefix "дн" covers only forms such as
// "дня" and "дней".
std::optional<int> offsetUnitMinutes(const QString& word)
{
    if (word.startsWith(u"минут") || word.startsWith(u"minute") || word == u"min" || word == u"mins"
        || word == u"мин")
        return 1;
    if (word.startsWith(u"час") || word.startsWith(u"hour") || word == u"hr" || word == u"hrs" || word == u"ч")
        return 60;
    if (word == u"день" || word.startsWith(u"дн") || word.startsWith(u"day") || word == u"сутки"
        || word == u"сут")
        return 1440;
    if (word.startsWith(u"недел") || word.startsWith(u"week") || word == u"нед")
        return 10080;
    return std::nullopt;
}

struct AmountUnit
{
    // The unit word is already included, so nextIndex points at the first word after the amount.
    std::chrono::minutes duration;
    int nextIndex = 0;
};

// "2 часа", "час", "15 минут": an optional count, then a unit word.
std::optional<AmountUnit> parseAmountUnit(const QStringList& words, int index)
{
    int amount = 1;
    // Without a number the amount stays 1, so "за час" is 60 minutes. A number that count()
    // rejects ends the attempt rather than falling back to 1.
    if (index < words.size() && QuickAddDateWords::isInteger(words.at(index))) {
        const auto counted = QuickAddDateWords::count(words.at(index));
        if (!counted)
            return std::nullopt;
        amount = *counted;
        ++index;
    }
    if (index >= words.size())
        return std::nullopt;
    const auto unitMinutes = offsetUnitMinutes(words.at(index));
    if (!unitMinutes)
        return std::nullopt;
    // Widened before multiplying: in plain int, a count of weeks above 213044 would overflow.
    return AmountUnit{std::chrono::minutes(qint64(amount) * *unitMinutes), index + 1};
}

struct FoundTime
{
    std::optional<QTime> time;
    int end = 0;
};

// A clock time at `pos`, optionally after "в", "во" or "at"; a bare word may also be
// a part of the day ("вечером"). Without a time the end stays at `pos`.
FoundTime timeAt(const QuickAddTokens& tokens, int pos)
{
    const QString& word = tokens.word(pos);
    // After a preposition only a clock time will do. In "завтра в офис" the end stays on "в", so
    // the preposition is not counted and remains in the line.
    if ((word == u"в" || word == u"во" || word == u"at") && tokens.isFree(pos + 1)) {
        const auto time = QuickAddDateWords::time(tokens.word(pos + 1));
        return time ? FoundTime{time, pos + 2} : FoundTime{std::nullopt, pos};
    }
    auto time = QuickAddDateWords::time(word);
    if (!time)
        time = QuickAddDateWords::timeOfDay(word);
    return time ? FoundTime{time, pos + 1} : FoundTime{std::nullopt, pos};
}

std::optional<QDate> singleWordDate(const QString& word, QDate today)
{
    if (auto date = QuickAddDateWords::singleTokenDate(word, today))
        return date;
    if (auto date = QuickAddDateWords::isoDate(word))
        return date;
    if (auto date = QuickAddDateWords::numericDate(word, today))
        return date;
    return QuickAddDateWords::weekdayBare(word, today);
}

struct FoundDate
{
    QDate date;
    int end = 0;
};

// Three-word relative date, then a two-word phrase, then a single word.
std::optional<FoundDate> dateAt(const QuickAddTokens& tokens, int start, QDate today)
{
    if (tokens.isFree(start + 1) && tokens.isFree(start + 2)) {
        const auto date = QuickAddDateWords::relativeDatePhrase(tokens.word(start), tokens.word(start + 1),
                                                                tokens.word(start + 2), today);
        if (date)
            return FoundDate{*date, start + 3};
    }
    if (tokens.isFree(start + 1)) {
        if (const auto date = QuickAddDateWords::datePhrase(tokens.word(start), tokens.word(start + 1), today))
            return FoundDate{*date, start + 2};
    }
    // Whether `start` itself is free is not tested in this function; dateTime has to check that
    // before calling.
    if (const auto date = singleWordDate(tokens.word(start), today))
        return FoundDate{*date, start + 1};
    return std::nullopt;
}

// A date after a time ("18:00 пятницы"): a two-word phrase or a single word.
std::optional<FoundDate> dateAfterTime(const QuickAddTokens& tokens, int pos, QDate today)
{
    // `pos` may lie past the last token when the time ended the line, hence the test before each
    // read.
    if (tokens.isFree(pos) && tokens.isFree(pos + 1)) {
        if (const auto date = QuickAddDateWords::datePhrase(tokens.word(pos), tokens.word(pos + 1), today))
            return FoundDate{*date, pos + 2};
    }
    if (tokens.isFree(pos)) {
        if (const auto date = singleWordDate(tokens.word(pos), today))
            return FoundDate{*date, pos + 1};
    }
    return std::nullopt;
}

} // namespace

std::optional<QuickAddDateTimePhrase> QuickAddTimePhrases::relativeTime(const QuickAddTokens& tokens, int index,
                                                                        const QDateTime& now)
{
    if (!tokens.isFree(index + 1) || !tokens.isFree(index + 2))
        return std::nullopt;
    // "через 15 минут" gives 15 * 1 * 60 = 900 seconds. The three tokens returned include "через"
    // itself.
    const auto amount = QuickAddDateWords::count(tokens.word(index + 1));
    const auto unitMinutes = relativeTimeUnitMinutes(tokens.word(index + 2));
    if (!amount || !unitMinutes)
        return std::nullopt;
    // A real span of time, so across a clock change "через 2 часа" is still two hours.
    return QuickAddDateTimePhrase{now.addSecs(qint64(*amount) * *unitMinutes * 60), 3};
}

std::optional<QuickAddDateTimePhrase> QuickAddTimePhrases::dateTime(const QuickAddTokens& tokens, int start,
                                                                    const QDateTime& now)
{
    if (!tokens.isFree(start))
        return std::nullopt;
    const QDate today = now.date();
    std::optional<QDate> date;
    std::optional<QTime> time;
    int end = start;
    // With a date found first, the time is optional and must follow directly. Otherwise a time is
    // required, and a date may follow it.
    if (const auto found = dateAt(tokens, start, today)) {
        date = found->date;
        end = found->end;
        if (tokens.isFree(end)) {
            const FoundTime foundTime = timeAt(tokens, end);
            time = foundTime.time;
            end = foundTime.end;
        }
    } else {
        const FoundTime foundTime = timeAt(tokens, start);
        if (!foundTime.time)
            return std::nullopt;
        time = foundTime.time;
        end = foundTime.end;
        if (const auto after = dateAfterTime(tokens, end, today)) {
            date = after->date;
            end = after->end;
        } else {
            date = today;
        }
    }

    // Both branches above have set the date; a missing time becomes midnight. The roll to tomorrow
    // below depends on `time` being present, because a bare "сегодня" is midnight, already past,
    // and must stay today. At 16:00, "15:00" becomes tomorrow at 15:00, while "16:30" stays today.
    QDateTime value = QuickAddDateWords::localDateTime(*date, time.value_or(QTime(0, 0)));
    // A time already past today means tomorrow, also after an explicit "сегодня".
    if (time && value < now && *date == today)
        value = QuickAddDateWords::localDateTime(today.addDays(1), *time);
    return QuickAddDateTimePhrase{value, end - start};
}

std::optional<QuickAddRelativeReminder> QuickAddTimePhrases::relativeReminder(const QuickAddTokens& tokens,
                                                                              int start)
{
    QStringList words;
    // A taken token ends the copy, so the words are contiguous and a position in the list equals a
    // distance from `start`.
    for (int i = start; tokens.isFree(i) && words.size() < kMaxReminderWords; ++i)
        words.append(tokens.word(i));
    if (words.isEmpty())
        return std::nullopt;

    using Target = QuickAddReminderTarget;
    if (words.at(0) == u"before") {
        const auto amount = parseAmountUnit(words, 1);
        if (!amount)
            return std::nullopt;
        return QuickAddRelativeReminder{amount->duration, Target::Auto, amount->nextIndex};
    }

    // "за" is optional: the amount begins at word 1 after it, at word 0 without it.
    const auto amount = parseAmountUnit(words, words.at(0) == u"за" ? 1 : 0);
    if (!amount)
        return std::nullopt;
    // Serves both as the index of the word after the amount and as the number of words used so
    // far.
    const int b = amount->nextIndex;
    const auto reminder = [&](Target target, int tokenCount) {
        return QuickAddRelativeReminder{amount->duration, target, tokenCount};
    };
    if (b >= words.size())
        return reminder(Target::Auto, b);
    const QString& word = words.at(b);
    if (word == u"before")
        return reminder(Target::Auto, b + 1);
    // In "за 2 часа до дедлайна" the amount ends at 3, "до" is word 3 and the target word 4, so
    // five tokens are used. A "до" that ends the list is not counted.
    if (word == u"до" && b + 1 < words.size()) {
        const QString& what = words.at(b + 1);
        if (what.startsWith(u"дедлайн"))
            return reminder(Target::Deadline, b + 2);
        if (what.startsWith(u"срок"))
            return reminder(Target::Due, b + 2);
        return reminder(Target::Auto, b); // the "до" stays for a deadline phrase
    }
    if (word.startsWith(u"дедлайн"))
        return reminder(Target::Deadline, b + 1);
    if (word.startsWith(u"срок"))
        return reminder(Target::Due, b + 1);
    // A word of another kind is left in the line: "за 15 минут позвонить" uses three tokens and
    // keeps "позвонить".
    return reminder(Target::Auto, b);
}

} // namespace korvane
