/*
 * Finds the stretches of a quick-add line to paint and names the colour role for each kind. An
 * ordered table of regular expressions is built once, and ranges() runs every rule over the whole
 * text, keeping a match only if it touches no character already claimed. The order of the table is
 * therefore the priority: longer phrases have to stand before the single words they contain. The
 * accepted ranges are sorted by position at the end, because they are collected rule by rule.
 */
#include "features/quick_add/domain/quick_add_highlight_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

struct HighlightRule
{
    QRegularExpression expression;
    QuickAddHighlightKind kind;
};

// Sensitive is used for the patterns that hold only digits, punctuation and character classes,
// where letter case has no effect on the match.
enum class Case
{
    Insensitive,
    Sensitive,
};

// Unicode properties so that \s is any white space (the non-breaking space too) and
// \w and \b take Cyrillic letters as letters: "января" is painted whole. Digits are
// written [0-9] because the parser reads ASCII digits only.
HighlightRule rule(QuickAddHighlightKind kind, const char* pattern, Case caseMode = Case::Insensitive)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseMode == Case::Insensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(QString::fromUtf8(pattern), options);
    // A malformed pattern stops a debug build the first time the table is built; release builds do
    // not evaluate this check.
    Q_ASSERT_X(expression.isValid(), "QuickAddHighlightRules", qPrintable(expression.errorString()));
    // Prepares the pattern up front, as each one is reused for every later call of ranges().
    expression.optimize();
    return HighlightRule{std::move(expression), kind};
}

