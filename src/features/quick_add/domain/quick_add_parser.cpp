/*
 * Turns one typed line into a ParseResult by letting a fixed series of passes claim its tokens.
 * Each pass looks at tokens that are still free, writes what it recognises into the shared result
 * and marks those tokens consumed. A combining step then joins date, time, recurrence and
 * reminder, which may have been typed in any order. Whatever no pass claimed becomes the title,
 * and a line without a title is refused with a UserFacingError. The state of a parse lives in a
 * ParseRun made for that call, so the parser carries nothing from one line to the next.
 */
#include "features/quick_add/domain/quick_add_parser.h"

#include "features/quick_add/domain/quick_add_date_words.h"
#include "features/quick_add/domain/quick_add_recurrence_phrases.h"
#include "features/quick_add/domain/quick_add_time_phrases.h"
#include "features/quick_add/domain/quick_add_tokens.h"
#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

// A marker name without outer punctuation, with every run of "_" and "-" read as
// one space: "@read-later" and "@read_later" are the label "read later".
QString cleanMarkerName(const QString& text)
{
    const QString stripped = QuickAddTokens::stripOuterPunctuation(QuickAddTokens::trimmed(text));
    QString cleaned;
    cleaned.reserve(stripped.size());
    bool inSeparatorRun = false;
    for (const QChar c : stripped) {
        const bool isSeparator = c == u'_' || c == u'-';
        if (isSeparator && !inSeparatorRun)
            cleaned.append(u' ');
        else if (!isSeparator)
            cleaned.append(c);
        // Remembering the run lets only its first character write a space: "a-_-b" becomes "a b".
        inSeparatorRun = isSeparator;
    }
    // A separator left at either end has become a space, which is dropped here. A name made of
    // separators alone comes out empty, and the callers then leave the token in the title.
    return QuickAddTokens::trimmed(cleaned);
}

std::optional<TaskPriority> priorityWord(const QString& word)
{
    if (word == u"p1")
        return TaskPriority::P1;
    if (word == u"p2")
        return TaskPriority::P2;
    if (word == u"p3")
        return TaskPriority::P3;
    if (word == u"p4")
        return TaskPriority::P4;
    return std::nullopt;
}

// One parse: the tokens with their consumed flags and the result being filled. The
// passes run in a fixed order; a token taken by one pass is invisible to the next.
class ParseRun
{
public:
    // Today is taken from the given moment, not from the clock, so all dates of one parse agree
    // even if midnight passes meanwhile.
    ParseRun(const QString& line, const QDateTime& now)
        : m_tokens(line)
        , m_now(now)
        , m_today(now.date())
    {
    }

    // The order matters. Recurrence phrases go before day words, or the weekday of "каждый пн"
    // could be taken as a due date. Deadline and reminder phrases go before bare times, or the
    // "18:00" of "до 18:00" would become the due time. Combining goes last, since it needs every
    // field and the leftover tokens. A run is good for one call, as it uses up its tokens.
    ParseResult run()
    {
        readMarkers();
        readRecurrencePhrases();
        readTimePhrases();
        readPrioritiesTimesAndNumericDates();
        readDayWords();
        readTimeOfDay();
        combine();
        return m_result;
    }

private:
    void readMarkers()
    {
        for (int i = 0; i < m_tokens.count(); ++i) {
            const QString& token = m_tokens.typed(i);
            // A lone "#" or "@" stays in the title, and the reads of the second character below
            // rely on this check.
            if (token.size() < 2)
                continue;
            const QString rest = token.mid(1);
            switch (token.at(0).unicode()) {
            case u'#':
                readProject(i, rest);
                break;
            case u'@':
                readLabel(i, rest);
                break;
            case u'/':
                // A digit after "/" or "+" means an ordinary number, so "+3" stays in the title.
                if (!QuickAddTokens::isAsciiDigit(token.at(1)))
                    readSection(i, rest);
                break;
            case u'+':
                if (!QuickAddTokens::isAsciiDigit(token.at(1)))
                    readAssignee(i, rest);
                break;
            default:
                break;
            }
        }
    }

    void readProject(int index, const QString& rest)
    {
        const qsizetype slash = rest.indexOf(u'/');
        // "#Work/Plans" gives project "Work" and section "Plans", while "#Work/" gives the project
        // alone. A slash in first place, or a project part that cleans to nothing, falls through
        // to reading the whole rest as a project name.
        if (slash > 0) {
            const QString project = cleanMarkerName(rest.left(slash));
            const QString section = cleanMarkerName(rest.mid(slash + 1));
            if (!project.isEmpty()) {
                m_result.projectName = project;
                // A project is replaced by a later one, but a section already set is kept, the
                // same rule as in readSection.
                if (!m_result.sectionName && !section.isEmpty())
                    m_result.sectionName = section;
                m_tokens.consume(index);
                return;
            }
        }
        const QString project = cleanMarkerName(rest);
        if (project.isEmpty())
            return;
        m_result.projectName = project; // the last "#" wins
        m_tokens.consume(index);
    }

