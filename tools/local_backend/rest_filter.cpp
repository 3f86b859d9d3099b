/*
 * Turns the query parameters of a table request into conditions, without knowing tables or
 * columns; those are checked where the SQL is built. parseRequestFilter sends each plain parameter
 * to parseCondition and each "or" to parseOrGroup, which splits the group and calls parseCondition
 * for its parts. Values are read by readValue, which handles quotes and nested parentheses. Bad
 * syntax is thrown as a RestError at the point where it is found.
 */
#include "local_backend/rest_filter.h"

#include "local_backend/rest_error.h"

#include <QRegularExpression>
#include <QSet>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// An operator added here also needs its SQL in the code that translates conditions.
const QSet<QString>& knownOperators()
{
    static const QSet<QString> operators{u"eq"_s,   u"neq"_s,   u"gt"_s, u"gte"_s, u"lt"_s,
                                         u"lte"_s,  u"ilike"_s, u"is"_s,  u"in"_s};
    return operators;
}

// Reads one value from `text` at `position`: a quoted one up to its closing quote,
// or a bare one up to the next top-level `,` or `)`. Leaves `position` after it.
QString readValue(const QString& text, qsizetype& position)
{
    if (position < text.size() && text.at(position) == u'"') {
        QString value;
        ++position;
        while (position < text.size()) {
            const QChar c = text.at(position++);
            if (c == u'\\' && position < text.size()) {
                value += text.at(position++);
                continue;
            }
            if (c == u'"')
                return value;
            value += c;
        }
        throw RestError::badFilter(u"\"failed to parse filter\""_s, u"unterminated quoted value"_s);
    }
    const qsizetype start = position;
    // Parentheses opened inside a bare value are counted, so "f(a,b),c" is read as "f(a,b)" and
    // stops at the second comma.
    int depth = 0;
    while (position < text.size()) {
        const QChar c = text.at(position);
        if (c == u'(')
            ++depth;
        else if (c == u')') {
            if (depth == 0)
                break;
            --depth;
        } else if (c == u',' && depth == 0)
            break;
        ++position;
    }
    return text.mid(start, position - start);
}

QString unquoteWhole(const QString& text)
{
    qsizetype position = 0;
    if (!text.startsWith(u'"'))
        return text;
    const QString value = readValue(text, position);
    // A quoted operand must fill the whole text: "a"b is refused rather than cut short.
    if (position != text.size())
        throw RestError::badFilter(u"\"failed to parse filter\""_s, u"text after a quoted value"_s);
    return value;
}

// Splits "a.eq.x,b.in.(1,2),c.eq.\"d,e\"" at top-level commas.
QStringList splitTopLevel(const QString& text)
{
    QStringList parts;
    qsizetype start = 0;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Skips the escaped character, so an escaped quote does not close the quoted part. The
            // text itself is kept with its quotes and escapes for unquoteWhole or parseList to
            // undo.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // Without this check, an unclosed quote or parenthesis would swallow the commas after it and
    // merge several conditions into one.
    if (quoted || depth != 0)
        throw RestError::badFilter(u"\"failed to parse logic tree\""_s, u"unbalanced quotes or parentheses"_s);
    parts << text.mid(start);
    return parts;
}

QList<FilterCondition> parseOrGroup(const QString& text)
{
    if (!text.startsWith(u'(') || !text.endsWith(u')'))
        throw RestError::badFilter(u"\"failed to parse logic tree (%1)\""_s.arg(text));
    QList<FilterCondition> conditions;
    for (const QString& part : splitTopLevel(text.mid(1, text.size() - 2))) {
        // A group inside a group has no place in the flat list of alternatives, so it is refused
        // by name instead of being read as a column.
        static const QRegularExpression nested(u"^(not\\.)?(and|or)\\("_s);
        if (nested.match(part).hasMatch())
            throw RestError::badFilter(u"\"nested logic trees are not supported\""_s);
        // The column ends at the first dot and may not be empty: "id.eq.5" gives "id" and "eq.5".
        const qsizetype dot = part.indexOf(u'.');
        if (dot <= 0)
            throw RestError::badFilter(u"\"failed to parse logic tree (%1)\""_s.arg(text));
        const QString column = part.left(dot);
        conditions << parseCondition(column, part.mid(dot + 1), true);
    }
    return conditions;
}

} // namespace

QStringList parseList(const QString& text)
{
    if (!text.startsWith(u'(') || !text.endsWith(u')'))
        throw RestError::badFilter(u"\"failed to parse filter (in.%1)\""_s.arg(text));
    const QString inner = text.mid(1, text.size() - 2);
    QStringList items;
    // "()" is an empty list, whereas "(a,)" gives "a" and an empty item.
    if (inner.isEmpty())
        return items;
    qsizetype position = 0;
    while (true) {
        items << readValue(inner, position);
        if (position >= inner.size())
            break;
        // readValue stops at a closing quote, a comma or a stray ")"; only a comma may lead on to
        // another item.
        if (inner.at(position) != u',')
            throw RestError::badFilter(u"\"failed to parse filter (in.%1)\""_s.arg(text));
        ++position;
    }
    return items;
}

FilterCondition parseCondition(const QString& column, const QString& expression, bool nested)
{
    FilterCondition condition;
    condition.column = column;
    QString rest = expression;
    // "not.eq.5" becomes a negated "eq" with the value "5".
    if (rest.startsWith(u"not."_s)) {
        condition.negated = true;
        rest = rest.mid(4);
    }
    // Only the first dot divides, so "eq.a.b" keeps "a.b" as its value.
    const qsizetype dot = rest.indexOf(u'.');
    condition.op = dot < 0 ? rest : rest.left(dot);
    if (dot < 0 || !knownOperators().contains(condition.op))
        throw RestError::badFilter(u"\"failed to parse filter (%1)\""_s.arg(expression));
    const QString operand = rest.mid(dot + 1);
    if (condition.op == u"in"_s)
        condition.values = parseList(operand);
    else
        condition.value = nested ? unquoteWhole(operand) : operand;
    return condition;
}

RequestFilter parseRequestFilter(const QList<QPair<QString, QString>>& query, const QStringList& reserved)
{
    RequestFilter filter;
    for (const auto& [name, value] : query) {
        if (reserved.contains(name))
            continue;
        // Each "or" parameter adds a group of its own, and a row must satisfy all of the groups.
        if (name == u"or"_s)
            filter.anyOf << parseOrGroup(value);
        else if (name == u"and"_s || name == u"not.or"_s || name == u"not.and"_s)
            throw RestError::badFilter(u"\"logic trees other than or are not supported\""_s);
        else
            filter.conditions << parseCondition(name, value, false);
    }
    return filter;
}

} // namespace korvane