// Moving a rule can change what is painted even if its pattern stays the same, since a match that
// overlaps an earlier rule's match is dropped whole.
std::vector<HighlightRule> buildRules()
{
    using Kind = QuickAddHighlightKind;
    std::vector<HighlightRule> rules;
    // One slot for each rule below. A wrong number would only cost a reallocation or some spare
    // room.
    rules.reserve(23);
    // Recurrence phrases first, so that their weekday words are not painted as dates.
    rules.push_back(rule(Kind::Recurrence, R"re((каждые|каждый|каждую|every)\s+[0-9]+\s+[a-zA-Zа-яё]+)re"));
    rules.push_back(rule(Kind::Recurrence,
        R"re((каждый будний день|every weekday|every (day|week|month|year)|каждый (день|месяц|год)|каждую неделю))re"));
    // The lookbehind stops "по" from matching at the end of a longer word, as in "депо пн". The
    // optional comma after each day lets "по пн, ср, пт" become one range.
    rules.push_back(rule(Kind::Recurrence,
        R"re((?<![а-яёa-z])(по|каждый|каждую|every)(\s+(пн|вт|ср|чт|пт|сб|вс|понедельник[а-яё]*|вторник[а-яё]*|сред[а-яё]*|четверг[а-яё]*|пятниц[а-яё]*|суббот[а-яё]*|воскресень[а-яё]*|monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tues?|wed|thur?s?|fri|sat|sun),?){1,7})re"));
    // Deadline and reminder phrases, whole.
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z])(до|by)\s+(сегодня|завтра|послезавтра|today|tomorrow|понедельник\w*|вторник\w*|сред[ауы]|четверг\w*|пятниц[ауы]|суббот[ауы]|воскресень[ея]|[0-9]{1,2}\s+(январ\w*|феврал\w*|март\w*|апрел\w*|ма[яй]|июн\w*|июл\w*|август\w*|сентябр\w*|октябр\w*|ноябр\w*|декабр\w*)|[0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}[./][0-9]{1,2}([./][0-9]{2,4})?)(\s+(в|во|at)\s+([01]?[0-9]|2[0-3]):[0-5][0-9]|\s+([01]?[0-9]|2[0-3]):[0-5][0-9]|\s+(утром|днём|днем|вечером|ночью|morning|noon|afternoon|evening|night))?)re"));
    // The optional tail takes a time after the day, so "напомни завтра в 10:00" is one range. The
    // reminder word itself is painted by this rule only.
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z])(напомни|напомнить|remind)\s+(сегодня|завтра|послезавтра|today|tomorrow|понедельник\w*|вторник\w*|сред[ауы]|четверг\w*|пятниц[ауы]|суббот[ауы]|воскресень[ея]|[0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}[./][0-9]{1,2}([./][0-9]{2,4})?|(в|во|at)\s+([01]?[0-9]|2[0-3]):[0-5][0-9]|([01]?[0-9]|2[0-3]):[0-5][0-9]|утром|днём|днем|вечером|ночью|morning|noon|afternoon|evening|night)(\s+(в|во|at)\s+([01]?[0-9]|2[0-3]):[0-5][0-9]|\s+([01]?[0-9]|2[0-3]):[0-5][0-9]|\s+(утром|днём|днем|вечером|ночью|morning|noon|afternoon|evening|night))?)re"));
    // The unit may be any word of letters here; the rule does not check that it names a unit of
    // time.
    rules.push_back(rule(Kind::Date, R"re((через|in)\s+[0-9]+\s+[a-zA-Zа-яё]+)re"));
    // The form without a number, such as "через неделю", which the rule above cannot match because
    // it requires digits.
    rules.push_back(rule(Kind::Date, R"re((?<![а-яёa-z])(через|in)\s+(неделю|месяц|год|день|day|week|month|year))re"));
    // Here the clock time comes first and the day is optional, as in "до 18:00 завтра"; the
    // earlier deadline rule needs the day first.
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z])(до|by)\s+((в|во|at)\s+)?([01]?[0-9]|2[0-3]):[0-5][0-9](\s+(сегодня|завтра|послезавтра|today|tomorrow|[0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}[./][0-9]{1,2}([./][0-9]{2,4})?))?)re"));
    // Single dates and times.
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z])(в|во)\s+(понедельник|вторник|сред[ауы]|четверг|пятниц[ауы]|суббот[ауы]|воскресень[ея])|\bnext\s+(mon|tue|wed|thu|fri|sat|sun)\w*)re"));
    rules.push_back(rule(Kind::Date,
        R"re(\b[0-9]{1,2}\s+(январ\w*|феврал\w*|март\w*|апрел\w*|ма[яй]|июн\w*|июл\w*|август\w*|сентябр\w*|октябр\w*|ноябр\w*|декабр\w*))re"));
    rules.push_back(rule(Kind::Date, R"re(\b[0-9]{4}-[0-9]{2}-[0-9]{2}\b)re", Case::Sensitive));
    rules.push_back(rule(Kind::Date, R"re(\b[0-9]{1,2}[./][0-9]{1,2}([./][0-9]{2,4})?\b)re", Case::Sensitive));
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z0-9_])(today|tomorrow|сегодня|завтра|послезавтра)(?![а-яёa-z0-9_]))re"));
    // A run of weekdays is a weekly rule; a single weekday is a date.
    rules.push_back(rule(Kind::Recurrence,
        R"re((?<![а-яёa-z0-9_])(понедельник\w*|вторник\w*|сред[ауы]|четверг\w*|пятниц[ауы]|суббот[ауы]|воскресень[ея]|monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun|пн|вт|ср|чт|пт|сб|вс)((\s|,)+(понедельник\w*|вторник\w*|сред[ауы]|четверг\w*|пятниц[ауы]|суббот[ауы]|воскресень[ея]|monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun|пн|вт|ср|чт|пт|сб|вс)){1,6}(?![а-яёa-z0-9_]))re"));
    // In "пн ср" the run rule has already claimed [0, 5), so the matches [0, 2) and [3, 5) found
    // here are dropped and only lone weekdays are painted as dates.
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z0-9_])(понедельник\w*|вторник\w*|сред[ауы]|четверг\w*|пятниц[ауы]|суббот[ауы]|воскресень[ея]|monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun|пн|вт|ср|чт|пт|сб|вс)(?![а-яёa-z0-9_]))re"));
    rules.push_back(rule(Kind::Date,
        R"re((?<![а-яёa-z0-9_])(утром|днём|днем|вечером|ночью|morning|noon|afternoon|evening|night)(?![а-яёa-z0-9_]))re"));
    // Must precede the bare time rule. For "в 10:30" this claims [0, 7); in the other order the
    // digits would claim [2, 7) first and the preposition would stay unpainted.
    rules.push_back(rule(Kind::Date, R"re((?<![а-яёa-z])(в|во|at)\s+([01]?[0-9]|2[0-3]):[0-5][0-9])re"));
    rules.push_back(rule(Kind::Date, R"re(\b([01]?[0-9]|2[0-3]):[0-5][0-9]\b)re", Case::Sensitive));
    rules.push_back(rule(Kind::Priority, R"re(\bp[1-4]\b)re"));
    // Markers, as typed.
    rules.push_back(rule(Kind::Project, R"re(#[^\s#@+/]+(/[^\s#@+]+)?)re", Case::Sensitive));
    // The slash must open the text or follow white space, so "и/или" is not painted, and a digit
    // after it rules the match out.
    rules.push_back(rule(Kind::Section, R"re((?<![^\s])/[^\s#@/+0-9][^\s#@/+]*)re", Case::Sensitive));
    rules.push_back(rule(Kind::Label, R"re(@[^\s#@/+]+)re", Case::Sensitive));
    rules.push_back(rule(Kind::Assignee, R"re(\+[^\s#@/+0-9][^\s#@/+]*)re", Case::Sensitive));
    return rules;
}