    void readLabel(int index, const QString& rest)
    {
        const QString label = cleanMarkerName(rest);
        if (label.isEmpty())
            return;
        if (!m_result.labels.contains(label))
            m_result.labels.append(label);
        // Consumed even when the label is a repeat, so the second copy does not end up in the
        // title.
        m_tokens.consume(index);
    }

    void readSection(int index, const QString& rest)
    {
        const QString section = cleanMarkerName(rest);
        if (section.isEmpty())
            return;
        if (!m_result.sectionName) // the first section given wins
            m_result.sectionName = section;
        // A later section is consumed too although its name is not used; otherwise it would show
        // up in the title.
        m_tokens.consume(index);
    }

    void readAssignee(int index, const QString& rest)
    {
        // Underscores and hyphens stay: the query is matched against people's names.
        const QString query = QuickAddTokens::stripOuterPunctuation(QuickAddTokens::trimmed(rest));
        if (query.isEmpty())
            return;
        if (!m_result.assigneeQuery)
            m_result.assigneeQuery = query;
        m_tokens.consume(index);
    }

    void readRecurrencePhrases()
    {
        for (int i = 0; i < m_tokens.count(); ++i) {
            if (!m_tokens.isFree(i))
                continue;
            if (const auto recurrence = QuickAddRecurrencePhrases::tryParse(m_tokens, i)) {
                // A second recurrence phrase replaces the rule of the first.
                m_result.recurrenceRule = recurrence->rule;
                m_tokens.consume(i, recurrence->tokenCount);
                // Stops on the last token of the phrase because the loop adds one: a phrase of 3
                // tokens at index 2 sets i to 4, and reading goes on at 5.
                i += recurrence->tokenCount - 1;
            }
        }
    }

    void readTimePhrases()
    {
        for (int i = 0; i < m_tokens.count(); ++i) {
            if (!m_tokens.isFree(i))
                continue;
            const QString& word = m_tokens.word(i);
            if (QuickAddTokens::isOneOf(word, {u"через", u"in"})) {
                // If this finds nothing, the words stay free and readDayWords can still try them
                // as a three-word date phrase.
                if (const auto phrase = QuickAddTimePhrases::relativeTime(m_tokens, i, m_now)) {
                    m_result.dueDate = phrase->value;
                    // Setting the time as well keeps readTimeOfDay from adding another one, and
                    // sends combine() to withClockTime, which drops the seconds.
                    m_result.dueTime = QTime(phrase->value.time().hour(), phrase->value.time().minute());
                    m_tokens.consume(i, phrase->tokenCount);
                }
            } else if (QuickAddTokens::isOneOf(word, {u"до", u"by"})) {
                if (const auto phrase = QuickAddTimePhrases::dateTime(m_tokens, i + 1, m_now)) {
                    m_result.deadline = phrase->value;
                    // The extra one is the keyword itself. If no date or time follows it, nothing
                    // is consumed and the keyword stays in the title.
                    m_tokens.consume(i, 1 + phrase->tokenCount);
                }
            } else if (QuickAddTokens::isOneOf(word, {u"напомни", u"напомнить", u"remind"})) {
                readReminder(i);
            }
        }
    }

    void readReminder(int index)
    {
        if (const auto relative = QuickAddTimePhrases::relativeReminder(m_tokens, index + 1)) {
            // Only stored for now: the due date or deadline it counts back from may be set by a
            // later pass, so combine() works out the moment.
            m_relativeReminder = relative;
            m_tokens.consume(index, 1 + relative->tokenCount);
        } else if (const auto phrase = QuickAddTimePhrases::dateTime(m_tokens, index + 1, m_now)) {
            m_result.reminderAt = phrase->value;
            m_tokens.consume(index, 1 + phrase->tokenCount);
        }
    }

