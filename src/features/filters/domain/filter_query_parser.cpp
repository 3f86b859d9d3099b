/*
 * Turns a typed filter line into a FilterQuery. The text is cut into words at white space, and
 * each word is tried as an exact keyword, then as a project or label prefix; a word that is
 * neither goes to the remainder. Words are applied from left to right to one query, so the later
 * of two words for the same field wins, while the yes-or-no flags add up. Empty names are cleared
 * once the last word has been applied.
 */
#include "features/filters/domain/filter_query_parser.h"

#include <QHash>
#include <QStringList>

namespace korvane {

namespace {

// Lets several spellings share one effect. Open and Completed both write the completed field, and
// P1 to P4 all write the priority, so within each of these groups the last word counts: "p1 p3"
// filters by P3.
enum class KeywordEffect
{
    Today,
    Overdue,
    NoDate,
    DeadlineToday,
    DeadlineOverdue,
    AssignedToMe,
    Open,
    Completed,
    P1,
    P2,
    P3,
    P4,
};

// Whole words, compared after lower-casing. The "п" of "п1" … "п4" is Cyrillic.
const QHash<QString, KeywordEffect>& keywords()
{
    // Built on the first call and reused after that. Keys have to be lower-case and free of white
    // space: applyWord looks up lower-cased single words, so another key would never be found.
    static const QHash<QString, KeywordEffect> table {
        { QStringLiteral("today"), KeywordEffect::Today },
        { QStringLiteral("сегодня"), KeywordEffect::Today },
        { QStringLiteral("overdue"), KeywordEffect::Overdue },
        { QStringLiteral("просрочено"), KeywordEffect::Overdue },
        { QStringLiteral("no-date"), KeywordEffect::NoDate },
        { QStringLiteral("без-даты"), KeywordEffect::NoDate },
        { QStringLiteral("без_даты"), KeywordEffect::NoDate },
        { QStringLiteral("deadline:today"), KeywordEffect::DeadlineToday },
        { QStringLiteral("дедлайн:сегодня"), KeywordEffect::DeadlineToday },
        { QStringLiteral("deadline:overdue"), KeywordEffect::DeadlineOverdue },
        { QStringLiteral("дедлайн:просрочено"), KeywordEffect::DeadlineOverdue },
        { QStringLiteral("assignee:me"), KeywordEffect::AssignedToMe },
        { QStringLiteral("исполнитель:я"), KeywordEffect::AssignedToMe },
        { QStringLiteral("исполнитель:мне"), KeywordEffect::AssignedToMe },
        { QStringLiteral("+me"), KeywordEffect::AssignedToMe },
        { QStringLiteral("+я"), KeywordEffect::AssignedToMe },
        { QStringLiteral("completed:false"), KeywordEffect::Open },
        { QStringLiteral("выполнено:нет"), KeywordEffect::Open },
        { QStringLiteral("выполнено:false"), KeywordEffect::Open },
        { QStringLiteral("completed:true"), KeywordEffect::Completed },
        { QStringLiteral("выполнено:да"), KeywordEffect::Completed },
        { QStringLiteral("выполнено:true"), KeywordEffect::Completed },
        { QStringLiteral("p1"), KeywordEffect::P1 },
        { QStringLiteral("п1"), KeywordEffect::P1 },
        { QStringLiteral("p2"), KeywordEffect::P2 },
        { QStringLiteral("п2"), KeywordEffect::P2 },
        { QStringLiteral("p3"), KeywordEffect::P3 },
        { QStringLiteral("п3"), KeywordEffect::P3 },
        { QStringLiteral("p4"), KeywordEffect::P4 },
        { QStringLiteral("п4"), KeywordEffect::P4 },
    };
    return table;
}

// Flags are only ever switched on, so "today overdue" leaves both set and both conditions apply.
void applyKeyword(KeywordEffect effect, FilterQuery& query)
{
    switch (effect) {
    case KeywordEffect::Today:
        query.today = true;
        break;
    case KeywordEffect::Overdue:
        query.overdue = true;
        break;
    case KeywordEffect::NoDate:
        query.noDate = true;
        break;
    case KeywordEffect::DeadlineToday:
        query.deadlineToday = true;
        break;
    case KeywordEffect::DeadlineOverdue:
        query.deadlineOverdue = true;
        break;
    case KeywordEffect::AssignedToMe:
        query.assignedToMe = true;
        break;
    case KeywordEffect::Open:
        // False is a condition of its own (open tasks only), unlike an unset value, and it
        // replaces the default the caller passed.
        query.completed = false;
        break;
    case KeywordEffect::Completed:
        query.completed = true;
        break;
    case KeywordEffect::P1:
        query.priority = TaskPriority::P1;
        break;
    case KeywordEffect::P2:
        query.priority = TaskPriority::P2;
        break;
    case KeywordEffect::P3:
        query.priority = TaskPriority::P3;
        break;
    case KeywordEffect::P4:
        query.priority = TaskPriority::P4;
        break;
    }
}

// Any Unicode white space, including no-break spaces and the byte-order mark.
bool isWhiteSpace(QChar c)
{
    // QChar::isSpace does not count U+FEFF, so it is tested separately; otherwise a mark at the
    // start of pasted text would stick to the first word and keep it from matching a keyword.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

// Cuts at every run of white space; leading and trailing runs give no empty words.
QStringList splitWords(const QString& text)
{
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the last character so that a word ending the text is closed too; the size
    // test comes first and keeps at() in range. In "p1 #a" the boundary at 2 gives "p1", and the
    // one at 5 gives "#a". A start of -1 means no word is open.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atBoundary = i == text.size() || isWhiteSpace(text.at(i));
        if (atBoundary && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!atBoundary && start < 0) {
            start = i;
        }
    }
    return words;
}

bool startsWithEither(const QString& lowered, const QString& first, const QString& second)
{
    return lowered.startsWith(first) || lowered.startsWith(second);
}

// The value keeps the case it was typed in. A word holds no white space, so there is
// nothing left to trim.
QString valueAfterColon(const QString& typed)
{
    // Cuts at the first colon only, so "project:a:b" gives "a:b", and "project:" gives an empty
    // name that dropIfEmpty clears later.
    return typed.mid(typed.indexOf(QLatin1Char(':')) + 1);
}

// A lone "#" or "@" is too short to be a condition and ends up in the remainder, unlike a bare
// "project:".
bool startsWithMarker(const QString& typed, QChar marker)
{
    return typed.size() >= 2 && typed.front() == marker;
}

// Exact keywords are tested before the prefixes, so "#p1" names a project called p1.
bool applyWord(const QString& typed, FilterQuery& query)
{
    // Used for comparing only; names are taken from the typed word. As names end at white space,
    // "#Home work" sets the project to "Home" and leaves "work" in the remainder.
    const QString lowered = typed.toLower();
    const auto keyword = keywords().constFind(lowered);
    if (keyword != keywords().cend()) {
        applyKeyword(*keyword, query);
        return true;
    }
    if (startsWithEither(lowered, QStringLiteral("project:"), QStringLiteral("проект:"))) {
        query.project = valueAfterColon(typed);
        return true;
    }
    if (startsWithMarker(typed, QLatin1Char('#'))) {
        query.project = typed.mid(1);
        return true;
    }
    if (startsWithEither(lowered, QStringLiteral("label:"), QStringLiteral("метка:"))) {
        query.label = valueAfterColon(typed);
        return true;
    }
    if (startsWithMarker(typed, QLatin1Char('@'))) {
        query.label = typed.mid(1);
        return true;
    }
    return false;
}

// Kept as a condition, an empty name would match only a project or label whose own name is empty;
// unset, it restricts nothing.
void dropIfEmpty(std::optional<QString>& name)
{
    if (name && name->isEmpty())
        name.reset();
}

} // namespace

FilterQueryParseResult FilterQueryParser::parseWithRemainder(const QString& text, std::optional<bool> defaultCompleted) const
{
    FilterQueryParseResult result;
    // Set before any word is applied, so the line can override it: with a default of false,
    // "completed:true" ends as true, and a line that does not mention completion stays at false.
    result.query.completed = defaultCompleted;
    QStringList remainder;
    for (const QString& word : splitWords(text)) {
        if (!applyWord(word, result.query))
            remainder.append(word);
    }
    // A bare "project:" or "label:" clears the condition, also one set by an earlier word.
    dropIfEmpty(result.query.project);
    dropIfEmpty(result.query.label);
    result.remainder = remainder.join(QLatin1Char(' '));
    return result;
}

FilterQuery FilterQueryParser::parse(const QString& text) const
{
    // Unrecognised words are discarded here, and completed starts from the default argument of
    // parseWithRemainder.
    return parseWithRemainder(text).query;
}

} // namespace korvane