const std::vector<HighlightRule>& highlightRules()
{
    // Built on the first call and shared from then on; C++ makes this initialisation safe when
    // threads race for it.
    static const std::vector<HighlightRule> rules = buildRules();
    return rules;
}

bool overlapsAny(const std::vector<QuickAddHighlightRange>& accepted, int start, int end)
{
    // Ends are exclusive, so neighbours may touch: [0, 3) and [3, 5) do not overlap, because 3 > 3
    // is false.
    return std::any_of(accepted.begin(), accepted.end(), [&](const QuickAddHighlightRange& range) {
        return range.start < end && range.end > start;
    });
}

} // namespace

std::vector<QuickAddHighlightRange> QuickAddHighlightRules::ranges(const QString& text)
{
    std::vector<QuickAddHighlightRange> accepted;
    if (text.isEmpty())
        return accepted;
    for (const HighlightRule& highlightRule : highlightRules()) {
        QRegularExpressionMatchIterator matches = highlightRule.expression.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const int start = int(match.capturedStart());
            const int end = int(match.capturedEnd());
            // An overlapping match is rejected, not trimmed to its free part. Empty matches are
            // skipped as well.
            if (start < end && !overlapsAny(accepted, start, end))
                accepted.push_back({start, end, highlightRule.kind});
        }
    }
    std::sort(accepted.begin(), accepted.end(), [](const QuickAddHighlightRange& a, const QuickAddHighlightRange& b) {
        // The start alone is enough as a key, since ranges that are not empty and do not overlap
        // cannot share one.
        return a.start < b.start;
    });
    return accepted;
}

QuickAddHighlightColour QuickAddHighlightRules::colour(QuickAddHighlightKind kind)
{
    using Role = QuickAddHighlightColourRole;
    switch (kind) {
    case QuickAddHighlightKind::Date:
        return {Role::Accent};
    case QuickAddHighlightKind::Priority:
        return {Role::Warning};
    case QuickAddHighlightKind::Project:
    case QuickAddHighlightKind::Section:
        return {Role::Info};
    case QuickAddHighlightKind::Label:
        return {Role::Fixed, 0xFFA978FF};
    case QuickAddHighlightKind::Assignee:
        return {Role::Fixed, 0xFFFF8A4D};
    case QuickAddHighlightKind::Recurrence:
        return {Role::Success};
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return {Role::Accent};
}

} // namespace korvane