    void readPrioritiesTimesAndNumericDates()
    {
        for (int i = 0; i < m_tokens.count(); ++i) {
            if (!m_tokens.isFree(i))
                continue;
            const QString& word = m_tokens.word(i);
            if (const auto priority = priorityWord(word)) {
                m_result.priority = *priority;
                // Records that the priority was typed, which lets the form tell a typed "p4" from
                // no priority at all.
                m_result.priorityNamed = true;
                m_tokens.consume(i);
            } else if (const auto time = QuickAddDateWords::time(word)) {
                // A later clock time replaces an earlier one, including the time set by a "через"
                // phrase.
                m_result.dueTime = time;
                m_tokens.consume(i);
                // Takes the preposition along so that it does not linger in the title. For the
                // first token this asks about index -1, so it relies on isFree being false outside
                // the line.
                if (m_tokens.isFree(i - 1) && QuickAddTokens::isOneOf(m_tokens.word(i - 1), {u"в", u"во", u"at"}))
                    m_tokens.consume(i - 1);
            } else if (auto date = QuickAddDateWords::isoDate(word)) {
                setDueDate(*date);
                m_tokens.consume(i);
            } else if (auto numeric = QuickAddDateWords::numericDate(word, m_today)) {
                setDueDate(*numeric);
                m_tokens.consume(i);
            }
        }
    }

    void readDayWords()
    {
        for (int j = 0; j < m_tokens.count(); ++j) {
            if (!m_tokens.isFree(j))
                continue;
            const QString& word = m_tokens.word(j);
            if (const auto date = QuickAddDateWords::singleTokenDate(word, m_today)) {
                setDueDate(*date);
                m_tokens.consume(j);
                continue;
            }
            // A phrase may only use neighbouring free tokens; a word claimed by an earlier pass
            // breaks it.
            if (m_tokens.isFree(j + 1)) {
                if (const auto date = QuickAddDateWords::datePhrase(word, m_tokens.word(j + 1), m_today)) {
                    setDueDate(*date);
                    m_tokens.consume(j, 2);
                    ++j;
                    continue;
                }
            }
            if (const auto weekday = QuickAddDateWords::weekday(word)) {
                // Continues from the last index the run used, so a weekly run is not read again
                // word by word.
                j = readWeekdayRun(j, *weekday);
                continue;
            }
            if (m_tokens.isFree(j + 1) && m_tokens.isFree(j + 2)) {
                const auto date = QuickAddDateWords::relativeDatePhrase(word, m_tokens.word(j + 1),
                                                                        m_tokens.word(j + 2), m_today);
                if (date) {
                    setDueDate(*date);
                    m_tokens.consume(j, 3);
                    j += 2;
                }
            }
        }
    }

    // A run of two or more weekday words ("пн ср") is a weekly rule when no rule was
    // given; otherwise the one word is the next such weekday. Returns the last index read.
    int readWeekdayRun(int first, int firstWeekday)
    {
        QList<int> weekdays;
        int end = first;
        // Ends at the first word that is taken or is no weekday, and at the end of the line, where
        // isFree has to be false.
        while (m_tokens.isFree(end)) {
            const auto weekday = QuickAddDateWords::weekday(m_tokens.word(end));
            if (!weekday)
                break;
            weekdays.append(*weekday);
            ++end;
        }
        // With a rule already given, as in "каждый месяц пн ср", the words are read one at a time:
        // Monday is set as the due date, then the caller's loop reaches "ср" and Wednesday
        // replaces it.
        if (weekdays.size() >= 2 && !m_result.recurrenceRule) {
            m_result.recurrenceRule = QuickAddRecurrencePhrases::weeklyRule(weekdays);
            m_tokens.consume(first, end - first);
            return end - 1;
        }
        setDueDate(QuickAddDateWords::nextWeekday(m_today, firstWeekday));
        m_tokens.consume(first);
        return first;
    }

    void readTimeOfDay()
    {
        // An exact clock time wins over a word such as "утром", which then stays in the title.
        if (m_result.dueTime)
            return;
        for (int i = 0; i < m_tokens.count(); ++i) {
            if (!m_tokens.isFree(i))
                continue;
            if (const auto time = QuickAddDateWords::timeOfDay(m_tokens.word(i))) {
                m_result.dueTime = time;
                m_tokens.consume(i);
                return;
            }
        }
    }

    void combine()
    {
        if (m_result.recurrenceRule && !m_result.dueDate) {
            startOnFirstOccurrence(*m_result.recurrenceRule);
        } else if (m_result.dueTime && !m_result.dueDate) {
            // A time alone means its next occurrence: today, or tomorrow once it has passed.
            QDateTime due = QuickAddDateWords::localDateTime(m_today, *m_result.dueTime);
            // The comparison is strict and includes seconds: "10:00" typed at exactly 10:00:00
            // means today, but at 10:00:30 it means tomorrow.
            if (due < m_now)
                due = QuickAddDateWords::localDateTime(m_today.addDays(1), *m_result.dueTime);
            m_result.dueDate = due;
            // Marks that the day was filled in here and not typed.
            m_result.timeOnly = true;
        } else if (m_result.dueTime && m_result.dueDate) {
            // Also the path for a recurring task with a typed date: the date stands and only the
            // clock time is applied.
            m_result.dueDate = withClockTime(*m_result.dueDate, *m_result.dueTime);
        }

        // Has to follow the due date steps above, because the offset is taken from the final
        // value. A reminder with its own date or time wins over a relative one.
        if (m_relativeReminder && !m_result.reminderAt)
            m_result.reminderAt = relativeReminderTime(*m_relativeReminder);

        // Every pass must be done by now, since any token still free becomes part of the title. A
        // line holding only markers, such as "#Work", therefore ends in the error below.
        m_result.title = m_tokens.remainingText();
        if (m_result.title.isEmpty())
            throw UserFacingError(QStringLiteral("Название задачи пустое"));
    }

    // A repeating task with no date typed starts on the first day its rule names from
    // today on; with a time typed, on the first such day whose time is still ahead.
    // The day is the rule's, not a default, so the time is not "time only".
    void startOnFirstOccurrence(const QString& rule)
    {
        const QDate first = QuickAddRecurrencePhrases::firstOccurrence(rule, m_today);
        if (!m_result.dueTime) {
            setDueDate(first);
            return;
        }
        QDateTime due = QuickAddDateWords::localDateTime(first, *m_result.dueTime);
        // Only a first day that is today can be past already. For a weekly Monday rule with 9:00,
        // typed on a Monday at 14:00, the search restarts from Tuesday and gives next Monday at
        // 9:00.
        if (due < m_now)
            due = QuickAddDateWords::localDateTime(QuickAddRecurrencePhrases::firstOccurrence(rule, m_today.addDays(1)),
                                                   *m_result.dueTime);
        m_result.dueDate = due;
    }

    std::optional<QDateTime> relativeReminderTime(const QuickAddRelativeReminder& reminder) const
    {
        const bool fromDeadline = reminder.target == QuickAddReminderTarget::Deadline;
        // The named target is preferred, but the other date stands in when the target is missing.
        // With neither there is no reminder, although its words have been consumed.
        const std::optional<QDateTime>& preferred = fromDeadline ? m_result.deadline : m_result.dueDate;
        const std::optional<QDateTime>& fallback = fromDeadline ? m_result.dueDate : m_result.deadline;
        const std::optional<QDateTime>& base = preferred ? preferred : fallback;
        if (!base)
            return std::nullopt;
        // The offset counts minutes, so 30 becomes -1800 seconds. It is widened before the
        // multiplication to keep a large offset from overflowing int.
        return base->addSecs(-qint64(reminder.offset.count()) * 60);
    }

    // The due day at the typed clock time, seconds dropped. A due date that already
    // shows that time ("через 2 часа") only loses its seconds, so a span that ends in
    // the hour the autumn change repeats stays on the right side of it.
    static QDateTime withClockTime(const QDateTime& due, QTime time)
    {
        const QTime current = due.time();
        // Works on the moment itself instead of rebuilding it from date and time: 14:20:35.250
        // loses 35250 ms and becomes 14:20:00.
        if (current.hour() == time.hour() && current.minute() == time.minute())
            return due.addMSecs(-(current.second() * 1000 + current.msec()));
        return QuickAddDateWords::localDateTime(due.date(), time);
    }

    // Uses the first moment that exists on that day, even where the clock change skips midnight.
    // Each call replaces the earlier due date, so the last date read wins, while a time already in
    // m_result.dueTime is kept and applied by combine().
    void setDueDate(QDate date) { m_result.dueDate = date.startOfDay(); }

    QuickAddTokens m_tokens;
    const QDateTime m_now;
    const QDate m_today;
    ParseResult m_result;
    std::optional<QuickAddRelativeReminder> m_relativeReminder;
};

} // namespace

ParseResult QuickAddParser::parse(const QString& text, const QDateTime& now) const
{
    Q_ASSERT(now.isValid());
    const QString line = QuickAddTokens::trimmed(text);
    if (line.isEmpty())
        throw UserFacingError(QStringLiteral("Название задачи пустое"));
    // Converted first so that "today" is the local day: 22:30 UTC in a UTC+3 zone is already 01:30
    // of the next day, and relative words count from that day.
    return ParseRun(line, now.toLocalTime()).run();
}

} // namespace korvane
